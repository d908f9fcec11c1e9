// The helpers called from anywhere find their logger, reporter, design and texts through
// Current<T>: what the registration installs, and a fallback that never throws where there is
// none.

#include "core/api/failed_request_interceptor.h"
#include "core/app_translates.h"
#include "core/libs/extensions/upper_case_extension.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "quorel/translate/translate.h"
#include "recording_error_reporter.h"
#include "support/di/current.h"
#include "support/di/service_registry.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/logger.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/error_reports.h"
#include "support/rest/slow_request_simulation.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

#include <stdexcept>

namespace {

void clearAll()
{
    Current<Logger>::clear();
    Current<LimitedFileOutput>::clear();
    Current<ErrorReporter>::clear();
    Current<SlowRequestSimulation>::clear();
    Current<ServiceQuorelDesign>::clear();
    Current<ServiceQuorelBuildConfig>::clear();
    Current<Translate>::clear();
}

HttpError failedRequest()
{
    HttpRequestOptions request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/payload/1");
    return HttpError(HttpError::Type::ConnectionError, request, QStringLiteral("refused"));
}

} // namespace

class TestCurrentHelpers : public QObject {
    Q_OBJECT

private slots:
    // Nothing installed and nothing registered: each helper does without, none throws.
    void noneInstalled()
    {
        TestEnvironment env;
        clearAll();
        logI(QStringLiteral("to the console"));
        ErrorReports::captureError(QStringLiteral("Error"), QStringLiteral("nobody hears it"));
        FailedRequestInterceptor().report(failedRequest());
        // The built-in design writes capitals; the built-in texts answer.
        QCOMPARE(UpperCaseExtension::toUpperCaseIfDefault(u"Скидка"_qs), u"СКИДКА"_qs);
        QCOMPARE(AppTranslates::toString(AppTranslates::alertAccept), u"Понятно"_qs);
        QVERIFY(!env.log().contains("to the console"));
        clearAll();
    }

    // The environment installs the registry's instances, as the registration does: what the
    // registry holds at the time of the call is used.
    void registryFollowedAtEachCall()
    {
        TestEnvironment env;
        logI(QStringLiteral("recorded line"));
        QVERIFY(env.log().contains("recorded line"));

        auto first = std::make_shared<RecordingErrorReporter>();
        ServiceRegistry::instance().registerSingleton<ErrorReporter>(first);
        ErrorReports::captureError(QStringLiteral("Error"), QStringLiteral("one"));
        auto second = std::make_shared<RecordingErrorReporter>();
        ServiceRegistry::instance().registerSingleton<ErrorReporter>(second);
        FailedRequestInterceptor().report(failedRequest());
        QCOMPARE(first->exceptions.size(), 1);
        QCOMPARE(second->exceptions.size(), 1);
        QCOMPARE(second->exceptions.first().type, QStringLiteral("HttpError"));
    }

    // An instance installed directly; a source that throws counts as none.
    void installedInstanceAndThrowingSource()
    {
        TestEnvironment env;
        auto reporter = std::make_shared<RecordingErrorReporter>();
        Current<ErrorReporter>::install(std::static_pointer_cast<ErrorReporter>(reporter));
        ErrorReports::captureError(QStringLiteral("Error"), QStringLiteral("installed"));
        QCOMPARE(reporter->exceptions.size(), 1);

        Current<ErrorReporter>::install(
            []() -> std::shared_ptr<ErrorReporter> { throw std::logic_error("not registered"); });
        QVERIFY(!Current<ErrorReporter>::get());
        ErrorReports::captureError(QStringLiteral("Error"), QStringLiteral("dropped"));
        QCOMPARE(reporter->exceptions.size(), 1);
        clearAll();
    }
};

GS_TEST_GUILESS_MAIN(TestCurrentHelpers)
#include "test_current_helpers.moc"
