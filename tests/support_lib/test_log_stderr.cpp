/*
 * Points the process's standard error at a temporary file, makes the logger take that file for the
 * journal's stream, and checks the exact text that arrives there. The swap in initTestCase has to
 * come before any logger is registered, and cleanupTestCase undoes it. The tests then share one
 * growing file, so they either compare what was added past a remembered length or count a phrase
 * that only they log.
 */
#include "support/app/error_hooks.h"
#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/logger/limited_console_output.h"
#include "support/logger/logger.h"
#include "support/logger/logger_extension.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
Q_LOGGING_CATEGORY(lcBrokerClient, "AMQP")
}

// Standard error as journald reads it: this program's standard error is a file whose device and
// inode $JOURNAL_STREAM names, as systemd does for a service's stream.
class TestLogStderr : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.path() + "/stderr";
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // dup2 below closes the original descriptor 2, so this duplicate is the only way back to
        // it.
        m_savedStderr = ::dup(STDERR_FILENO);
        // Without O_CREAT the open relies on the empty file made above. O_APPEND puts each write
        // at the end, whoever else writes.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND);
        QVERIFY(fd >= 0);
        QVERIFY(::dup2(fd, STDERR_FILENO) >= 0);
        ::close(fd);
        struct stat status {};
        QVERIFY(::fstat(STDERR_FILENO, &status) == 0);
        // The pair is read from descriptor 2 itself, after the swap, and written as decimal
        // "device:inode".
        qputenv("JOURNAL_STREAM", QByteArray::number(qulonglong(status.st_dev)) + ':'
                                      + QByteArray::number(qulonglong(status.st_ino)));
        qputenv("GUEST_SCREEN_LOG_STDERR", "1");
        // A failure here stops the whole run, before the priority checks could fail for a less
        // obvious reason.
        QVERIFY(Logger::stderrIsJournal());
    }

    void cleanupTestCase()
    {
        std::fflush(stderr);
        ::dup2(m_savedStderr, STDERR_FILENO);
    }

    // The digit is the syslog priority. Debug and trace share 7, so only the letter tells them
    // apart. The brackets hold the slot that calls the logger, so renaming the slot breaks these
    // rows.
    void linesCarryTheirPriorityAndNoTime_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("error") << int(LogLevel::Error) << "<3>[E] [TestLogStderr.linesCarryTheirPriorityAndNoTime] the text";
        QTest::newRow("warning") << int(LogLevel::Warning) << "<4>[W] [TestLogStderr.linesCarryTheirPriorityAndNoTime] the text";
        QTest::newRow("info") << int(LogLevel::Info) << "<6>[I] [TestLogStderr.linesCarryTheirPriorityAndNoTime] the text";
        QTest::newRow("debug") << int(LogLevel::Debug) << "<7>[D] [TestLogStderr.linesCarryTheirPriorityAndNoTime] the text";
        QTest::newRow("trace") << int(LogLevel::Trace) << "<7>[T] [TestLogStderr.linesCarryTheirPriorityAndNoTime] the text";
    }

    void linesCarryTheirPriorityAndNoTime()
    {
        QFETCH(int, level);
        QFETCH(QString, line);
        TestEnvironment env;
        QCoro::waitFor(support_di::registerLogger(false));
        // Measured after the logger is registered, so that nothing written during setup is
        // compared.
        const qsizetype before = written().size();
        switch (LogLevel(level)) {
        case LogLevel::Error: logE("the text"); break;
        case LogLevel::Warning: logW("the text"); break;
        case LogLevel::Info: logI("the text"); break;
        case LogLevel::Debug: logD("the text"); break;
        default: logT("the text"); break;
        }
        QCOMPARE(written().mid(before), line + '\n');
    }

    void everyLineOfALongMessageCarriesThePriority()
    {
        TestEnvironment env;
        QCoro::waitFor(support_di::registerLogger(false));
        const qsizetype before = written().size();
        // The newline splits the message into two lines, and the journal reads a priority from
        // each. The caller stands on the first line only, and the error follows the last line
        // after two spaces.
        logE("first\nsecond", QStringLiteral("boom"));
        QCOMPARE(written().mid(before),
                 QStringLiteral("<3>[E] [TestLogStderr.everyLineOfALongMessageCarriesThePriority] first\n<3>second  ERROR: boom\n"));
    }

    // The broker client's own lines reach the logger: level, the ring, no colour codes.
    void brokerClientLinesGoThroughTheLogger()
    {
        TestEnvironment env;
        QCoro::waitFor(support_di::registerLogger(false));
        ErrorHooks::install();
        const qsizetype before = written().size();
        // The colour codes and the space after them must go, while the literal "[1]" has no escape
        // character before it and stays.
        qCInfo(lcBrokerClient).noquote() << QStringLiteral("\x1b[32m AMQP client Connected channel[1]\x1b[0m");
        qCWarning(lcBrokerClient).noquote() << QStringLiteral(" [*] Исключение AMQP boom");
        // Done before the comparisons, because a failed QCOMPARE returns at once and would leave
        // the hooks in place for later tests.
        qInstallMessageHandler(nullptr);
        QCOMPARE(written().mid(before), QStringLiteral("<6>[I] [AMQP] AMQP client Connected channel[1]\n"
                                                       "<4>[W] [AMQP] [*] Исключение AMQP boom\n"));
        QStringList ring;
        for (const auto &event : di::get<LimitedConsoleOutput>()->getCash()) {
            ring.append(event.joined());
        }
        QVERIFY2(ring.join('\n').contains(QStringLiteral("[I] [AMQP] AMQP client Connected channel[1]")), qPrintable(ring.join('\n')));
    }

    // Switching file logging replays the ring into the new ring and the file, not into standard
    // error, which had every line once.
    void switchingFileLoggingWritesNothingTwiceToStandardError()
    {
        TestEnvironment env;
        QCoro::waitFor(support_di::registerLogger(false));
        logI("a line before the switch");
        // The task is kept and awaited only after the test clock has moved, so that a pause on
        // that clock can end.
        auto switching = support_di::updateLogger(true);
        env.clock().advance(1s);
        QCoro::waitFor(std::move(switching));
        logI("a line after the switch");
        // The whole file is searched: 0 would mean a lost line, 2 a replayed one.
        QCOMPARE(written().count("a line before the switch"), 1);
        QCOMPARE(written().count("a line after the switch"), 1);
        QVERIFY(di::get<LimitedConsoleOutput>()->getCash().size() >= 2);
    }

private:
    QString written() const
    {
        // Text still buffered in stderr would be missing from the file read next.
        std::fflush(stderr);
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    QString m_path;
    int m_savedStderr = -1;
};

GS_TEST_GUILESS_MAIN(TestLogStderr)
#include "test_log_stderr.moc"
