/*
 * Follows a crash report from a dying process to the error server. A helper process installs the
 * crash handler and crashes, leaving an active report file in a temporary folder; the next install
 * moves it to a pending file, and the error reporter sends pending files when it starts. The
 * folder is the state that handler, store and reporter share, so the tests can also enter midway
 * by writing pending files themselves. The remaining tests check the parser, the naming of stack
 * frames and the limit on stored reports without any crash.
 */
#include "fake_sentry.h"
#include "support/di/service_registry.h"
#include "support/reporting/crash_handler.h"
#include "support/reporting/crash_report.h"
#include "support/reporting/crash_report_store.h"
#include "support/reporting/sentry_error_reporter.h"
#include "test_support.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <link.h>

namespace {

// Runs the helper that crashes in the folder; true when it did not end normally. (It dies of
// its signal; under AddressSanitizer, whose handler comes after ours, it exits with an error.)
bool crashHelper(const QString &directory, const QString &how)
{
    // The crash happens in a process of its own because its signal would otherwise end the test
    // run.
    QProcess helper;
    helper.start(QStringLiteral(CRASH_HELPER), {directory, how});
    // A helper that hangs is killed after 60 seconds and counts as a failure, like one that ended
    // normally.
    if (!helper.waitForFinished(60000)) {
        helper.kill();
        return false;
    }
    // The helper also returns non-zero when it can't install the handler, so true alone doesn't
    // prove a crash; the callers go on to check the report it left.
    return helper.exitStatus() == QProcess::CrashExit || helper.exitCode() != 0;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty content, which the parser refuses, so a missing report shows
    // up as a failed parse.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A failing QVERIFY returns from this function and marks the test as failed, but the calling
    // test continues.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A complete report with three frames: one with a library offset, one of the program itself and
// one with a mangled symbol. Other tests cut it short or swap its signal, so a change here shifts
// their expected values as well.
const QByteArray kReport =
    "guest-screen crash report\n"
    "signal: 11 SIGSEGV\n"
    "time: 1741944413\n"
    "release: guest-screen@1.2.3\n"
    "binary: ./guest-screen\n"
    "stamp: 123-456\n"
    "frames:\n"
    "/lib/x86_64-linux-gnu/libc.so.6(+0x3c050) [0x7f0000003c050]\n"
    "./guest-screen(+0x1a2b) [0x55550001a2b]\n"
    "/lib/x86_64-linux-gnu/libQt6Core.so.6(_ZN7QObject5eventEP6QEvent+0x12) [0x7f1000000012]\n";

// A function of this executable whose name must come back from a crash report.
[[gnu::noinline]] int resolvableFunction(int x)
{
    // Not inlined, so the function has an address of its own that can be turned back into its
    // name.
    return x * 3 + 1;
}

// Turns an address into an offset from where the module was loaded, as the frame lines write it.
// With a load address of 0x5000, a function at 0x6a2b gives 0x1a2b. The load address can differ in
// each run, while the offset stays the same for one build.
quint64 offsetInThisBinary(const void *address)
{
    Dl_info info{};
    link_map *map = nullptr;
    dladdr1(address, &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP);
    return quint64(reinterpret_cast<quintptr>(address)) - quint64(map->l_addr);
}

SentryOptions optionsFor(const QString &dsn, const QString &directory)
{
    SentryOptions options;
    options.dsn = dsn;
    // Differs from the release that the helper installs with, so a test can tell which run an
    // event's release comes from.
    options.release = QStringLiteral("guest-screen@next-run");
    options.crashReportDirectory = directory;
    return options;
}

} // namespace

class TestCrashReports : public QObject {
    Q_OBJECT

private slots:
    void crashWritesAReport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("null pointer") << "segv" << 11 << "SIGSEGV";
        // An overflow has used up the normal stack, so this row can pass only if the handler runs
        // on a separate one.
        QTest::newRow("stack overflow") << "overflow" << 11 << "SIGSEGV";
        QTest::newRow("abort") << "abort" << 6 << "SIGABRT";
        QTest::newRow("floating point") << "fpe" << 8 << "SIGFPE";
    }

