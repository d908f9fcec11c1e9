/*
 * Checks two decisions with data tables: which backend is chosen from two setting strings and the
 * presence of a render node, and when a folder counts as having such a node. The choice is made
 * from values handed in, and the folder is a temporary one or a path that does not exist, so the
 * graphics hardware of the machine running the test does not matter. Each _data method fills the
 * rows that the method of the same name fetches by column name.
 */
#include "core/scene_backend.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(SceneBackend::Choice)

class TestSceneBackend : public QObject {
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<QString>("quickBackend");
        QTest::addColumn<QString>("rhiBackend");
        QTest::addColumn<bool>("renderNode");
        QTest::addColumn<SceneBackend::Choice>("expected");
        using C = SceneBackend::Choice;
        QTest::newRow("a GPU: Qt picks") << QString() << QString() << true << C::QtDefault;
        QTest::newRow("no GPU: software") << QString() << QString() << false << C::Software;
        // A switch that is already set outweighs the missing GPU: "opengl" in either column with
        // renderNode false still expects QtDefault, where two empty strings expect Software.
        QTest::newRow("no GPU, Qt's backend switch set") << "opengl" << QString() << false << C::QtDefault;
        QTest::newRow("no GPU, Qt's graphics API switch set") << QString() << "opengl" << false << C::QtDefault;
        QTest::newRow("a GPU, software asked for") << "software" << QString() << true << C::QtDefault;
    }

    void choice()
    {
        QFETCH(QString, quickBackend);
        QFETCH(QString, rhiBackend);
        QFETCH(bool, renderNode);
        QTEST(SceneBackend::choose({quickBackend, rhiBackend, renderNode}), "expected");
    }

    void renderNode_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("expected");
        QTest::newRow("render node") << QStringList{"card0", "renderD128"} << true;
        QTest::newRow("only a card (display without a render node)") << QStringList{"card0"} << false;
        QTest::newRow("empty") << QStringList{} << false;
    }

    void renderNode()
    {
        QFETCH(QStringList, files);
        // The entries are empty ordinary files, so only their names can tell the rows apart:
        // renderD128 makes the answer true, card0 alone does not.
        QTemporaryDir dri;
        for (const QString &name : files) {
            QFile file(QDir(dri.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QTEST(SceneBackend::hasRenderNode(dri.path()), "expected");
    }

    void missingFolderHasNoRenderNode() { QVERIFY(!SceneBackend::hasRenderNode(QStringLiteral("/nonexistent/dri"))); }
};

GS_TEST_GUILESS_MAIN(TestSceneBackend)
#include "test_scene_backend.moc"
