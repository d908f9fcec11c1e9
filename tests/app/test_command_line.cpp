/*
 * Starts the built program through ProgramRun and checks it from outside: exit status, output,
 * error output and the messages it sends to a notification socket. A slot ending in _data fills a
 * table, and the slot of the same name runs once per row, fetching columns by name, so the names
 * in both must agree. Runs that end by themselves go through finish(); runs that stay up go
 * through until(), which waits for a text or a condition. Environment and files are prepared
 * before either call, and each test function builds its own ProgramRun, so rows share none of it.
 */
#include "notify_socket.h"
#include "program_run.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// The program's command line, as the built program answers it.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void endsAtOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // Both texts are looked up with contains(), so a row with QString() leaves that stream
        // unchecked; it does not demand silence there.
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: guest-screen [OPTION]..." << QString();
        QTest::newRow("--help names every option")
            << QStringList{"--help"} << 0 << "--config=FILE" << QString();
        // The version macro must expand to a string literal, because it is joined to the text
        // before it at compile time.
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "guest-screen " GUEST_SCREEN_VERSION << QString();
        QTest::newRow("an option the program does not know")
            << QStringList{"--bogus"} << 2 << QString() << "guest-screen: unknown or malformed option [--bogus]";
        // The JSON object closes within the first argument, so the second lies outside the payload
        // and is judged as an option.
        QTest::newRow("an unknown option beside a payload")
            << QStringList{R"({"connection":{}})", "--bogus=1"} << 2 << QString()
            << "unknown or malformed option [--bogus=1]";
        // The value has to follow = in the same argument; with a blank between, the bare --config
        // is what gets reported.
        QTest::newRow("--config FILE with a blank")
            << QStringList{"--config", "/etc/guest-screen.conf"} << 2 << QString()
            << "unknown or malformed option [--config]";
        QTest::newRow("--config= without a file") << QStringList{"--config="} << 2 << QString()
                                                  << "unknown or malformed option [--config=]";
        QTest::newRow("--screen with nothing") << QStringList{"--screen="} << 2 << QString()
                                               << "unknown or malformed option [--screen=]";
        QTest::newRow("--screen with a negative index") << QStringList{"--screen=-1"} << 2 << QString()
                                                        << "unknown or malformed option [--screen=-1]";
        QTest::newRow("--windowed with a value") << QStringList{"--windowed=yes"} << 2 << QString()
                                                 << "unknown or malformed option [--windowed=yes]";
        // --help comes first and still loses, so the whole list must be looked at before help is
        // answered.
        QTest::newRow("a bad option wins over --help") << QStringList{"--help", "--bogus"} << 2 << QString()
                                                      << "Try 'guest-screen --help' for the options.";
    }

    void endsAtOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        ProgramRun run;
        // No display at all: the answer needs none.
        run.environment().remove("QT_QPA_PLATFORM");
        run.environment().remove("DISPLAY");
        run.environment().remove("WAYLAND_DISPLAY");
        QVERIFY(run.finish(arguments));
        // Checked before the status, so that a crash fails with the error output and not as a bare
        // number mismatch.
        QVERIFY2(!run.crashed(), qPrintable(run.err()));
        QCOMPARE(run.exitStatus(), status);
        QVERIFY2(run.out().contains(out), qPrintable(run.out()));
        QVERIFY2(run.err().contains(err), qPrintable(run.err()));
        // The answer is all the program says: it never started its services.
        QVERIFY2(!run.err().contains("Версия приложения"), qPrintable(run.err()));
    }


    // The manual page says what --help says: every option and every exit status.
    void manualPageFollowsHelp()
    {
        ProgramRun run;
        run.environment().remove("QT_QPA_PLATFORM");
        QVERIFY(run.finish({"--help"}));
        QCOMPARE(run.exitStatus(), 0);
        const QString help = run.out();
        QFile file(QStringLiteral(GUEST_SCREEN_TEST_DATA "/../../packaging/guest-screen.1"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QString page = QString::fromUtf8(file.readAll());
        // These steps turn the roff source into searchable text: \- becomes -, font switches such
        // as \fB go, and line breaks shrink to one blank. The blanks must be merged before the
        // last replacement, which looks for exactly one blank in "-screen= N".
        page.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        page.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
        page.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        page.replace(QStringLiteral("-screen= N"), QStringLiteral("-screen=N"));

        QStringList options;
        // Takes option lines indented by two blanks. For --screen=N|NAME group 1 is --screen and
        // group 2 is =N|NAME; mid(1) drops the = and the split gives N and NAME. An option without
        // a value has an empty group 2, so the inner loop does not run.
        const QRegularExpression option(QStringLiteral("^  (--[a-z-]+)(=[A-Z|]+)?"), QRegularExpression::MultilineOption);
        for (auto it = option.globalMatch(help); it.hasNext();) {
            const auto match = it.next();
            options.append(match.captured(1));
            // Each form of its value (--screen=N|NAME) is named as well.
            for (const QString &form : match.captured(2).mid(1).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                QVERIFY2(page.contains(match.captured(1) + QLatin1Char('=') + form)
                             || page.contains(match.captured(1) + QStringLiteral("= ") + form),
                         qPrintable(match.captured(1) + QLatin1Char('=') + form));
            }
        }
        // Without this floor, a changed help layout that the expression no longer matches would
        // leave the list empty and the loops would pass unnoticed.
        QVERIFY2(options.size() >= 9, qPrintable(options.join(QLatin1Char(' '))));
        for (const QString &name : options) {
            QVERIFY2(page.contains(name), qPrintable(name));
        }

        const int at = help.indexOf(QStringLiteral("Exit status:"));
        QVERIFY(at >= 0);
        // simplified() joins the wrapped lines, so a number at the start of a line is still
        // preceded by ": " or ", " as the expression below needs.
        const QString statuses = help.mid(at).simplified();
        const int section = page.indexOf(QStringLiteral(".SH EXIT STATUS"));
        QVERIFY(section >= 0);
        // The search for the next heading starts four characters on, past this section's own ".SH
        // ", which it would otherwise find again.
        const QString pageStatuses = page.mid(section, page.indexOf(QStringLiteral(".SH"), section + 4) - section);
        const QRegularExpression status(QStringLiteral("[:,] (\\d) "));
        int count = 0;
        for (auto it = status.globalMatch(statuses); it.hasNext(); ++count) {
            const QString code = it.next().captured(1);
            // The digit must stand alone: "2 " inside "12 " does not count.
            QVERIFY2(pageStatuses.contains(QRegularExpression(QStringLiteral("(^|[ ;])") + code + QStringLiteral(" "))),
                     qPrintable(QStringLiteral("exit status ") + code + QStringLiteral(" in: ") + pageStatuses));
        }
        // An exact count, so a status added to the help text needs this number changed too.
        QCOMPARE(count, 5);
    }

    void settingsFile_data()
    {
        QTest::addColumn<QString>("file");      // "ok" a file, "missing", "dir" a folder in its place
        QTest::addColumn<bool>("asOption");     // --config=FILE, else $GUEST_SCREEN_CONFIG
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("status");        // -1: the program runs (until the text, then SIGTERM)
        QTest::addColumn<QString>("text");
        QTest::newRow("the file in use is named at start")
            << "ok" << true << QByteArray("loki_user=ops\n") << -1 << "[I] [App.init] Settings file [FILE]";
        QTest::newRow("--config with a file that is missing")
            << "missing" << true << QByteArray() << 2
            << "guest-screen: the settings file [FILE] cannot be read: no such file";
        // The expected text stops after the colon: the reason given for a folder is left open.
        QTest::newRow("--config with a file that cannot be read")
            << "dir" << true << QByteArray() << 2 << "guest-screen: the settings file [FILE] cannot be read: ";
        // The same missing file ends the program with status 2 when --config names it; named by
        // the variable, it costs an error line and the program runs on.
        QTest::newRow("$GUEST_SCREEN_CONFIG with a missing file: an error line, the screen starts")
            << "missing" << false << QByteArray() << -1
            << "[E] [App.init] Settings file [FILE] cannot be read (no such file)";
        QTest::newRow("health_port that is not a port")
            << "ok" << true << QByteArray("health_port=metrics\n") << -1
            << "[E] [App.init] Health pages are off: health_port [metrics] is not a port (1 to 65535)";
    }

    void settingsFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, asOption);
        QFETCH(QByteArray, content);
        QFETCH(int, status);
        QFETCH(QString, text);
        ProgramRun run;
        QString path = run.dir() + "/guest-screen.conf";
        // "missing" matches neither branch, so nothing is created at the path and the program is
        // pointed at a name that does not exist.
        if (file == "ok") {
            QCOMPARE(run.writeFile("guest-screen.conf", content), path);
        } else if (file == "dir") {
            QVERIFY(QDir(run.dir()).mkdir("guest-screen.conf"));
        }
        QStringList arguments{"--windowed"};
        if (asOption) {
            arguments.append("--config=" + path);
        } else {
            run.environment().insert("GUEST_SCREEN_CONFIG", path);
        }
        // The rows cannot know the folder of the run, so they write FILE for the path. The
        // replacement is case-sensitive and leaves "Settings file" alone.
        text.replace("FILE", path);
        if (status >= 0) {
            QVERIFY(run.finish(arguments));
            QCOMPARE(run.exitStatus(), status);
            QVERIFY2(run.err().contains(text), qPrintable(run.err()));
        } else {
            QVERIFY2(run.until(arguments, text), qPrintable(run.err()));
            QVERIFY2(!run.crashed(), qPrintable(run.err()));
            QCOMPARE(run.exitStatus(), 0);
        }
    }


    void tellsSystemd_data()
    {
        QTest::addColumn<QString>("watchdogUsec");
        QTest::addColumn<bool>("pets");
        QTest::newRow("a unit without a watchdog: ready and stopping") << QString() << false;
        // WATCHDOG_USEC is in microseconds, so this is 0.2 seconds and the two awaited pets come
        // soon.
        QTest::newRow("a unit with a watchdog: petted from the event loop") << "200000" << true;
    }

    void tellsSystemd()
    {
        QFETCH(QString, watchdogUsec);
        QFETCH(bool, pets);
        ProgramRun run;
        // The socket is opened before the program starts, so that the first message already has a
        // receiver.
        NotifySocket socket(run.dir() + "/notify");
        QVERIFY(socket.isOpen());
        run.environment().insert("NOTIFY_SOCKET", socket.path());
        if (!watchdogUsec.isEmpty()) {
            run.environment().insert("WATCHDOG_USEC", watchdogUsec);
        }
        // Until the program is ready and, with a watchdog, has petted it twice after that.
        const auto enough = [&] {
            const QStringList &got = socket.read();
            const qsizetype ready = got.indexOf("READY=1");
            // Counting starts at READY=1: READY, WATCHDOG, WATCHDOG is enough, while WATCHDOG,
            // READY, WATCHDOG is not. The test of ready comes first, so mid() never sees the -1 of
            // a missing message.
            return ready >= 0 && (!pets || got.mid(ready).count("WATCHDOG=1") >= 2);
        };
        QVERIFY2(run.until({"--windowed", "--config=" + run.writeFile("empty.conf", {})}, enough),
                 qPrintable(socket.read().join(' ') + '\n' + run.err()));
        QCOMPARE(run.exitStatus(), 0);
        // Read again after the program has ended, since STOPPING=1 is sent on the way out, after
        // the condition above was met.
        const QStringList got = socket.read();
        QVERIFY2(got.contains("STOPPING=1"), qPrintable(got.join(' ')));
        QVERIFY2(got.indexOf("STOPPING=1") > got.indexOf("READY=1"), qPrintable(got.join(' ')));
        // Checks both ways: without a watchdog in the environment, not a single pet may have been
        // sent.
        QCOMPARE(got.contains("WATCHDOG=1"), pets);
    }

    void noDisplay_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::newRow("DISPLAY unset") << QString() << QString();
        // Relies on no X server answering at display 97 of the machine that runs the tests.
        QTest::newRow("an X display that is not there") << "xcb" << ":97";
    }

    void noDisplay()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        ProgramRun run;
        run.environment().remove("QT_QPA_PLATFORM");
        run.environment().remove("DISPLAY");
        run.environment().remove("WAYLAND_DISPLAY");
        if (!platform.isEmpty()) {
            run.environment().insert("QT_QPA_PLATFORM", platform);
        }
        if (!display.isEmpty()) {
            run.environment().insert("DISPLAY", display);
        }
        QVERIFY(run.finish({"--windowed"}));
        QVERIFY2(!run.crashed(), qPrintable(run.err()));
        QCOMPARE(run.exitStatus(), 4);
        // Trimming takes off the final line end, so a line break found below means a second line
        // of output.
        const QString err = run.err().trimmed();
        QVERIFY2(err.startsWith("guest-screen: no display to show on"), qPrintable(err));
        QVERIFY2(!err.contains('\n'), qPrintable(err));
    }
};

GS_TEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