    void crashWritesAReport()
    {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QFETCH(QString, name);
        QTemporaryDir dir;
        // Report times are whole seconds, so both limits are too, and the comparisons below
        // include them.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        // The process still dies of its signal.
        QVERIFY(crashHelper(dir.path(), how));

        const CrashReportStore store(dir.path());
        QString problem;
        // Read from the active path, because no later start has turned the report into a pending
        // one yet.
        const auto report = CrashReport::parse(readFile(store.activePath()), &problem);
        QVERIFY2(report.has_value(), qPrintable(problem));
        QCOMPARE(report->signalNumber, signal);
        QCOMPARE(report->signalName, name);
        QCOMPARE(report->release, QStringLiteral("guest-screen@crash-test"));
        QVERIFY(report->time.toSecsSinceEpoch() >= before);
        QVERIFY(report->time.toSecsSinceEpoch() <= QDateTime::currentSecsSinceEpoch());
        QVERIFY(!report->binaryStamp.isEmpty());
        QVERIFY(report->binary.endsWith("crash_helper"));
        QVERIFY(!report->frames.isEmpty());
        // At least one frame has to lie in the helper itself; a trace made up of library frames
        // alone wouldn't show where the program crashed.
        QVERIFY(!report->frames.filter("crash_helper").isEmpty());
        // Each line the handler wrote must be readable by the frame parser, which ties the written
        // format to the one read back.
        for (const QString &frame : report->frames) {
            QVERIFY2(CrashReport::parseFrameLine(frame).has_value(), qPrintable(frame));
        }
    }

    void normalEndLeavesNoReport()
    {
        QTemporaryDir dir;
        QProcess helper;
        // Started directly and not through crashHelper, whose false would mean either a normal end
        // or a timeout.
        helper.start(QStringLiteral(CRASH_HELPER), {dir.path(), QStringLiteral("exit")});
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        const CrashReportStore store(dir.path());
        // Installing the handler creates the active file even when nothing crashes. The file's
        // existence is therefore no sign of a crash, and the store must not turn it into a pending
        // report.
        QVERIFY(QFileInfo::exists(store.activePath()));
        QVERIFY(!store.takeOverPrevious());
        QVERIFY(store.pendingPaths().isEmpty());
    }

    // The next start takes the report over and the error reporter sends it as a fatal event,
    // then removes it.
    void nextStartSendsTheReport()
    {
        QTemporaryDir dir;
        QVERIFY(crashHelper(dir.path(), QStringLiteral("segv")));

        TestEnvironment env;
        FakeSentry sentry;
        // Installing in this process plays the next start: the helper's report becomes pending and
        // a new, empty active file takes its place, as the two checks below confirm.
        QVERIFY(CrashHandler::install(dir.path(), QStringLiteral("guest-screen@next-run")));
        const CrashReportStore store(dir.path());
        QCOMPARE(store.pendingPaths().size(), 1);
        QCOMPARE(QFileInfo(store.activePath()).size(), 0);

        auto reporter = std::make_shared<SentryErrorReporter>();
        reporter->start(optionsFor(sentry.dsn(), dir.path()));
        // Sending is asynchronous, so the event loop has to run until the envelope arrives. The
        // file goes after the server's answer, which is why the next line waits separately.
        QTRY_COMPARE(sentry.envelopes().size(), 1);
        QTRY_VERIFY(store.pendingPaths().isEmpty());
        // Takes the handler out of the test process again, while the temporary folder still
        // exists.
        CrashHandler::uninstall();

        const Json event = sentry.events().first();
        QCOMPARE(event.at("level"), Json("fatal"));
        // The release is the crashed run's, taken from the report, and not the next-run one given
        // in the options.
        QCOMPARE(event.at("release"), Json("guest-screen@crash-test"));
        QCOMPARE(event.at("platform"), Json("native"));
        const Json &exception = event.at("exception").at("values").at(0);
        QCOMPARE(exception.at("type"), Json("SIGSEGV"));
        QCOMPARE(exception.at("value"), Json("Fatal signal 11 (SIGSEGV)"));
        QCOMPARE(exception.at("mechanism"),
                 JsonText::parse(QByteArray(R"({"type":"signalhandler","handled":false,"meta":{"signal":{"number":11,"name":"SIGSEGV"}}})")));
        const Json &frames = exception.at("stacktrace").at("frames");
        QVERIFY(frames.size() >= 2);
        bool helperFrame = false;
        for (const Json &frame : frames) {
            // Not every frame need have a package; a missing one is read as an empty string, which
            // matches nothing.
            helperFrame = helperFrame || frame.value("package", std::string()).find("crash_helper") != std::string::npos;
        }
        QVERIFY(helperFrame);
        QVERIFY(env.log().contains("Crash report of an earlier run found signal[11 SIGSEGV]"));
    }

