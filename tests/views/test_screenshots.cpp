/*
 * Renders the real QML scene row by row for each preset, theme and size, and saves a picture at
 * each step. A test publishes an AppContext through ServiceAppContext, lets the scene animate or
 * wait for its pictures, checks a few items by object name and writes the screenshot. Steps within
 * a test build on the same scene and often on the same context, so their order matters. Most
 * checks only prove that something was drawn or that the picture changed; no reference images are
 * compared. Pictures come from a local image host through BaseCacheManager, whose default is
 * global and is set and cleared by the tests that need it.
 */
#include "core/dialogs/widget_alert.h"
#include "fake_image_host.h"
#include "core/services/dish_images/shared_image_file_cache.h"
#include "core/services/service_dish_images.h"
#include "qml_scene.h"
#include "support/images/base_cache_manager.h"
#include "view_world.h"
#include "test_main.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <QDir>
#include <QImage>
#include <algorithm>
#include <QtTest>

namespace {

// QStringLiteral works only on a string literal, so the build has to define the macro as a quoted
// path.
const QString kDirectory = QStringLiteral(GUEST_SCREEN_SCREENSHOT_DIR);

// The number of distinct colours in a corner-to-corner sample of the picture: a blank or
// unpainted picture has one or two.
int sampledColours(const QImage &image)
{
    QSet<QRgb> colours;
    // x moves evenly from left to right while y jumps by 37 steps of 200. As 37 and 200 share no
    // factor, each of the 200 heights is visited once. In a 1024x768 picture i = 1 reads (5, 142)
    // and i = 6, where 222 wraps to 22, reads (30, 84). Both factors stay below 200, so the
    // coordinates stay inside the picture.
    for (int i = 0; i < 200; ++i) {
        colours.insert(image.pixel(image.width() * i / 200, image.height() * ((i * 37) % 200) / 200));
    }
    return int(colours.size());
}

// One row per preset, theme and design size.
void addPresetThemeSizeRows()
{
    // Columns must be added before rows, and QFETCH finds them by these names and types. The loops
    // give 3 x 2 x 2 = 12 rows.
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QSize>("size");
    for (const char *preset : {"basic", "classic", "modern"}) {
        for (const char *theme : {"light", "dark"}) {
            for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
                // The row name, such as "modern-dark-1920x1080", has the same form as the
                // screenshots' base name, so a failed row points to its files.
                QTest::addRow("%s-%s-%dx%d", preset, theme, size.width(), size.height())
                    << QString::fromLatin1(preset) << QString::fromLatin1(theme) << size;
            }
        }
    }
}

// Lets the scene run until every shown item named `objectName` has its picture drawn.
bool waitForImages(QmlScene &scene, const QString &objectName)
{
    // The condition is polled for up to 15 seconds, and each poll settles the scene so that newly
    // arrived pictures are taken in. The test for an empty list is needed because all_of is true
    // for no items, which would end the wait before the first image item exists.
    return QTest::qWaitFor([&] {
        scene.settle();
        const auto images = scene.findVisible(objectName);
        return !images.isEmpty() && std::all_of(images.begin(), images.end(), [](QQuickItem *image) {
            return image->property("status").toInt() == 1; // Image.Ready
        });
    }, 15000);
}

// A promotion banner: a warm gradient with a plate on it.
QImage bannerPicture()
{
    QImage image(600, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The gradient runs over the full height of 600, and the fill covers the picture's
    // uninitialised pixels.
    QLinearGradient gradient(0, 0, 0, 600);
    gradient.setColorAt(0, QColor(0x6B, 0x2E, 0x12));
    gradient.setColorAt(1, QColor(0xE8, 0x9A, 0x3C));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF4, 0xEE, 0xE2));
    painter.setPen(Qt::NoPen);
    // The radii are 190 and 120, so the plate spans x 110 to 490 and y 310 to 550. The next
    // ellipse, 130 by 75 and 10 pixels higher, lies wholly inside it.
    painter.drawEllipse(QPointF(300, 430), 190, 120);
    painter.setBrush(QColor(0xC4, 0x3A, 0x1E));
    painter.drawEllipse(QPointF(300, 420), 130, 75);
    return image;
}

// A dish photo on a white table: its bottom-left corner is white.
QImage dishPicture(const QColor &food)
{
    QImage image(400, 300, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is filled first. The plate below covers x 50 to
    // 350 and y 40 to 260, which leaves the corners white.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE6, 0xE6, 0xE6));
    painter.drawEllipse(QPointF(200, 150), 150, 110);
    painter.setBrush(food);
    painter.drawEllipse(QPointF(200, 150), 100, 70);
    return image;
}

// Whether every network picture on the page has arrived or failed.
bool picturesSettled(QmlScene &scene)
{
    // Only a picture still loading holds the wait back. A failed one counts as settled, as does an
    // item without a status, since an invalid QVariant reads as 0; a page with no pictures is
    // settled at once.
    for (QQuickItem *item : scene.findAll(QStringLiteral("promoImage")) + scene.findAll(QStringLiteral("dishImage"))) {
        const QVariant status = item->property("status");
        // Image.Loading is 2; DishImage.Loading is 1.
        const bool loading = item->objectName() == QLatin1String("promoImage") ? status.toInt() == 2 : status.toInt() == 1;
        if (loading) {
            return false;
        }
    }
    return true;
}

} // namespace

