#include "app/dialogs/widget_alert.h"
#include "fake_image_host.h"
#include "qml_scene.h"
#include "support/images/base_cache_manager.h"
#include "view_world.h"

#include <QImage>
#include <algorithm>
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

// One row per preset, theme and design size.
void addPresetThemeSizeRows()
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

// Lets the scene run until every shown item named `objectName` has its picture drawn.
bool waitForImages(QmlScene &scene, const QString &objectName)
{
    return QTest::qWaitFor([&] {
        scene.settle();
        const auto images = scene.findVisible(objectName);
        return !images.isEmpty() && std::all_of(images.begin(), images.end(), [](QQuickItem *image) {
            return image->property("status").toInt() == 1; // Image.Ready
        });
    }, 15000);
}

} // namespace

// Pictures of the order screen, the payment dialog and the retry alert in every preset and
// theme, at the two design sizes, written to the build tree's screenshots folder for review.
class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlScene::prepareEnvironment(); }

    void orderAndPayment_data() { addPresetThemeSizeRows(); }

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

        context.currentIikoScreen = QStringLiteral("OrderPayScreen");
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(300);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-payment")).isEmpty());

        context.order->status = QStringLiteral("Closed");
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(300);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-paid")).isEmpty());

        // The link's retry alert over the order.
        context.order->status = QStringLiteral("New");
        context.currentIikoScreen = QStringLiteral("OrderEditScreen");
        di::get<ServiceAppContext>()->setContext(context);
        AlertRequest retry = WidgetAlert::errorRetry(QStringLiteral("HttpError 503"), {});
        retry.isCancelable = false;
        auto shown = WidgetAlert::show(retry);
        scene.animate(300);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-alert")).isEmpty());
        di::get<ToolsNavigator>()->clearBackStack();
        waitTask(std::move(shown));
    }

    // The idle carousel, the anonymous loyalty card and the client card (with its picture from
    // the network), the images served by a local image server through the image cache.
    void greetingViews_data() { addPresetThemeSizeRows(); }

    void greetingViews()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QSize, size);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        FakeImageHost images;
        images.setImageSize(QSize(480, 320));
        BaseCacheManager::setDefault(std::make_shared<BaseCacheManager>(env.dataDir() + QStringLiteral("/cache/images")));
        const QString base = QStringLiteral("%1-%2-%3x%4").arg(preset, theme).arg(size.width()).arg(size.height());
        {
            QmlScene scene(size);

            AppContext idle = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":false})")));
            idle.greetingPromoImages = {images.imageUrl(QStringLiteral("first")), images.imageUrl(QStringLiteral("second")),
                                        images.imageUrl(QStringLiteral("third"))};
            di::get<ServiceAppContext>()->setContext(idle);
            QVERIFY(waitForImages(scene, QStringLiteral("idleImage")));
            QVERIFY(sampledColours(scene.grab()) > 3);
            QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-idle")).isEmpty());

            AppContext anonymous = contextFixture(QStringLiteral("order_open.json"));
            anonymous.order->client.reset();
            anonymous.order->loyalty.anonymousGreetingText = QStringLiteral("Добро пожаловать!");
            anonymous.order->loyalty.anonymousLoyaltyText = QStringLiteral("Скидка 10% и 500 баллов за регистрацию");
            anonymous.order->loyalty.anonymousQrData = QStringLiteral("https://loyalty.example.ru/join?terminal=pos-terminal-1");
            di::get<ServiceAppContext>()->setContext(anonymous);
            scene.animate(2500);
            QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("widgetAnonym"))));
            QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-anonym")).isEmpty());

            AppContext client = contextFixture(QStringLiteral("order_open.json"));
            client.order->client->imageUrl = images.imageUrl(QStringLiteral("face"));
            client.order->loyalty.clientGreetingMessage = QStringLiteral("Рады видеть вас снова! Сегодня двойные баллы");
            di::get<ServiceAppContext>()->setContext(client);
            scene.animate(2500);
            QVERIFY(QTest::qWaitFor([&] {
                scene.settle();
                auto *picture = scene.find(QStringLiteral("widgetProfileImage"));
                return picture && picture->property("imageShown").toBool();
            }, 15000));
            QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-client")).isEmpty());
        }
        BaseCacheManager::setDefault(nullptr);
    }
};

QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
