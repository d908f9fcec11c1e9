/*
 * Checks which folders AppPaths names for data, cache and log under different environment
 * variables, and what its move out of the old folder layout does to the files there. The tests
 * work on real files below one temporary folder that stands in for the home folder. Before each
 * test init() points HOME at it and clears the other path variables, and cleanup() empties it
 * afterwards, so a test starts with no files and a known environment.
 */
#include "support/app/app_paths.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeAt(const QString &path, const QByteArray &content)
{
    // Opening a QFile for writing creates the file but not its folders, so missing parents are
    // made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The marker for a file that can't be opened differs from the content of an empty file, and shows
// up in the message of a failed comparison.
QByteArray readAt(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Where the program keeps its data, its cache and its log, and the move from the old layout.
class TestAppPaths : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // The environment belongs to the whole process: without this, variables set by one row of
        // places() would still hold in the next.
        for (const char *name : {"GUEST_SCREEN_DATA_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            qunsetenv(name);
        }
    }

    void places_data()
    {
        // HOME in these rows is a placeholder for the temporary folder, whose path is known only
        // at run time.
        QTest::addColumn<QString>("dataDirVariable");
        QTest::addColumn<bool>("xdg");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("log");
        QTest::newRow("the home folder's defaults")
            << QString() << false << "HOME/.local/share/guest-screen" << "HOME/.cache/guest-screen"
            << "HOME/.local/state/guest-screen";
        QTest::newRow("XDG variables") << QString() << true << "HOME/xdata/guest-screen" << "HOME/xcache/guest-screen"
                                       << "HOME/xstate/guest-screen";
        // The XDG variables are set in this row too, which shows that the single folder wins over
        // them.
        QTest::newRow("GUEST_SCREEN_DATA_DIR puts everything in one folder")
            << "HOME/one" << true << "HOME/one" << "HOME/one/cache" << "HOME/one/documents";
    }

    void places()
    {
        QFETCH(QString, dataDirVariable);
        QFETCH(bool, xdg);
        const QString home = m_home.path();
        if (!dataDirVariable.isEmpty()) {
            qputenv("GUEST_SCREEN_DATA_DIR", QFile::encodeName(QString(dataDirVariable).replace("HOME", home)));
        }
        if (xdg) {
            qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/xdata"));
            qputenv("XDG_CACHE_HOME", QFile::encodeName(home + "/xcache"));
            qputenv("XDG_STATE_HOME", QFile::encodeName(home + "/xstate"));
        }
        // The real path is turned back into the placeholder, so that "<home>/one/cache" is
        // compared as "HOME/one/cache".
        QTEST(QString(AppPaths::dataDir()).replace(home, "HOME"), "data");
        QTEST(QString(AppPaths::cacheDir()).replace(home, "HOME"), "cache");
        QTEST(QString(AppPaths::logDir()).replace(home, "HOME"), "log");
        QCOMPARE(AppPaths::settingsFile(), AppPaths::dataDir() + "/settings.ini");
    }

    // A folder of the old layout: everything reaches its new place, nothing is lost, the old
    // folder goes; a second start finds nothing to move.
    void oldLayoutMoves()
    {
        const QString home = m_home.path();
        // The old folder lies inside the new data folder, so settings.ini moves up just one level.
        const QString old = home + "/.local/share/guest-screen/guest-screen";
        QCOMPARE(AppPaths::oldLayoutDir(), old);
        writeAt(old + "/settings.ini", "[General]\nServiceTerminals.keyTerminalId=t-1\n");
        writeAt(old + "/crash_report_pending_1.txt", "report");
        // This log goes to the state folder, while logs-17.txt beside it stays under the data
        // folder's documents.
        writeAt(old + "/documents/app_logs.txt", "line 1\nline 2\n");
        writeAt(old + "/documents/logs-17.txt", "exported");
        writeAt(old + "/cache/images/abc", "picture");

        const QStringList lines = AppPaths::moveOldLayout();
        QVERIFY2(lines.join('\n').contains("is empty and removed"), qPrintable(lines.join('\n')));
        QCOMPARE(readAt(home + "/.local/share/guest-screen/settings.ini"), QByteArray("[General]\nServiceTerminals.keyTerminalId=t-1\n"));
        QCOMPARE(readAt(home + "/.local/share/guest-screen/crash_report_pending_1.txt"), QByteArray("report"));
        QCOMPARE(readAt(home + "/.local/share/guest-screen/documents/logs-17.txt"), QByteArray("exported"));
        QCOMPARE(readAt(home + "/.local/state/guest-screen/app_logs.txt"), QByteArray("line 1\nline 2\n"));
        QCOMPARE(readAt(home + "/.cache/guest-screen/images/abc"), QByteArray("picture"));
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(AppPaths::moveOldLayout().isEmpty());
    }

    // What the new place already has stays, and so does the old entry: nothing is overwritten.
    void anEntryWhoseNewPlaceIsTakenStays()
    {
        const QString home = m_home.path();
        const QString old = AppPaths::oldLayoutDir();
        writeAt(old + "/settings.ini", "old");
        writeAt(home + "/.local/share/guest-screen/settings.ini", "new");
        const QStringList lines = AppPaths::moveOldLayout();
        QVERIFY2(lines.join('\n').contains("kept"), qPrintable(lines.join('\n')));
        QCOMPARE(readAt(home + "/.local/share/guest-screen/settings.ini"), QByteArray("new"));
        QCOMPARE(readAt(old + "/settings.ini"), QByteArray("old"));
    }

    // With GUEST_SCREEN_DATA_DIR set the old folder is left alone, even though it holds a file
    // that would otherwise move.
    void nothingMovesWithOneFolder()
    {
        const QString old = AppPaths::oldLayoutDir();
        writeAt(old + "/settings.ini", "old");
        qputenv("GUEST_SCREEN_DATA_DIR", QFile::encodeName(m_home.path() + "/one"));
        QVERIFY(AppPaths::moveOldLayout().isEmpty());
        QCOMPARE(readAt(old + "/settings.ini"), QByteArray("old"));
    }

    void cleanup()
    {
        // This deletes the folder itself as well, so it is made again at the same path for the
        // next init().
        QDir(m_home.path()).removeRecursively();
        QDir().mkpath(m_home.path());
    }

private:
    QTemporaryDir m_home;
};

GS_TEST_GUILESS_MAIN(TestAppPaths)
#include "test_app_paths.moc"