    // A crash report is removed only once the server took it: it stays pending when the
    // server refuses it and while reporting is off. Checked once the reporter has done all it
    // does at start: nothing is being sent, nothing is queued and no timer waits to try again.
    void reportStaysPending_data()
    {
        QTest::addColumn<bool>("reportingOn");
        QTest::addColumn<QString>("logged");
        QTest::newRow("the server fails") << true << "Error report not sent [status 503]";
        QTest::newRow("reporting is off") << false << "Error reporting is off: sentry_dsn is not configured";
    }

    void reportStaysPending()
    {
        QFETCH(bool, reportingOn);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        // Placed directly among the pending reports, so no crash and no handler are needed for
        // this test.
        writeFile(dir.filePath("crash_report_pending_000000000000001.txt"), kReport);
        TestEnvironment env;
        FakeSentry sentry;
        // Queued for both rows, but used just when reporting is on; without a DSN no request is
        // made.
        sentry.pushReply(FakeReply::json(503, R"({"detail":"busy"})"));
        auto reporter = std::make_shared<SentryErrorReporter>();
        reporter->start(optionsFor(reportingOn ? sentry.dsn() : QString(), dir.path()));
        QTRY_COMPARE(sentry.requests().size(), reportingOn ? 1 : 0);
        // The server counts the request before the reporter has dealt with the reply, so the
        // reporter's own state has to be waited for as well.
        QTRY_VERIFY(!reporter->isSending() && reporter->queuedCount() == 0);
        // Whatever start-up left posted has run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(reporter->isEnabled(), reportingOn);
        QVERIFY(!reporter->isSending());
        // Timers run on the test environment's clock, so a planned retry would show up here as a
        // pending timer.
        QCOMPARE(env.clock().pendingTimers(), 0);
        QVERIFY2(env.log().contains(logged), qPrintable(env.log().all()));
        QCOMPARE(CrashReportStore(dir.path()).pendingPaths(),
                 QStringList{dir.filePath("crash_report_pending_000000000000001.txt")});
    }

