#include "previews/preview_samples.h"
#include "qml_scene.h"
#include "view_world.h"
#include "test_main.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QtTest>

namespace {

// The shipped preview sample named `name` ("09-paid-no-points").
AppContext sample(const QString &name)
{
    const PreviewSamples samples = PreviewSamples::read(QStringLiteral(":/assets/previews"));
    for (const auto &entry : samples.contexts) {
        if (entry.name == name) {
            return entry.context;
        }
    }
    qFatal("no preview sample %s", qPrintable(name));
}

// What a slow run may add before a picture.
enum class Pace {
    // None: the scene's own frames only.
    steady,
    // Qt let its fonts go (its font cache ages on a wall-clock timer) before the picture.
    fontsLetGo,
};

// The picture of `state` in the look, after the states before it in the previews' order, drawn
// at `pace`.
QImage picture(const QString &preset, const QString &theme, QSize size, const QStringList &states, Pace pace)
{
    TestEnvironment env;
    registerViewServices();
    applyShippedDesign(preset, theme);
    QmlScene scene(size);
    scene.drawOnlyWhenTold();
    for (const QString &state : states) {
        storeContext(sample(state));
        scene.animate(2500);
        scene.animate(700);
    }
    if (pace == Pace::fontsLetGo) {
        OffscreenScene::layOutTextsAfresh();
        scene.settle();
    }
    return scene.picture();
}

} // namespace

Q_DECLARE_METATYPE(Pace)

// A picture of the offscreen scene shows the state, whatever the pace of the run that drew it:
// the design previews and the design check are the same on every run.
class TestSteadyPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlScene::prepareEnvironment(); }

    void sameWhateverThePace_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<Pace>("pace");
        // The total's "₽" (a fallback font's glyph) at the large size.
        QTest::newRow("the total, modern dark") << "modern" << "dark" << QSize(1920, 1080)
                                                << QStringList{"02-anonymous", "05-payment"} << Pace::fontsLetGo;
        QTest::newRow("the long order, modern light")
            << "modern" << "light" << QSize(1920, 1080) << QStringList{"04-order", "12-long-order"} << Pace::fontsLetGo;
    }

    void sameWhateverThePace()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QSize, size);
        QFETCH(QStringList, states);
        QFETCH(Pace, pace);
        const QImage steady = picture(preset, theme, size, states, Pace::steady);
        const QImage paced = picture(preset, theme, size, states, pace);
        QVERIFY(!steady.isNull());
        QCOMPARE(paced.size(), steady.size());
        int differing = 0;
        for (int y = 0; y < steady.height(); ++y) {
            for (int x = 0; x < steady.width(); ++x) {
                differing += steady.pixel(x, y) != paced.pixel(x, y) ? 1 : 0;
            }
        }
        QCOMPARE(differing, 0);
    }

    // Told so (as the previews do), the scene draws a frame when told, and only then, and what waits for a frame shown (the
    // order list's scroll to its end) runs on it: a frame timer running out in a slow run, which
    // the window system turns into a frame request, draws nothing.
    void framesOnlyWhenTold()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"));
        QmlScene scene(QSize(1024, 768));
        scene.drawOnlyWhenTold();
        storeContext(sample(QStringLiteral("12-long-order")));
        scene.animate(2500);
        int drawn = 0;
        int shown = 0;
        QObject::connect(scene.window(), &QQuickWindow::afterRendering, scene.window(), [&drawn] { ++drawn; },
                         Qt::DirectConnection);
        QObject::connect(scene.window(), &QQuickWindow::frameSwapped, scene.window(), [&shown] { ++shown; },
                         Qt::DirectConnection);

        scene.window()->update();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(scene.window(), &request);
        QCOMPARE(drawn, 0);
        QCOMPARE(shown, 0);

        scene.settle();
        QCOMPARE(drawn, 1);
        QCOMPARE(shown, 1);
    }
};

GS_TEST_MAIN(TestSteadyPictures)
#include "test_steady_pictures.moc"