// Pictures of the order screen, the payment dialog and the retry alert in every preset and
// theme, at the two design sizes, written to the build tree's screenshots folder for review.
class TestScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlScene::prepareEnvironment(); }

    void orderAndPayment_data() { addPresetThemeSizeRows(); }

    // One scene goes through order, half-and-half line, payment, paid and alert, each by
    // publishing a changed context. The first and the payment pictures are kept to prove that
    // later states look different.
    void orderAndPayment()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QSize, size);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        QmlScene scene(size);
        // The two-argument arg() fills %1 and %2 together, then width and height take %3 and %4.
        // The suffix added at each step keeps the files of one row apart.
        const QString base = QStringLiteral("%1-%2-%3x%4").arg(preset, theme).arg(size.width()).arg(size.height());

        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(2500);
        const QImage order = scene.grab();
        // The grab must match the design size pixel for pixel, so a scaled window fails here.
        QCOMPARE(order.size(), size);
        QVERIFY(sampledColours(order) > 3);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-order")).isEmpty());

        // A short order, so that the half-and-half line with its two halves is in view.
        AppContext halves = context;
        // Relies on the fixture keeping the half-and-half line at index 1, so the fixture needs at
        // least two items.
        halves.order->orderItems = {context.order->orderItems.at(1)};
        di::get<ServiceAppContext>()->setContext(halves);
        scene.animate(2500);
        // The pizza's line and its two halves.
        QCOMPARE(scene.findVisible(QStringLiteral("productRow")).size(), 3);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-half-and-half")).isEmpty());

        // Paying: the payment dialog over the order, busy.
        context.currentIikoScreen = QStringLiteral("OrderPayScreen");
        // The order is not closed yet while the screen is already the payment one, and that pair
        // gives the busy state.
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(300);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("dialogPayment"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("paymentBusy"))));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("paymentDone"))));
        const QImage payment = scene.grab();
        // An item can be shown and still paint nothing; comparing pictures catches that.
        QVERIFY(payment != order);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-payment")).isEmpty());

        // Paid: the same dialog with its done mark.
        context.order->status = QStringLiteral("Closed");
        // Only the status has changed. The screen name is still the payment screen, so the dialog
        // stays open and swaps its busy mark for the done mark.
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
        // Both the status and the screen name are back to an open order being edited, which closes
        // the payment dialog before the alert is shown.
        di::get<ServiceAppContext>()->setContext(context);
        AlertRequest retry = WidgetAlert::errorRetry(QStringLiteral("HttpError 503"), {});
        retry.isCancelable = false;
        // The task runs until the alert closes, so it is kept here and awaited at the end of the
        // test.
        auto shown = WidgetAlert::show(viewServices().dialogs(), retry);
        scene.animate(300);
        // A closed dialog may be gone from the scene or merely hidden, and either is accepted; the
        // null test must come first.
        QVERIFY(!scene.find(QStringLiteral("dialogPayment")) || !QmlScene::isShown(scene.find(QStringLiteral("dialogPayment"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("alertTitle"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("alertCountdown"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("alertPrimaryButton"))));
        QVERIFY(scene.grab() != order);
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-alert")).isEmpty());
        // Nobody presses the alert's button, so clearing the stack closes it. Waiting for the task
        // afterwards lets it finish while the scene and services still exist.
        di::get<ToolsNavigator>()->clearBackStack();
        waitTask(std::move(shown));
    }

    // The idle carousel, the anonymous loyalty card and the client card (with its picture from
    // the network), the images served by a local image server through the image cache.
    void greetingViews_data() { addPresetThemeSizeRows(); }

    // One scene shows the idle, anonymous and client views in turn, each from a context of its own
    // rather than from changes to the previous one.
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
        // The cache is kept in the environment's data directory and must be the default before the
        // scene starts asking for pictures.
        BaseCacheManager::setDefault(std::make_shared<BaseCacheManager>(env.dataDir() + QStringLiteral("/cache/images")));
        const QString base = QStringLiteral("%1-%2-%3x%4").arg(preset, theme).arg(size.width()).arg(size.height());
        {
            // The enclosing block destroys the scene before the default cache is cleared below it.
            QmlScene scene(size);

            // With no open order, the promo images fill the idle carousel.
            AppContext idle = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":false})")));
            idle.greetingPromoImages = {images.imageUrl(QStringLiteral("first")), images.imageUrl(QStringLiteral("second")),
                                        images.imageUrl(QStringLiteral("third"))};
            di::get<ServiceAppContext>()->setContext(idle);
            QVERIFY(waitForImages(scene, QStringLiteral("idleImage")));
            QVERIFY(sampledColours(scene.grab()) > 3);
            QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-idle")).isEmpty());

            AppContext anonymous = contextFixture(QStringLiteral("order_open.json"));
            // Without a client the loyalty card falls back to its anonymous form, which shows the
            // three texts set below.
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
            // Animating does not guarantee that the client's picture has been served, so the test
            // polls for it. The item may not exist yet, hence the null check before its property
            // is read.
            QVERIFY(QTest::qWaitFor([&] {
                scene.settle();
                auto *picture = scene.find(QStringLiteral("widgetProfileImage"));
                return picture && picture->property("imageShown").toBool();
            }, 15000));
            QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-client")).isEmpty());
        }
        BaseCacheManager::setDefault(nullptr);
    }

    // The promotion bar beside the order: a page of four dishes, a page of two, a promotion
    // with a network banner and one drawn with the preset's stub.
    void promotions_data() { orderAndPayment_data(); }

    // Six recommendations and two promotions make four pages. The first is taken right after the
    // scene settles, the other three by moving the clock.
    void promotions()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QSize, size);
        TestEnvironment env;
        registerViewServices();
        BaseCacheManager::setDefault(di::get<BaseCacheManager>());
        applyShippedDesign(preset, theme);
        FakeImageHost images;
        // Pictures are registered by name, so each URL returns its own drawing.
        images.addImage(QStringLiteral("banner"), bannerPicture());
        const QList<QColor> foods{QColor(0xD9, 0x8C, 0x2B), QColor(0x7A, 0x9E, 0x3B), QColor(0xB0, 0x3A, 0x2E),
                                  QColor(0x8C, 0x5A, 0x3C), QColor(0xE0, 0xB8, 0x4C), QColor(0x4C, 0x7A, 0x9E)};
        for (int i = 0; i < foods.size(); ++i) {
            images.addImage(QStringLiteral("dish%1").arg(i), dishPicture(foods[i]));
        }

        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        // The three lists are parallel and read by the same index, so they must stay equally long.
        // Index 4, for example, is the green tea with price 250, weight 600 and the "dish4"
        // picture.
        const QStringList names{u"Плов чайханский"_qs, u"Лагман с говядиной и овощами по-домашнему"_qs,
                                u"Самса"_qs, u"Сет «Большая компания» от 1 200 ₽"_qs, u"Чай зелёный"_qs,
                                u"Чизкейк"_qs};
        const QList<int> prices{450, 520, 120, 1490, 250, 380};
        const QList<int> weights{300, 400, 0, 1200, 600, 150};
        for (int i = 0; i < names.size(); ++i) {
            Recommendation dish;
            dish.name = names[i];
            // Index 2 gets no picture URL and has weight 0, so the page also shows a dish lacking
            // both.
            dish.imageUrl = i == 2 ? QString() : images.imageUrl(QStringLiteral("dish%1").arg(i));
            dish.price = Decimal::parse(QString::number(prices[i]));
            dish.weight = Decimal::parse(QString::number(weights[i]));
            // Index 4 is the drink, the one measured in millilitres.
            dish.weightType = i == 4 ? u"мл"_qs : u"г"_qs;
            context.order->loyalty.recommendations.append(dish);
        }
        Promotion banner;
        banner.name = u"Скидка @GENERAL@20%@GENERAL@ на плов"_qs;
        banner.tags = QStringList{u"Акция"_qs, u"До 31.12"_qs};
        banner.imageUrl = images.imageUrl(QStringLiteral("banner"));
        // No imageUrl is set, which is what leaves this promotion to the stub.
        Promotion stub;
        stub.name = u"!code!ПИЦЦА2!code! Вторая пицца в подарок"_qs;
        context.order->loyalty.promotions = {banner, stub};

        QmlScene scene(size);
        di::get<ServiceAppContext>()->setContext(context);
        scene.animate(2500);
        // The pictures arrive through the event loop, so this waits in real time; the short
        // animation after it lets them be painted before the screenshot.
        QTRY_VERIFY_WITH_TIMEOUT(picturesSettled(scene), 5000);
        scene.animate(100);
        QVERIFY(scene.find(QStringLiteral("widgetPromoBar")));
        const QString base = QStringLiteral("%1-%2-%3x%4").arg(preset, theme).arg(size.width()).arg(size.height());
        QVERIFY(!scene.writeScreenshot(kDirectory, base + QStringLiteral("-promo-dishes")).isEmpty());

        // The suffixes must follow the bar's page order, since the loop checks only that a file
        // was written and not which page it shows.
        const QStringList pages{QStringLiteral("-promo-two-dishes"), QStringLiteral("-promo-banner"),
                                QStringLiteral("-promo-stub")};
        for (const QString &page : pages) {
            // Each pass moves the environment's clock six seconds to bring up the next page, then
            // animates the scene through the change. Three passes cover the pages after the first.
            env.clock().advance(std::chrono::seconds(6));
            scene.animate(700);
            QTRY_VERIFY_WITH_TIMEOUT(picturesSettled(scene), 5000);
            scene.animate(100);
            QVERIFY(!scene.writeScreenshot(kDirectory, base + page).isEmpty());
        }
        BaseCacheManager::setDefault(nullptr);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file;
// without it the class's meta-object would be missing at link time.
GS_TEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
