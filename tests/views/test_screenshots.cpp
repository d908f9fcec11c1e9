#include "app/dialogs/widget_alert.h"
#include "qml_scene.h"
#include "view_world.h"

#include <QImage>
#include <QtTest>

namespace {

const QString kDirectory = QStringLiteral(GUEST_SCREEN_SCREENSHOT_DIR);

// The number of distinct colours in a corner-to-corner sample of the picture: a blank or
// unpainted picture has one or two.
int sampledColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int i = 0; i < 200; ++i) {
        colours.insert(image.pixel(image.width() * i / 200, image.height() * ((i * 37) % 200) / 200));
    }
    return int(colours.size());
}

} // namespace

// Pictures of the order screen, the payment dialog and the retry alert in every preset and
// theme, at the two design sizes, written to the build tree's screenshots folder for review.
class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlScene::prepareEnvironment(); }

    void orderAndPayment_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QSize>("size");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const char *theme : {"light", "dark"}) {
                for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
                    QTest::addRow("%s-%s-%dx%d", preset, theme, size.width(), size.height())
                        << QString::fromLatin1(preset) << QString::fromLatin1(theme) << size;
                }
            }
        }
    }

    void orderAndPayment()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QSize, size);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        QmlScene scene(size);
        const QString base = QStringLiteral("%1-%2-%3x%4").arg(preset, theme).arg(size.width()).arg(size.height());

        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(2500);
        const QImage order = scene.grab();
        QCOMPARE(order.size(), size);
        QVERIFY(sampledColours(order) > 3);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-order")).isEmpty());

        // Paying: the payment dialog over the order, busy.
        context.currentIikoScreen = QStringLiteral("OrderPayScreen");
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(300);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("dialogPayment"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("paymentBusy"))));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("paymentDone"))));
        const QImage payment = scene.grab();
        QVERIFY(payment != order);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-payment")).isEmpty());

        // Paid: the same dialog with its done mark.
        context.order->status = QStringLiteral("Closed");
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(300);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("dialogPayment"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("paymentDone"))));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("paymentBusy"))));
        QVERIFY(scene.grab() != payment);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-paid")).isEmpty());

        // The link's retry alert over the order.
        context.order->status = QStringLiteral("New");
        context.currentIikoScreen = QStringLiteral("OrderEditScreen");
        di::get<ServiceAppContext>()->setContext(context);
        AlertRequest retry = WidgetAlert::errorRetry(QStringLiteral("HttpError 503"), {});
        retry.isCancelable = false;
        auto shown = WidgetAlert::show(retry);
        scene.animate(300);
        QVERIFY(!scene.find(QStringLiteral("dialogPayment")) || !QmlScene::isShown(scene.find(QStringLiteral("dialogPayment"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("alertTitle"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("alertCountdown"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("alertPrimaryButton"))));
        QVERIFY(scene.grab() != order);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-alert")).isEmpty());
        di::get<ToolsNavigator>()->clearBackStack();
        waitTask(std::move(shown));
    }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
