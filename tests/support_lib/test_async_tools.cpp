// Waiting with a limit on the program's clock, tasks as futures, and completions that count once.

#include "recording_error_reporter.h"
#include "support/async/attempt.h"
#include "support/async/completion.h"
#include "support/async/run_detached.h"
#include "support/async/timeout_error.h"
#include "support/async/with_timeout.h"
#include "support/di/service_registry.h"
#include "support/time/timer.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The wait runs on the program's clock, which a test moves by hand, so a wait of 45 seconds costs
// no real time. The task starts as soon as it is called and runs up to the delay, so its timer is
// already set when the caller advances the clock.
QCoro::Task<> finishAfter(Clock::Duration wait, bool fail)
{
    co_await delay(wait);
    if (fail) {
        throw std::invalid_argument("the operation failed");
    }
}

// A failure of the inner task passes through the co_await as the same exception, and 42 is then
// never returned.
QCoro::Task<int> valueAfter(Clock::Duration wait, bool fail)
{
    co_await finishAfter(wait, fail);
    co_return 42;
}

// An outcome task can fail in two ways: with `throws` an exception leaves it, with `fail` it ends
// normally and returns a failure. If both are set, the exception comes first.
QCoro::Task<Outcome<int>> outcomeAfter(Clock::Duration wait, bool fail, bool throws)
{
    co_await finishAfter(wait, throws);
    if (fail) {
        co_return Outcome<int>::failure(AnyError::fromText(QStringLiteral("refused")));
    }
    co_return Outcome<int>::success(7);
}

// "value 42", "failed: <type> <text>" for an outcome, "done" or the failure for a plain task.
QString describe(const Outcome<int> &outcome)
{
    return outcome.isSuccess() ? QStringLiteral("value %1").arg(outcome.value())
                               : QStringLiteral("failed: %1 %2").arg(outcome.error().typeName(), outcome.error().toString());
}

// An empty optional means that the task ended well, since a task without a value has nothing else
// to give.
QString describe(const std::optional<AnyError> &failure)
{
    return failure ? QStringLiteral("failed: %1 %2").arg(failure->typeName(), failure->toString()) : QStringLiteral("done");
}

} // namespace

