/*
 * Checks the logger from the text of a single line up to the outputs that keep it. The lower tests
 * hand an event straight to the printer, the ring or the file; the higher ones build a Logger with
 * chosen outputs, or register one through support_di inside a TestEnvironment, and read the lines
 * back. Tests that switch file logging start the switch, move the test clock, and only then wait
 * for the task. The list of hidden texts is shared by the whole process, so it is emptied after
 * each test.
 */
#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/logger/limited_console_output.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/logger.h"
#include "support/logger/file_source.h"
#include "support/logger/logger_extension.h"
#include "support/logger/support_printer.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QThread>
#include <QtTest>

#include <thread>
#include <vector>

#include <sys/resource.h>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// Logs from a plain method, a lambda and a coroutine, since the compiler's signature differs in
// each. callerComesFromTheCallSite expects the class and the enclosing method from all three.
class ServiceExample {
public:
    void sendSubscribe() { logI(QStringLiteral("sendSubscribe[guest_screen_subscribe] ответ status[1]")); }
    void fromLambda()
    {
        auto inner = [] { logD(QStringLiteral("inside")); };
        inner();
    }
    QCoro::Task<> fromCoroutine()
    {
        logT(QStringLiteral("in coroutine"));
        co_return;
    }
};

// The text is stored twice, as the printed line and as the original message, so an event weighs
// double its length in the ring's character budget.
OutputEvent eventWith(const QString &line)
{
    return OutputEvent{{line}, LogEvent{LogLevel::Info, line, {}, {}}};
}

// QTime stops at milliseconds, so the microseconds are added afterwards. Starting from local time
// keeps the expected text the same in any time zone.
Clock::TimePoint localTime(int y, int mo, int d, int h, int mi, int s, int micros)
{
    const QDateTime local(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
    return Clock::TimePoint(std::chrono::milliseconds(local.toMSecsSinceEpoch())) + std::chrono::microseconds(micros);
}

} // namespace