    // Crashes first, oldest first, then what this run reported; a file that is no report is
    // dropped with one log line.
    void crashReportsGoFirstAndBrokenOnesAreDropped()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("crash_report_pending_000000000000001.txt"), kReport);
        // Cut off within the first line, as if writing had stopped there. It sits between two good
        // reports, to show that it doesn't hold up the one after it.
        writeFile(dir.filePath("crash_report_pending_000000000000002.txt"), "guest-screen crash re");
        writeFile(dir.filePath("crash_report_pending_000000000000003.txt"), QByteArray(kReport).replace("signal: 11 SIGSEGV", "signal: 6 SIGABRT"));
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = std::make_shared<SentryErrorReporter>();
        // Captured before the reporter starts, so it has to be kept until then, and it still goes
        // out after the older crash reports.
        reporter->captureException(ReportedException{QStringLiteral("E"), QStringLiteral("this run"), {}});
        reporter->start(optionsFor(sentry.dsn(), dir.path()));
        // Three files and one captured exception give three envelopes, because the broken file
        // sends none.
        QTRY_COMPARE(sentry.envelopes().size(), 3);
        const QList<Json> events = sentry.events();
        QCOMPARE(events[0].at("exception").at("values").at(0).at("type"), Json("SIGSEGV"));
        QCOMPARE(events[1].at("exception").at("values").at(0).at("type"), Json("SIGABRT"));
        QCOMPARE(events[2].at("exception").at("values").at(0).at("value"), Json("this run"));
        // The event carries the time of the crash from the report's time line, converted from
        // epoch seconds to UTC, and not the time of sending.
        QCOMPARE(events[0].at("timestamp"), Json("2025-03-14T09:26:53.000Z"));
        QVERIFY(env.log().contains("Crash report skipped [not a crash report]"));
        // The broken file must be gone as well; left in place, it would be read and skipped again
        // at each start.
        QTRY_VERIFY(CrashReportStore(dir.path()).pendingPaths().isEmpty());
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("frames");
        QTest::newRow("whole") << kReport << true << 3;
        // The binary line has no bracket after the name, so the search finds the second frame and
        // the cut leaves one frame.
        QTest::newRow("cut in the frames") << kReport.left(kReport.indexOf("./guest-screen(")) << true << 1;
        // A report that breaks off is still accepted once its signal line is complete: here with
        // no frames at all.
        QTest::newRow("cut before the frames") << kReport.left(kReport.indexOf("frames:")) << true << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("cut first line") << QByteArray("guest-screen cra") << false << 0;
        // The signal is required. A correct first line and a time aren't enough, and neither is a
        // signal that isn't a number.
        QTest::newRow("no signal") << QByteArray("guest-screen crash report\ntime: 1\n") << false << 0;
        QTest::newRow("signal not a number") << QByteArray("guest-screen crash report\nsignal: x SIGSEGV\n") << false << 0;
    }

    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(int, frames);
        QString problem;
        const auto report = CrashReport::parse(text, &problem);
        QCOMPARE(report.has_value(), valid);
        // The problem text is set exactly when parsing fails, so callers can log it without
        // further checks.
        QCOMPARE(problem.isEmpty(), valid);
        // The valid rows are all cut from the same sample, so their header values agree and just
        // the number of frames differs.
        if (report) {
            QCOMPARE(report->signalNumber, 11);
            QCOMPARE(report->signalName, QStringLiteral("SIGSEGV"));
            QCOMPARE(report->time, QDateTime::fromSecsSinceEpoch(1741944413, Qt::UTC));
            QCOMPARE(report->frames.size(), frames);
        }
    }

    void frameLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("moduleRelative");
        QTest::addColumn<quint64>("offset");
        QTest::addColumn<quint64>("address");
        // Without a symbol the offset counts from the start of the module, so the frame is
        // module-relative. In the next row 0x12 counts from the symbol and the flag is false.
        QTest::newRow("module offset") << "./guest-screen(+0x1a2b) [0x55550001a2b]" << true << "./guest-screen" << "" << true
                                       << quint64(0x1a2b) << quint64(0x55550001a2b);
        QTest::newRow("symbol") << "/lib/libQt6Core.so.6(_ZN7QObject5eventEP6QEvent+0x12) [0x7f10]" << true
                                << "/lib/libQt6Core.so.6" << "_ZN7QObject5eventEP6QEvent" << false << quint64(0x12) << quint64(0x7f10);
        // The address in square brackets is the part a frame can't do without: alone it is a valid
        // frame, while the last row has none and is refused.
        QTest::newRow("address only") << "[0x7f10]" << true << "" << "" << false << quint64(0) << quint64(0x7f10);
        QTest::newRow("module without offset") << "/lib/x.so [0x10]" << true << "/lib/x.so" << "" << false << quint64(0) << quint64(0x10);
        QTest::newRow("not a frame") << "frames:" << false << "" << "" << false << quint64(0) << quint64(0);
    }

    void frameLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        const auto frame = CrashReport::parseFrameLine(line);
        QCOMPARE(frame.has_value(), valid);
        if (frame) {
            QTEST(frame->module, "module");
            QTEST(frame->symbol, "symbol");
            QTEST(frame->moduleRelative, "moduleRelative");
            QTEST(frame->symbolOffset, "offset");
            QTEST(frame->address, "address");
        }
    }

    // Frames of the executable that wrote the report are named again when the same build reads
    // it; library frames keep their (demangled) names either way.
    void framesOfTheSameBuildAreResolved_data()
    {
        QTest::addColumn<bool>("sameBuild");
        QTest::newRow("same build") << true;
        QTest::newRow("another build") << false;
    }

    void framesOfTheSameBuildAreResolved()
    {
        QFETCH(bool, sameBuild);
        QCOMPARE(resolvableFunction(1), 4);
        CrashReport report;
        report.signalNumber = 11;
        report.binary = CrashReport::currentBinaryName();
        // The stamp is what marks the build. "1-2" stands for another one, whose offsets would
        // point at the wrong functions in this binary.
        report.binaryStamp = sameBuild ? CrashReport::currentBinaryStamp() : QStringLiteral("1-2");
        // One byte past the start still lies within the function, also for a lookup that steps
        // back a byte, as is usual for return addresses.
        const quint64 offset = offsetInThisBinary(reinterpret_cast<const void *>(&resolvableFunction)) + 1;
        // The offset is written in hexadecimal without a prefix, since the text already has the
        // 0x: 6699 becomes +0x1a2b.
        report.frames = {QStringLiteral("%1(+0x%2) [0x1234]").arg(report.binary).arg(offset, 0, 16),
                         QStringLiteral("/lib/libQt6Core.so.6(_ZN7QObject5eventEP6QEvent+0x12) [0x7f10]")};
        const QList<StackFrame> frames = report.stackFrames();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].module, report.binary);
        QCOMPARE(frames[0].address, quint64(0x1234));
        // Comparing with sameBuild checks both directions: the name and source file must appear
        // for the same build and must be absent for another.
        QCOMPARE(frames[0].function.contains("resolvableFunction"), sameBuild);
        QCOMPARE(frames[0].file.endsWith("test_crash_reports.cpp"), sameBuild);
        QCOMPARE(frames[1].function, QStringLiteral("QObject::event(QEvent*)"));
    }

    void storeKeepsTheNewestPendingReports()
    {
        QTemporaryDir dir;
        const CrashReportStore store(dir.path());
        // The numbers are padded to 15 digits, so sorting by name is sorting by age.
        for (int i = 1; i <= 6; ++i) {
            writeFile(dir.filePath(QStringLiteral("crash_report_pending_%1.txt").arg(i, 15, 10, QLatin1Char('0'))), kReport);
        }
        writeFile(store.activePath(), kReport);
        QVERIFY(store.takeOverPrevious());
        const QStringList pending = store.pendingPaths();
        // Six pending files and the active one make seven, and five are kept. The oldest two, 1
        // and 2, go, which leaves 3 as the first.
        QCOMPARE(pending.size(), 5);
        QVERIFY(pending.first().endsWith("crash_report_pending_000000000000003.txt"));
        // Taking over moves the active file away and doesn't copy it, so the same crash can't be
        // taken over a second time.
        QVERIFY(!QFileInfo::exists(store.activePath()));
    }
};

GS_TEST_MAIN(TestCrashReports)
#include "test_crash_reports.moc"
