/*
 * Builds a test's world and takes it down again. The environment points the data folder variable
 * at a temporary directory, empties the registry, and installs a recording logger, unspread retry
 * waits and, when asked, a virtual clock. All of this is process-wide state, so two environments
 * must not overlap.
 */
#include "test_support.h"

#include "quorel/registration/white_label_registration.h"
#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/logger/logger.h"
#include "support/time/retry_jitter.h"

#include <QFile>
#include <QtTest>

// The search is case-sensitive and keeps the logged order; an empty `text` matches every line.
QStringList LogRecorder::matching(const QString &text) const
{
    QStringList result;
    for (const QString &line : m_lines) {
        if (line.contains(text)) {
            result.append(line);
        }
    }
    return result;
}

TestEnvironment::TestEnvironment(bool virtualClock) : m_log(std::make_shared<LogRecorder>())
{
    m_previousDataDir = qgetenv("GUEST_SCREEN_DATA_DIR");
    qputenv("GUEST_SCREEN_DATA_DIR", m_dataDir.path().toUtf8());
    ServiceRegistry::instance().reset();
    // The helpers called from anywhere (the log functions, the error reports, the texts) read
    // the registry's instances, as in the program.
    support_di::installCurrents();
    installWhiteLabelCurrents();
    // The factory runs at the first lookup, and its copy of the pointer shares the recorder that
    // the test reads.
    auto recorder = m_log;
    ServiceRegistry::instance().registerLazySingleton<Logger>([recorder] {
        return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{},
                                        std::vector<std::shared_ptr<LogOutput>>{recorder});
    });
    // Retry waits unspread, so that tables of waits stay exact; tests of the spread install
    // a jitter of their own.
    RetryJitter::install(std::make_shared<RetryJitter>(RetryJitter::none()));
    if (virtualClock) {
        m_clock = std::make_shared<VirtualClock>();
        Clock::install(m_clock);
    }
}

TestEnvironment::~TestEnvironment()
{
    // Emptied before the clock and the variable change back, so that whatever is destroyed with it
    // still sees the test's world.
    ServiceRegistry::instance().reset();
    Clock::installSystemClock();
    RetryJitter::installRandom();
    // An empty value stands for a variable that was unset or empty; both end as unset.
    if (m_previousDataDir.isEmpty()) {
        qunsetenv("GUEST_SCREEN_DATA_DIR");
    } else {
        qputenv("GUEST_SCREEN_DATA_DIR", m_previousDataDir);
    }
}

VirtualClock &TestEnvironment::clock()
{
    if (!m_clock) {
        qFatal("TestEnvironment runs on the system clock");
    }
    return *m_clock;
}

QString testDataPath(const QString &relative)
{
    return QStringLiteral(GUEST_SCREEN_TEST_DATA) + QLatin1Char('/') + relative;
}

QByteArray readTestData(const QString &relative)
{
    QFile file(testDataPath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        // Ends the test program, so a missing fixture cannot pass for an empty one.
        qFatal("missing test data %s", qPrintable(relative));
    }
    return file.readAll();
}