// The tests share a pattern: make a TestEnvironment, start the operation, advance its clock, then
// look at how the operation ended. The environment comes first because the helpers above wait on
// its clock.
class TestAsyncTools : public QObject {
    Q_OBJECT

private slots:
    // A task nobody waits for: its error is logged as "Unhandled error:" and reported, not lost;
    // one that ends well leaves nothing behind.
    void aDetachedTaskReportsItsError_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("withValue");
        QTest::newRow("fails") << true << false;
        QTest::newRow("ends well") << false << false;
        // A task with a value nobody reads (an alert's outcome) runs detached the same way.
        QTest::newRow("with a value, fails") << true << true;
        QTest::newRow("with a value, ends well") << false << true;
    }

    void aDetachedTaskReportsItsError()
    {
        QFETCH(bool, fail);
        QFETCH(bool, withValue);
        TestEnvironment env;
        auto reporter = std::make_shared<RecordingErrorReporter>();
        // Registered before the task starts, so that it is in place when the failure is reported.
        ServiceRegistry::instance().registerSingleton<ErrorReporter>(reporter);
        if (withValue) {
            runDetached(valueAfter(1s, fail), QStringLiteral("Sender.send"));
        } else {
            runDetached(finishAfter(1s, fail), QStringLiteral("Sender.send"));
        }
        // The task is still waiting here, so nothing may be logged yet.
        QCOMPARE(env.log().matching(QStringLiteral("Unhandled error:")).size(), 0);
        // The task ends and its error is logged and reported by the time this returns; the checks
        // below don't wait for anything more.
        env.clock().advance(1s);
        const QStringList logged = env.log().matching(QStringLiteral("Unhandled error:"));
        QCOMPARE(logged.size(), fail ? 1 : 0);
        QCOMPARE(reporter->exceptions.size(), fail ? 1 : 0);
        if (fail) {
            // The name given to runDetached goes into the log line, but the reported text is the
            // error's alone.
            QVERIFY(logged.first().endsWith(QStringLiteral("[E] Unhandled error: Sender.send  ERROR: the operation failed")));
            QCOMPARE(reporter->exceptions.first().text, QStringLiteral("the operation failed"));
        }
    }

    void withTimeout_data()
    {
        QTest::addColumn<int>("operationMs");
        QTest::addColumn<bool>("operationFails");
        QTest::addColumn<QString>("outcome");
        // The limit in the test is 45 s, so these rows end one second before it, far before it,
        // exactly on it and one millisecond after it.
        QTest::newRow("finishes before the limit") << 44000 << false << "done";
        QTest::newRow("fails before the limit") << 1000 << true << "the operation failed";
        // Both waits are due at the same moment here, and the operation counts as finished.
        QTest::newRow("finishes exactly at the limit") << 45000 << false << "done";
        QTest::newRow("still running at the limit") << 45001 << false << "limit passed";
    }

    void withTimeout()
    {
        QFETCH(int, operationMs);
        QFETCH(bool, operationFails);
        QFETCH(QString, outcome);
        TestEnvironment env;
        // Kept as a future of its own, so that the test can still look at the operation after the
        // limit has passed.
        QFuture<void> operation = toFuture(finishAfter(std::chrono::milliseconds(operationMs), operationFails));
        // The leading :: is needed because inside this class the plain name means the test method.
        auto limited = ::withTimeout(operation, 45s, QStringLiteral("limit passed"));
        QString result = QStringLiteral("pending");
        Clock::Duration limit{};
        // The coroutine gets its variables as reference parameters, not captures: the lambda
        // object is gone after this statement, while the test's locals outlive the wait. It ends
        // by replacing "pending" with how the limited task ended.
        auto watch = [](QCoro::Task<> &task, QString &result, Clock::Duration &limit) -> QCoro::Task<> {
            try {
                co_await task;
                result = QStringLiteral("done");
            } catch (const TimeoutError &error) {
                result = error.message();
                limit = error.limit();
            } catch (const std::exception &error) {
                result = QString::fromUtf8(error.what());
            }
        }(limited, result, limit);
        // Each step advances one second and then lets the event loop run, so that continuations
        // queued there get their turn. In the 45001 ms row the 45th step passes the limit and ends
        // the loop while the operation has 1 ms left. The bound of 100 steps keeps a task that
        // never ends from hanging the test; the result then stays "pending" and the comparison
        // fails.
        for (int i = 0; i < 100 && result == QStringLiteral("pending"); ++i) {
            env.clock().advance(1s);
            QTest::qWait(1);
        }
        QCOMPARE(result, outcome);
        if (outcome == QStringLiteral("limit passed")) {
            QCOMPARE(limit, Clock::Duration(45s));
            // The operation was not cancelled: it still finishes.
            QVERIFY(!operation.isFinished());
            // One more second covers the millisecond that was left.
            env.clock().advance(1s);
            QTRY_VERIFY(operation.isFinished());
        }
    }

    // Even with a limit of zero, a future that is already finished gives its result instead of a
    // TimeoutError, and no timer is left on the clock.
    void aFinishedFutureIsNotWaitedFor()
    {
        TestEnvironment env;
        Completion<> completer;
        completer.complete();
        waitTask(::withTimeout(completer.future(), 0ms, QStringLiteral("never")));
        QCOMPARE(env.clock().pendingTimers(), 0);
    }

    void theFirstCompletionCounts()
    {
        TestEnvironment env;
        Completion<> completer;
        QVERIFY(!completer.isCompleted());
        completer.fail(std::make_exception_ptr(std::runtime_error("first")));
        completer.complete();
        completer.fail(std::make_exception_ptr(std::runtime_error("second")));
        QVERIFY(completer.isCompleted());
        // The future is taken only after the completion, and still carries its result.
        QFuture<void> future = completer.future();
        QVERIFY(future.isFinished());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, future.waitForFinished());
        // Both failures have the same type, so only the text tells which one was kept.
        try {
            future.waitForFinished();
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("first"));
        }
    }

    // How a task ended, as a value: its result, or the error it threw with its type kept (so it
    // can be rethrown); a task that ends in an Outcome gives that outcome, a throw its failure.
    void attemptTurnsAnEndIntoAValue_data()
    {
        // `kind` picks the sort of task given to attempt(). For "value", "void" and "future" the
        // column `fail` makes the task throw; only "outcome" reads `throws`, because there `fail`
        // means a returned failure.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("expected");

        QTest::newRow("value") << "value" << false << false << "value 42";
        QTest::newRow("value task throws") << "value" << true << false << "failed: std::invalid_argument the operation failed";
        QTest::newRow("outcome success") << "outcome" << false << false << "value 7";
        // An error made from plain text has the type name "String".
        QTest::newRow("outcome failure") << "outcome" << true << false << "failed: String refused";
        QTest::newRow("outcome task throws") << "outcome" << false << true << "failed: std::invalid_argument the operation failed";
        QTest::newRow("void") << "void" << false << false << "done";
        QTest::newRow("void throws") << "void" << true << false << "failed: std::invalid_argument the operation failed";
        QTest::newRow("future") << "future" << false << false << "done";
        QTest::newRow("future fails") << "future" << true << false << "failed: std::invalid_argument the operation failed";
    }

    void attemptTurnsAnEndIntoAValue()
    {
        QFETCH(QString, kind);
        QFETCH(bool, fail);
        QFETCH(bool, throws);
        TestEnvironment env;
        QString described;
        if (kind == QLatin1String("value")) {
            auto running = attempt(valueAfter(1s, fail));
            // The clock has to move before waitTask(), as nothing else would end the delay while
            // it waits.
            env.clock().advance(1s);
            described = describe(waitTask(std::move(running)));
        } else if (kind == QLatin1String("outcome")) {
            auto running = attempt(outcomeAfter(1s, fail, throws));
            env.clock().advance(1s);
            described = describe(waitTask(std::move(running)));
        } else if (kind == QLatin1String("void")) {
            auto running = attempt(finishAfter(1s, fail));
            env.clock().advance(1s);
            const std::optional<AnyError> failure = waitTask(std::move(running));
            if (failure) {
                // Rethrowing shows that the stored error is still the original exception and not
                // just its text.
                QVERIFY_THROWS_EXCEPTION(std::invalid_argument, std::rethrow_exception(failure->exception()));
            }
            described = describe(failure);
        } else {
            auto running = attempt(toFuture(finishAfter(1s, fail)));
            env.clock().advance(1s);
            described = describe(waitTask(std::move(running)));
        }
        QTEST(described, "expected");
    }

    // A completion destroyed before it was completed finishes its future with an error, so that a
    // waiter is not left hanging. The inner block ends the completion's life while the future
    // lives on.
    void anAbandonedCompletionFailsItsWaiters()
    {
        TestEnvironment env;
        QFuture<void> future;
        {
            Completion<> completer;
            future = completer.future();
        }
        QVERIFY(future.isFinished());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, future.waitForFinished());
    }
};

GS_TEST_GUILESS_MAIN(TestAsyncTools)
#include "test_async_tools.moc"