class TestLogger : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and data row, even a failed one, so a hidden text cannot leak into the
    // next.
    void cleanup() { LoggerTools::hideLogsWithThisText().clear(); }

    // The fraction has three digits when the microseconds are a multiple of 1000 and six
    // otherwise: 589000 gives .589, 0 gives .000, 589793 gives .589793 and 7 gives .000007.
    void printedLine_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("micros");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("expected");
        QTest::newRow("info with microseconds") << int(LogLevel::Info) << 589793 << QString()
                                                << "2025-03-14 09:26:53.589793 [I] message";
        QTest::newRow("whole milliseconds print three digits") << int(LogLevel::Debug) << 589000 << QString()
                                                               << "2025-03-14 09:26:53.589 [D] message";
        QTest::newRow("zero fraction") << int(LogLevel::Trace) << 0 << QString() << "2025-03-14 09:26:53.000 [T] message";
        QTest::newRow("warning") << int(LogLevel::Warning) << 1000 << QString() << "2025-03-14 09:26:53.001 [W] message";
        QTest::newRow("error with its object") << int(LogLevel::Error) << 0 << QStringLiteral("boom")
                                               << "2025-03-14 09:26:53.000 [E] message  ERROR: boom";
        // Fatal is spelled out where the other levels print one letter.
        QTest::newRow("fatal") << int(LogLevel::Fatal) << 7 << QString() << "2025-03-14 09:26:53.000007 [FATAL] message";
    }

    void printedLine()
    {
        QFETCH(int, level);
        QFETCH(int, micros);
        QFETCH(QString, error);
        QFETCH(QString, expected);
        LogEvent event{LogLevel(level), QStringLiteral("message"), error, localTime(2025, 3, 14, 9, 26, 53, micros)};
        QCOMPARE(SupportPrinter().log(event), QStringList{expected});
    }

    // Signatures have the form the compiler gives for a whole function. The result is the last
    // class and the method joined by a dot; the return type, outer namespaces, template arguments
    // and parameters are dropped.
    void callerName_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("expected");
        QTest::newRow("method") << "void ServiceTerminals::sendSubscribe(const QString&)" << "ServiceTerminals.sendSubscribe";
        // The return type holds "::", a space and nested angle brackets of its own, so cutting at
        // the first "::" would name the wrong class.
        QTest::newRow("coroutine") << "QCoro::Task<std::optional<int> > ServiceRabbit::startListen(int)" << "ServiceRabbit.startListen";
        // The trailing lambda part is dropped, so a line logged inside it is credited to
        // ServiceAuth.init.
        QTest::newRow("lambda counts as its function") << "ServiceAuth::init()::<lambda(int)>" << "ServiceAuth.init";
        QTest::newRow("namespaced class") << "static void ns::inner::Foo::bar()" << "Foo.bar";
        QTest::newRow("template method") << "T Foo<int>::bar(int) [with T = int]" << "Foo.bar";
        QTest::newRow("free function") << "int main()" << "main";
        QTest::newRow("class in an anonymous namespace") << "void {anonymous}::ServiceExample::sendSubscribe()"
                                                         << "ServiceExample.sendSubscribe";
    }

    void callerName()
    {
        QFETCH(QString, signature);
        QFETCH(QString, expected);
        // The temporary byte array lives until the call has returned, which keeps the pointer
        // valid for as long as it is read.
        QCOMPARE(LoggerTools::callerName(signature.toUtf8().constData()), expected);
    }

    void callerComesFromTheCallSite()
    {
        TestEnvironment env;
        ServiceExample example;
        example.sendSubscribe();
        example.fromLambda();
        // The coroutine is run to its end before the log is read.
        QCoro::waitFor(example.fromCoroutine());
        QVERIFY2(env.log().contains("[I] [ServiceExample.sendSubscribe] sendSubscribe[guest_screen_subscribe] ответ status[1]"),
                 qPrintable(env.log().all()));
        QVERIFY(env.log().contains("[D] [ServiceExample.fromLambda] inside"));
        QVERIFY(env.log().contains("[T] [ServiceExample.fromCoroutine] in coroutine"));
    }

    // A match replaces the whole message, not just the matching words, and the replacement names
    // the key as it was registered: "Token IS here" is reported under "token is".
    void hiddenTextReplacesTheMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("case-insensitive match") << "Token IS here" << true;
        QTest::newRow("no match") << "nothing to hide" << false;
    }

    void hiddenTextReplacesTheMessage()
    {
        QFETCH(QString, message);
        QFETCH(bool, hidden);
        // Assigning through the returned reference replaces the entire shared list; cleanup
        // empties it again.
        LoggerTools::hideLogsWithThisText() = {QStringLiteral("token is")};
        const QString result = LoggerTools::modifyLogMessage(message);
        QCOMPARE(result, hidden ? QStringLiteral("HIDED BY LoggerTools.collapseLogsWithThisText key[token is]") : message);
    }

    void taggedLinesCarryTheTagInPlaceOfTheCaller()
    {
        TestEnvironment env;
        TaggedLogger::info(QStringLiteral("Request"), QStringLiteral("GET /x"));
        TaggedLogger::error(QStringLiteral("ControllerApiBase"), QStringLiteral("failed"));
        // The time comes first and varies, so only the end is compared. The tag stands without the
        // brackets that a caller's name has.
        QVERIFY(env.log().lines().at(0).endsWith(" [I] Request GET /x"));
        QVERIFY(env.log().lines().at(1).endsWith(" [E] ControllerApiBase failed"));
    }

    void logEPrintsTheErrorAfterTwoSpaces()
    {
        TestEnvironment env;
        // The exception contributes its what() text.
        logE(QStringLiteral("Error parse args"), std::runtime_error("bad json"));
        QVERIFY2(env.log().lines().last().endsWith("Error parse args  ERROR: bad json"), qPrintable(env.log().all()));
    }

    void linesFromAnotherThreadArriveOnTheUiThreadInOrder()
    {
        TestEnvironment env;
        QThread *worker = QThread::create([] {
            for (int i = 0; i < 3; ++i) {
                logI(QStringLiteral("worker %1").arg(i));
            }
        });
        worker->start();
        // The thread must have finished before it is deleted. This also blocks the main thread, so
        // its event loop cannot run meanwhile.
        worker->wait();
        delete worker;
        // QTRY_COMPARE runs the event loop while it polls, which gives lines handed over from the
        // worker the chance to arrive; a plain comparison could come too early.
        QTRY_COMPARE(env.log().matching("worker").size(), 3);
        QVERIFY(env.log().matching("worker").at(0).endsWith("worker 0"));
        QVERIFY(env.log().matching("worker").at(2).endsWith("worker 2"));
    }

    // A thousand events fit. The next one cuts the ring to the newest 900, so the oldest one left
    // is 1001 - 900 + 1 = 102.
    void consoleRingTrimsToNineHundredOnTheThousandAndFirst()
    {
        LimitedConsoleOutput ring;
        for (int i = 1; i <= 1000; ++i) {
            ring.output(eventWith(QString::number(i)));
        }
        QCOMPARE(ring.getCash().size(), 1000);
        ring.output(eventWith(QStringLiteral("1001")));
        const auto kept = ring.getCash();
        QCOMPARE(kept.size(), 900);
        QCOMPARE(kept.first().joined(), QStringLiteral("102"));
        QCOMPARE(kept.last().joined(), QStringLiteral("1001"));
    }

    // Long lines stay whole in the ring, but the ring holds at most its budget of characters:
    // three hundred lines of 50 000 characters were 30 M characters (60 MB) of memory.
    void consoleRingHoldsAtMostItsBudgetOfCharacters()
    {
        LimitedConsoleOutput ring;
        // The counts below are worked out from this budget of 2,097,152 characters and have to be
        // redone if it changes.
        QCOMPARE(LimitedConsoleOutput::kMaxCharacters, qsizetype(2 * 1024 * 1024));
        for (int i = 1; i <= 300; ++i) {
            // Each event weighs 100,000 characters, line and message together. Twenty make
            // 2,000,000 and fit; a twenty-first would pass the budget. The changing letter tells
            // neighbouring events apart.
            ring.output(eventWith(QString(50000, QLatin1Char('a' + i % 26))));
        }
        const auto kept = ring.getCash();
        qsizetype held = 0;
        for (const OutputEvent &event : kept) {
            // Counts as the ring does, printed text plus original message, so that its running
            // total can be checked exactly.
            held += event.joined().size() + event.origin.message.size();
        }
        QVERIFY2(held <= 2 * 1024 * 1024, qPrintable(QString::number(held)));
        QCOMPARE(ring.heldCharacters(), held);
        // The newest lines, whole.
        QCOMPARE(kept.size(), 20);
        // 300 % 26 is 14, so the last event is made of the letter "o".
        QCOMPARE(kept.last().joined(), QString(50000, QLatin1Char('a' + 300 % 26)));
        // Short lines afterwards are kept by count again, as many as 980 beside the long ones.
        for (int i = 1; i <= 980; ++i) {
            ring.output(eventWith(QString::number(i)));
        }
        // The 20 long events and 980 short ones reach the limit of 1000 without passing it, and
        // the short ones add only 5,664 characters, so neither rule drops anything.
        QCOMPARE(ring.getCash().size(), 1000);
        QCOMPARE(ring.getCash().last().joined(), QStringLiteral("980"));
    }

    // One event longer than the whole budget is still kept, alone.
    void consoleRingKeepsTheNewestEventWhateverItsLength()
    {
        // The last argument sets the budget to 100 characters. The long event exceeds it by
        // itself, so the short one goes and the long one stays whole.
        LimitedConsoleOutput ring(1000, 0.1, 100);
        ring.output(eventWith(QStringLiteral("short")));
        ring.output(eventWith(QString(500, QLatin1Char('x'))));
        QCOMPARE(ring.getCash().size(), 1);
        QCOMPARE(ring.getCash().first().joined().size(), 500);
    }

    // The file follows the ring's pattern with smaller numbers: row 501 leaves the newest 400,
    // starting at 501 - 400 + 1 = 102. Reading straight after output() also requires that rows
    // still queued are seen.
    void fileTrimsToFourHundredOnTheFiveHundredAndFirstRow()
    {
        QTemporaryDir dir;
        LimitedFileOutput file(dir.path());
        for (int i = 1; i <= 500; ++i) {
            file.output(eventWith(QString::number(i)));
        }
        QCOMPARE(file.readLines().value().size(), 500);
        file.output(eventWith(QStringLiteral("501")));
        const QStringList lines = file.readLines().value();
        QCOMPARE(lines.size(), 400);
        QCOMPARE(lines.first(), QStringLiteral("102"));
        QCOMPARE(lines.last(), QStringLiteral("501"));
        QCOMPARE(file.rowsCount(), 400);
    }

    // The trim writes a new file and swaps it in: when writing fails half-way (here the file
    // size limit of the process, which binds root as well), the old file stays whole.
    void aTrimThatCannotBeWrittenKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("app_logs.txt"));
        QStringList old;
        for (int i = 1; i <= 50; ++i) {
            old.append(QStringLiteral("old line %1").arg(i));
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write((old.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        FileSource source(path);
        // Takes the count of 50 from the file as it stands; the last check needs it unchanged
        // after the failed trim.
        source.updateRowsCount();

        struct rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Passing the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error the code under test can handle.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to 64 bytes. The hard limit keeps its value, since an ordinary
        // process could not raise it again.
        const struct rlimit small {64, saved.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // Forty lines of 47 characters and a line break are 1,920 bytes, so the limit is hit on
        // the second line.
        source.setLines(QStringList(40, QStringLiteral("a new line, longer than the limit allows in all")));
        // Restored before any check: the limit covers the whole process, test output to a file
        // included, and a failed check would return early.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(source.readLines(), old);
        QCOMPARE(source.rowsCount(), 50);
    }

    // The file is written on the output's own thread: lines logged from several threads keep
    // each thread's order, and every line queued is in the file once the output is gone.
    void queuedLinesAreWrittenBeforeTheOutputGoes()
    {
        // The inner scope ends the output's life, and the file is read only after that. Its 300
        // rows stay below the 500 that start a trim, so a missing row can only be a lost one.
        QTemporaryDir dir;
        {
            LimitedFileOutput file(dir.path());
            std::vector<std::thread> loggers;
            for (int t = 0; t < 3; ++t) {
                loggers.emplace_back([&file, t] {
                    for (int i = 0; i < 100; ++i) {
                        file.output(eventWith(QStringLiteral("%1 %2").arg(t).arg(i)));
                    }
                });
            }
            // The threads hold a reference to the output, so they must end before it leaves the
            // scope.
            for (auto &thread : loggers) {
                thread.join();
            }
        }
        const QStringList lines = FileSource(dir.filePath(QStringLiteral("app_logs.txt"))).readLines();
        QCOMPARE(lines.size(), 300);
        for (int t = 0; t < 3; ++t) {
            // Rows of different threads may mix freely; within one thread the numbers must run 0,
            // 1, 2 without a gap. The final check for 100 catches rows missing at the end.
            int next = 0;
            for (const QString &line : lines) {
                if (line.startsWith(QString::number(t) + QLatin1Char(' '))) {
                    QCOMPARE(line, QStringLiteral("%1 %2").arg(t).arg(next));
                    ++next;
                }
            }
            QCOMPARE(next, 100);
        }
    }

    // The 450 rows already there and 50 new ones make 500, which is still allowed; one more trims
    // to 400. A count that began at zero would read 50 here and trim far too late.
    void existingFileCountsItsRowsBeforeTheFirstTrim()
    {
        QTemporaryDir dir;
        {
            // The name must be the one LimitedFileOutput uses in its directory, or the old rows
            // would not be found.
            QFile existing(dir.path() + "/app_logs.txt");
            QVERIFY(existing.open(QIODevice::WriteOnly));
            for (int i = 0; i < 450; ++i) {
                existing.write("old\n");
            }
        }
        LimitedFileOutput file(dir.path());
        for (int i = 0; i < 50; ++i) {
            file.output(eventWith(QStringLiteral("new")));
        }
        QCOMPARE(file.rowsCount(), 500);
        file.output(eventWith(QStringLiteral("new")));
        QCOMPARE(file.readLines().value().size(), 400);
    }

    void longLineIsCutInTheFileOnly()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        auto file = std::make_shared<LimitedFileOutput>(dir.path());
        auto ring = std::make_shared<LimitedConsoleOutput>();
        // Both outputs get the same message. The file's row is cut to 5000 characters, prefix
        // included, while the ring's line keeps all 6000 and its prefix.
        Logger logger(LogFilterAll{}, SupportPrinter{}, {ring, file});
        logger.log(LogLevel::Info, QString(6000, QLatin1Char('x')));
        const QString stored = file->readLines().value().first();
        QCOMPARE(stored.size(), 5000);
        QVERIFY(ring->getCash().first().joined().size() > 6000);
    }

    void unavailableDirectoryLeavesOtherOutputsWorking()
    {
        // Directories cannot be created under /proc, even by root, so this fails whoever runs the
        // test.
        auto file = std::make_shared<LimitedFileOutput>(QStringLiteral("/proc/no-such-dir/documents"));
        auto ring = std::make_shared<LimitedConsoleOutput>();
        // The failing output comes first, so an error escaping from it would keep the lines from
        // the ring.
        Logger logger(LogFilterAll{}, SupportPrinter{}, {file, ring});
        logger.log(LogLevel::Info, QStringLiteral("one"));
        logger.log(LogLevel::Info, QStringLiteral("two"));
        QCOMPARE(ring->getCash().size(), 2);
        // An unreadable file gives no value at all, which differs from an empty list of lines.
        QVERIFY(!file->readLines());
    }

    void readLinesSplitsEveryLineBreakKindAndReplacesBadUtf8()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/f.txt";
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        // "\r\n" counts as one break, and the final "\n" does not open a fifth, empty line. The
        // byte 0xff is never valid in UTF-8 and turns into U+FFFD.
        raw.write("a\r\nb\rc\nd\xff\n");
        raw.close();
        FileSource source(path);
        const QStringList lines = source.readLines();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.mid(0, 3), (QStringList{"a", "b", "c"}));
        QCOMPARE(lines[3], QStringLiteral("d") + QChar(0xFFFD));
    }

    void updateLoggerSwitchesTheFileAndKeepsAdditionalOutputs()
    {
        TestEnvironment env;
        // Stands for an additional output that the caller supplies; the rebuilt logger has to take
        // over this very object.
        auto remote = std::make_shared<LogRecorder>();
        QCoro::waitFor(support_di::registerLogger(false, {}, {remote}));
        logI(QStringLiteral("before"));

        auto switching = support_di::updateLogger(true);
        env.clock().advance(1s);
        QCoro::waitFor(std::move(switching));
        QVERIFY(ServiceRegistry::instance().isRegistered<LimitedFileOutput>());

        logI(QStringLiteral("after"));
        // The remote output still receives lines after the rebuild.
        QVERIFY(remote->contains("after"));
        // The ring's lines were replayed at info level with their old text after a new prefix.
        const QStringList fileLines = di::get<LimitedFileOutput>()->readLines().value();
        QVERIFY(!fileLines.isEmpty());
        QVERIFY(fileLines.first().contains("[I] "));
        // The caller's name survives the replay as part of the old text. Finding this line first
        // and "after" last shows that replayed lines precede new ones.
        QVERIFY(fileLines.first().contains("[TestLogger.updateLoggerSwitchesTheFileAndKeepsAdditionalOutputs] before"));
        QVERIFY(fileLines.last().contains("after"));
    }

    // The remote output (log shipping) had the ring's lines already: a switch of the file output
    // must not send them again, nor push the lines it has not sent yet out of its queue.
    void updateLoggerShipsNothingTwice()
    {
        TestEnvironment env;
        auto remote = std::make_shared<LogRecorder>();
        QCoro::waitFor(support_di::registerLogger(false, {}, {remote}));
        for (int i = 0; i < 20; ++i) {
            logI(QStringLiteral("line %1 of the run").arg(i));
        }

        auto switching = support_di::updateLogger(true);
        env.clock().advance(1s);
        QCoro::waitFor(std::move(switching));
        logI(QStringLiteral("after the switch"));

        // Twenty lines before the switch and one after it. A replay to this output would make at
        // least 41.
        QCOMPARE(remote->lines().size(), 21);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(remote->matching(QStringLiteral("line %1 of the run").arg(i)).size(), 1);
        }
        // The ring and the file still have every line.
        QCOMPARE(di::get<LimitedConsoleOutput>()->getCash().size(), 21);
        // The file gets 20 lines from the replay and the last one directly.
        QCOMPARE(di::get<LimitedFileOutput>()->readLines().value().size(), 21);
    }

    // Compares the Logger's address before and after: the same object means that nothing was
    // rebuilt. The calls that change nothing are awaited without moving the test clock, so they
    // must not depend on it.
    void updateLoggerToTheCurrentStateDoesNothing()
    {
        TestEnvironment env;
        QCoro::waitFor(support_di::registerLogger(false));
        auto logger = di::get<Logger>();
        QCoro::waitFor(support_di::updateLogger(false));
        QCOMPARE(di::get<Logger>().get(), logger.get());

        auto on = support_di::updateLogger(true);
        env.clock().advance(1min);
        QCoro::waitFor(std::move(on));
        auto fileLogger = di::get<Logger>();
        QCoro::waitFor(support_di::updateLogger(true));
        QCOMPARE(di::get<Logger>().get(), fileLogger.get());
    }
};

GS_TEST_GUILESS_MAIN(TestLogger)
#include "test_logger.moc"
