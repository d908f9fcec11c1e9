// The link bring-up of the home screen's check as a table: which steps run, in which order, and
// how the run ends. The steps are stand-ins that answer at once; the real ones are exercised by
// the home screen's tests against the backend fakes and the broker.

#include "core/services/service_link_bring_up.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

namespace {

using Stage = LinkBringUpResult::Stage;

// Coroutine behind the three steps. The step name is taken by value and so lives in the coroutine
// frame, while the list is only pointed to and must outlive the task.
QCoro::Task<std::optional<AnyError>> answer(QStringList *calls, QString step, bool fails)
{
    // The step is noted before its outcome is decided, so a failing step still shows up in the
    // expected calls.
    calls->append(step);
    co_return fails ? std::optional<AnyError>(AnyError::fromText(step + QStringLiteral(" failed"))) : std::nullopt;
}

} // namespace

// Runs the bring-up against steps that only note their name and succeed or fail as the row says.
// Each row fixes three answers (payload present, token present, page gone) and the set of failing
// steps, then expects a final stage, the exact list of steps called and the error text. The list
// is what proves that a run stopped early, since the stage alone would not show a step called too
// many.
class TestLinkBringUp : public QObject {
    Q_OBJECT

private slots:
    void run_data()
    {
        // `failing`: the steps that fail, of "token", "connect", "subscribe".
        QTest::addColumn<bool>("payload");
        QTest::addColumn<bool>("token");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<bool>("pageGone");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("error");

        QTest::newRow("no payload: nothing is tried")
            << false << false << QStringList{} << false << int(Stage::NoPayload) << QStringList{} << QString();
        QTest::newRow("with a token: connect and subscribe")
            << true << true << QStringList{} << false << int(Stage::Done) << QStringList{"connect", "subscribe"} << QString();
        QTest::newRow("without a token: one is fetched first")
            << true << false << QStringList{} << false << int(Stage::Done) << QStringList{"token", "connect", "subscribe"}
            << QString();
        QTest::newRow("token failure ends the run")
            << true << false << QStringList{"token"} << false << int(Stage::TokenFailed) << QStringList{"token"}
            << QStringLiteral("token failed");
        // The token step succeeds here, yet connect is not called: the page is asked about after
        // the fetch and before the next step.
        QTest::newRow("the page gone while the token came ends the run")
            << true << false << QStringList{} << true << int(Stage::Abandoned) << QStringList{"token"} << QString();
        // The missing page outranks the failure: the stage is Abandoned, not TokenFailed, and the
        // step's "token failed" text is dropped.
        QTest::newRow("the page gone and the token failed: nothing to report")
            << true << false << QStringList{"token"} << true << int(Stage::Abandoned) << QStringList{"token"} << QString();
        // The same missing page does not stop this run, because the question belongs to the token
        // fetch, which is skipped here.
        QTest::newRow("with a token the page is not asked")
            << true << true << QStringList{} << true << int(Stage::Done) << QStringList{"connect", "subscribe"} << QString();
        QTest::newRow("connect failure ends the run before subscribing")
            << true << true << QStringList{"connect"} << false << int(Stage::ConnectFailed) << QStringList{"connect"}
            << QStringLiteral("connect failed");
        QTest::newRow("subscribe failure is the last step's")
            << true << false << QStringList{"subscribe"} << false << int(Stage::SubscribeFailed)
            << QStringList{"token", "connect", "subscribe"} << QStringLiteral("subscribe failed");
    }

    void run()
    {
        QFETCH(bool, payload);
        QFETCH(bool, token);
        QFETCH(QStringList, failing);
        QFETCH(bool, pageGone);
        QFETCH(int, stage);
        QFETCH(QStringList, calls);
        QFETCH(QString, error);

        auto made = std::make_shared<QStringList>();
        // The steps capture this raw pointer; the list is owned by `made`, which lives until the
        // end of the test and so outlasts the run.
        QStringList *log = made.get();
        ServiceLinkBringUp::Steps steps;
        steps.hasPayload = [payload] { return payload; };
        steps.hasToken = [token] { return token; };
        steps.fetchToken = [log, failing] { return answer(log, QStringLiteral("token"), failing.contains("token")); };
        steps.connect = [log, failing] { return answer(log, QStringLiteral("connect"), failing.contains("connect")); };
        steps.subscribe = [log, failing] { return answer(log, QStringLiteral("subscribe"), failing.contains("subscribe")); };
        ServiceLinkBringUp bringUp(std::move(steps));

        // The predicate answers whether the page is still there, hence the negation. Its answer is
        // the same throughout a run.
        const LinkBringUpResult result = waitTask(bringUp.run([pageGone] { return !pageGone; }));
        QCOMPARE(int(result.stage), stage);
        // The lists must be equal, so order, repeats and extra steps all count.
        QCOMPARE(*made, calls);
        // A run without an error compares as an empty string, which is what such rows expect.
        QCOMPARE(result.error ? result.error->toString() : QString(), error);
    }
};

GS_TEST_GUILESS_MAIN(TestLinkBringUp)
#include "test_link_bring_up.moc"
