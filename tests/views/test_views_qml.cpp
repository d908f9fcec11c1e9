/*
 * Drives the application's real QML scene offscreen with Qt Test and checks what it shows. Each
 * test makes a fresh TestEnvironment, registers the view services and only then opens a QmlScene,
 * because the scene's items read those services. Contexts, dialogs, mouse taps and keys go in;
 * items are then found by objectName and their properties, their boxes in scene coordinates or the
 * pixels of a grabbed frame are compared. Two clocks are moved by hand: scene.animate runs
 * animations, while env.clock().advance runs out timers such as countdowns and the carousel's
 * wait. Where pictures are loaded over the network, the image host and the disk cache are created
 * before the scene and so outlive it.
 */
#include "core/app.h"
#include "core/context_frame_log.h"
#include "core/dialogs/widget_alert.h"
#include "core/tools/tools_color.h"
#include "views/singletons/dialog_styles.h"
#include "views/home/greeting_card_styles.h"
#include "views/recommendation/dish_image_item.h"
#include "views/service/screen_logs_state.h"
#include "views/singletons/widget_styles.h"
#include "fake_image_host.h"
#include "qml_scene.h"
#include "support/images/base_cache_manager.h"
#include "support/tools/tools_flushbar.h"
#include "view_world.h"
#include "test_main.h"

#include <QQuickWindow>
#include <QStyleHints>
#include <QtTest>

#include <ZXing/ReadBarcode.h>

namespace {

QString text(const QQuickItem *item)
{
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

// Keeps the order and the length of the input, so one QCOMPARE checks the texts, their order and
// their count together.
QStringList texts(const QList<QQuickItem *> &items)
{
    QStringList list;
    for (const QQuickItem *item : items) {
        list.append(text(item));
    }
    return list;
}

// Texts of the children named `name` of each item.
QStringList childTexts(const QList<QQuickItem *> &items, const QString &name)
{
    QStringList list;
    for (const QQuickItem *item : items) {
        list.append(text(item->findChild<QQuickItem *>(name)));
    }
    return list;
}

// A page of QML that holds `item` on an 800 × 800 square in `colour`, which fills the windows
// of these tests.
QByteArray pageWith(const QString &item, const QString &colour = QStringLiteral("white"))
{
    // Both values go into one arg call, which fills the two places in a single pass. Chained calls
    // would rescan the text put in first, so a percent sign followed by a digit in it could be
    // taken for a place marker.
    return QStringLiteral("import QtQuick\n"
                          "import GuestScreen\n"
                          "Rectangle {\n"
                          "    width: 800; height: 800; color: '%1'\n"
                          "    %2\n"
                          "}\n")
        .arg(colour, item)
        .toUtf8();
}

// Works on its own copy, so one fixture can serve several states in a row. The context must hold
// an order: it is dereferenced without a check.
AppContext withScreen(AppContext context, const QString &screen, const QString &status)
{
    context.currentIikoScreen = screen;
    context.order->status = status;
    return context;
}

} // namespace

// The real application view offscreen: contexts in, items and texts out.
// The disk cache of network pictures in the test's data folder, for as long as it lives.
struct TestImageCache {
    // Installs the cache as the default one, below the given data folder. Create it after the
    // TestEnvironment that owns the folder and before the scene whose pictures use it.
    explicit TestImageCache(const QString &dataDir)
    {
        BaseCacheManager::setDefault(std::make_shared<BaseCacheManager>(dataDir + QStringLiteral("/cache/images")));
    }
    // Takes the default away again, so a later test does not inherit a cache that points into this
    // test's folder.
    ~TestImageCache() { BaseCacheManager::setDefault(nullptr); }
    // Copying is ruled out because the destructor of either copy would clear the default while the
    // other one still counts on it.
    TestImageCache(const TestImageCache &) = delete;
    TestImageCache &operator=(const TestImageCache &) = delete;
};

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// supplies the rows for the slot of the same name, and init runs again before each of those rows.
class TestViewsQml : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, ahead of any scene.
    void initTestCase() { QmlScene::prepareEnvironment(); }
    // A binding loop leaves a layout to whichever evaluation came last.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected"))); }

    // Follows one scene from its start without a context to a full order. The lists are compared
    // whole, so a missing, extra or misplaced row fails as surely as a wrong text.
    void contextShowsTheOrder()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        QVERIFY(scene.find(QStringLiteral("screenHome")));
        // Before any context: the two panels with an empty order.
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("homePanels"))));
        QCOMPARE(text(scene.find(QStringLiteral("orderTitle"))), QStringLiteral("ЗАКАЗ"));
        QVERIFY(scene.findVisible(QStringLiteral("productRow")).isEmpty());

        // Storing a context only sets the change going; settle lets the scene take it in. Items
        // read before that may still show the former state.
        storeContext(contextFixture(QStringLiteral("order_open.json")));
        scene.settle();
        QCOMPARE(text(scene.find(QStringLiteral("orderTitle"))), QStringLiteral("ЗАКАЗ 147"));
        const auto products = scene.findVisible(QStringLiteral("productRow"));
        QCOMPARE(childTexts(products, QStringLiteral("name")),
                 QStringList({"ПЛОВ ЧАЙХАНСКИЙ", "ПИЦЦА «ПОЛОВИНКИ»: МАРГАРИТА", "ПИЦЦА «ПОЛОВИНКИ»: МАРГАРИТА",
                              "ПИЦЦА «ПОЛОВИНКИ»: ПЕППЕРОНИ", "ЧАЙ ЗЕЛЁНЫЙ С ЖАСМИНОМ, 600 МЛ",
                              "БАНКЕТНЫЙ СЕТ «БОЛЬШАЯ КОМПАНИЯ»", "ЛЕПЁШКА ТАНДЫРНАЯ"}));
        // One entry for each product row, in the order of the names above. Blanks hold the place
        // of rows without a quantity, so the two halves of the pizza must be the third and fourth
        // rows at 0.50 each.
        QCOMPARE(childTexts(products, QStringLiteral("quantity")), QStringList({"2", "", "0.50", "0.50", "", "", "3"}));
        const auto modifiers = scene.findVisible(QStringLiteral("modifierRow"));
        QCOMPARE(childTexts(modifiers, QStringLiteral("name")),
                 QStringList({"ДВОЙНАЯ ПОРЦИЯ МЯСА", "БЕЗ ЛУКА", "СЫРНЫЙ БОРТИК", "ОСТРЫЙ СОУС", "САХАР"}));
        // A title heads a group of modifiers, not each one: five modifiers stand under four
        // titles, because the first product's two share one.
        QCOMPARE(texts(scene.findVisible(QStringLiteral("modifiersTitle"))).size(), 4);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("loyaltyTiles"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("bonusTile"))));
        // The thousands are set apart by a no-break space (U+00A0), so an ordinary blank in the
        // expected text would not match.
        QCOMPARE(text(scene.find(QStringLiteral("costAmount"))), QStringLiteral("127\u00A0095.50"));
        QCOMPARE(text(scene.find(QStringLiteral("pointsAmount"))), QStringLiteral("120.50"));

        // The counters roll from 0 over 2 seconds.
        scene.animate(1000);
        // Half-way through the roll the exact figure depends on the easing, so the check asks only
        // that it is neither the start nor the final value.
        const QString midway = text(scene.find(QStringLiteral("totalAmount")));
        QVERIFY2(midway != QStringLiteral("0 \u20BD") && midway != QStringLiteral("126\u00A0825 \u20BD"), qPrintable(midway));
        // Together with the first step this makes 2100 ms, a little past the 2 seconds of the
        // roll, so the last frame is surely reached.
        scene.animate(1100);
        // The amounts agree with one another: 127 095.50 less 120.50 points and the discount of
        // 150 leaves 126 825.
        QCOMPARE(text(scene.find(QStringLiteral("totalAmount"))), QStringLiteral("126\u00A0825 \u20BD"));
        QCOMPARE(text(scene.find(QStringLiteral("discountAmount"))), QStringLiteral("\u2014150"));
        // The number is looked up inside the bonus tile, since the promotions tile has a child of
        // the same name and a search of the whole scene could find that one.
        QCOMPARE(text(scene.find(QStringLiteral("bonusTile"))->findChild<QQuickItem *>(QStringLiteral("tileNumber"))),
                 QStringLiteral("+ 98"));
    }

    // A tile's title (top left) and number (bottom right) never touch, in any preset or size.
    void tileTextsNeverTouch_data()
    {
        // Three presets, four sizes and two point counts make 24 rows. A two-digit count and a
        // six-digit one try the number both short and wide.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("points");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(800, 600), QSize(768, 768)}) {
                for (const qint64 points : {qint64(98), qint64(123456)}) {
                    QTest::addRow("%s-%dx%d-%lld", preset, size.width(), size.height(), points)
                        << QString::fromLatin1(preset) << size << points;
                }
            }
        }
    }

    // Shows the order with the row's points, lets the counters finish and then measures each
    // tile's title and number as boxes in the scene.
    void tileTextsNeverTouch()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        QFETCH(qint64, points);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        context.order->loyalty.orderPointsEarned = points;
        storeContext(context);
        // Runs past the 2 seconds of the rolling counters, so that the final number is measured
        // and not a narrower one on the way.
        scene.animate(2500);
        for (const char *tileName : {"promotionsTile", "bonusTile"}) {
            QQuickItem *tile = scene.find(QString::fromLatin1(tileName));
            QVERIFY(QmlScene::isShown(tile));
            auto *title = tile->findChild<QQuickItem *>(QStringLiteral("tileTitle"));
            auto *number = tile->findChild<QQuickItem *>(QStringLiteral("tileNumber"));
            // Both must be there before their boxes are taken, as the lines below dereference
            // them.
            QVERIFY(title && number);
            // Scene coordinates take in the position and scale of every parent, so boxes of items
            // with different parents can be compared.
            const QRectF titleBox = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
            const QRectF numberBox = number->mapRectToScene(QRectF(0, 0, number->width(), number->height()));
            const QRectF tileBox = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
            // Only the vertical gap is tested, and strictly: a title that ends at 50 with a number
            // that starts at 50 fails.
            QVERIFY2(titleBox.bottom() < numberBox.top(),
                     qPrintable(QStringLiteral("%1: title ends at %2, number starts at %3")
                                    .arg(QString::fromLatin1(tileName)).arg(titleBox.bottom()).arg(numberBox.top())));
            // The gap alone would also be met by a number pushed out through the bottom of the
            // tile, so the number must lie within the tile as well.
            QVERIFY2(tileBox.contains(numberBox), tileName);
        }
    }

    // The client card's dividers are drawn their whole width (whole pixels, at least one) at
    // any place the layout puts them: a line between two pixel centres used to vanish.
    void clientCardDividersShowTheirWidth_data()
    {
        // Three presets, seven sizes and both kinds of card make 42 rows.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("message");
        // Window widths that put the lines at many fractions of a pixel.
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(1920, 1080), QSize(1366, 768), QSize(1280, 1024),
                                     QSize(1600, 900), QSize(1910, 1080), QSize(1930, 1080)}) {
                for (const bool message : {false, true}) {
                    QTest::addRow("%s-%dx%d-%s", preset, size.width(), size.height(), message ? "message" : "order")
                        << QString::fromLatin1(preset) << size << message;
                }
            }
        }
    }

    // Brings the card into the wanted state from the opposite one, grabs a frame and counts along
    // a line across each divider how many pixels differ from the card. Counting pixels catches a
    // divider that has the right geometry but is not drawn.
    void clientCardDividersShowTheirWidth()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        QFETCH(bool, message);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        // The greeting message decides which card is shown: with a text the message card with its
        // second divider, with none the order card.
        context.order->loyalty.clientGreetingMessage = message ? QStringLiteral("Рады видеть вас снова!") : QString();
        Promotion promotion;
        promotion.name = QStringLiteral("Акция");
        context.order->loyalty.promotions.append(promotion);
        // From the other card first, as the POS goes from one state to the next.
        AppContext before = context;
        // The copy was made after the promotion was added, so the two contexts differ in the
        // message alone and the first change of state is purely from one card to the other.
        before.order->loyalty.clientGreetingMessage = message ? QString() : QStringLiteral("Рады видеть вас снова!");
        storeContext(before);
        scene.animate(2500);
        storeContext(context);
        scene.animate(2500);
        const QImage picture = scene.grab();
        // The width in whole pixels that must appear on the screen: a design size of 1.4 gives 1,
        // 1.5 gives 2, and 0.3, which rounds to 0, is raised to 1.
        const int expected = std::max(1, int(std::lround(di::get<ServiceQuorelDesign>()->dividerSize())));
        // The message card has a second divider to check; in the other state only the first one is
        // looked up.
        const QStringList names = message ? QStringList{"clientDivider", "clientMessageDivider"} : QStringList{"clientDivider"};
        for (const QString &name : names) {
            QQuickItem *divider = scene.find(name);
            QVERIFY(QmlScene::isShown(divider));
            const QRectF box = divider->mapRectToScene(QRectF(0, 0, divider->width(), divider->height()));
            // The orientation sets the axis that is scanned: x for a vertical divider, y for a
            // horizontal one.
            const bool vertical = divider->property("vertical").toBool();
            // Across the line through its middle, from 4 pixels before it to 4 after.
            const QPoint middle = box.center().toPoint();
            const int from = vertical ? int(box.left()) - 4 : int(box.top()) - 4;
            // The pixel 4 before the divider gives the colour of the card. This holds only while
            // nothing else is drawn in that margin, as a different pixel there would spoil the
            // whole count.
            const QRgb card = vertical ? picture.pixel(from, middle.y()) : picture.pixel(middle.x(), from);
            int drawn = 0;
            for (int i = from; i <= from + 8 + int(std::ceil(vertical ? box.width() : box.height())); ++i) {
                const QRgb pixel = vertical ? picture.pixel(i, middle.y()) : picture.pixel(middle.x(), i);
                // Any difference counts, even a faint one, so a 1-pixel line smeared over two
                // pixels gives 2 and fails just as one that has vanished gives 0.
                drawn += pixel != card ? 1 : 0;
            }
            QVERIFY2(drawn == expected, qPrintable(QStringLiteral("%1: %2 pixels drawn, %3 expected").arg(name).arg(drawn).arg(expected)));
        }
    }

    // A 7-digit total stays clear of "ИТОГО" and inside the summary, on every screen shape.
    void totalNeverReachesItsLabel_data()
    {
        // Three presets by four window shapes, two of them square, make 12 rows.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(768, 768), QSize(1920, 1080), QSize(1080, 1080)}) {
                QTest::addRow("%s-%dx%d", preset, size.width(), size.height()) << QString::fromLatin1(preset) << size;
            }
        }
    }

    // Puts a single very dear item on the order, so that the total takes much width, and then
    // compares the boxes of label, total and summary.
    void totalNeverReachesItsLabel()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        storeContext(R"({"orderOpened":true,"order":{"orderItems":[{"itemType":1,
            "primary":{"name":"Банкет","quantity":1,"price":"1234567.50","cost":"1234567.50","modifiers":[]}}]}})");
        // Lets the rolling total arrive at its last and widest text before it is measured.
        scene.animate(2500);
        QQuickItem *label = scene.find(QStringLiteral("totalLabel"));
        QQuickItem *total = scene.find(QStringLiteral("totalAmount"));
        QQuickItem *summary = scene.find(QStringLiteral("widgetOrderSummary"));
        QVERIFY(label && total && summary);
        // The fraction is cut, not rounded: 1 234 567.50 shows as 1 234 567, and rounding half up
        // would have given 568.
        QCOMPARE(text(total), QStringLiteral("1\u00A0234\u00A0567 \u20BD"));
        const QRectF labelBox = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        const QRectF totalBox = total->mapRectToScene(QRectF(0, 0, total->width(), total->height()));
        const QRectF summaryBox = summary->mapRectToScene(QRectF(0, 0, summary->width(), summary->height()));
        // The label and the total share a line, so here the horizontal gap counts, and boxes that
        // merely touch already fail.
        QVERIFY2(labelBox.right() < totalBox.left(),
                 qPrintable(QStringLiteral("the label ends at %1, the total starts at %2").arg(labelBox.right()).arg(totalBox.left())));
        // Half a pixel is allowed for fractional positions left by scaling.
        QVERIFY(totalBox.right() <= summaryBox.right() + 0.5);
    }

    // Checks that all price boxes have one width, set by the widest price, and one right edge, and
    // that the column follows when the widest price leaves the order.
    void pricesEndInOneColumn()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        storeContext(contextFixture(QStringLiteral("order_open.json")));
        scene.settle();

        const auto boxes = scene.findVisible(QStringLiteral("priceBox"));
        // Every product and modifier with a quantity: 7 products less the name-only first half,
        // and the 4 modifiers with a quantity.
        QCOMPARE(boxes.size(), 10);
        qreal widest = 0;
        // Below zero means that no box has been seen yet: the first box sets the edge and each
        // later one must match it.
        qreal right = -1;
        for (QQuickItem *box : boxes) {
            // Relies on the price being the first child of its box. Another item put before it in
            // the QML would be measured in its place.
            const QQuickItem *content = box->childItems().first();
            // The implicit width is what the price needs by itself, apart from the width that the
            // column hands out.
            widest = std::max(widest, content->implicitWidth());
            const qreal boxRight = box->mapToScene(QPointF(box->width(), 0)).x();
            if (right < 0) {
                right = boxRight;
            }
            QCOMPARE(boxRight, right);
        }
        for (QQuickItem *box : boxes) {
            // The rule of the column, with its lower limit: prices at most 50 wide would get 70,
            // while prices up to 90 wide get 90.
            QCOMPARE(box->width(), std::max(widest, 70.0));
            // The prices themselves end at the box's right edge.
            const QQuickItem *content = box->childItems().first();
            // The content's right end meets the box's right end, so a narrower price must be moved
            // right and not start at the left edge.
            QCOMPARE(content->x() + content->width(), box->width());
        }
        // The widest is the set at 124 500, wider than the 70 minimum.
        QVERIFY(widest > 70);

        // An update with narrower prices narrows the column.
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        // The index counts order items, not rows. The pizza fills three rows as one item, so index
        // 3 is the banquet set, which stands in the sixth product row and has the widest price.
        context.order->orderItems.remove(3);
        storeContext(context);
        scene.settle();
        for (QQuickItem *box : scene.findVisible(QStringLiteral("priceBox"))) {
            QVERIFY(box->width() < widest);
        }
    }

    // When lines go, the rows below move up into places that held rows of another kind: each
    // place is drawn as what it now holds.
    void rowsMovedUpAreDrawnAsWhatTheyHold()
    {
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        storeContext(context);
        scene.settle();

        // The first item takes with it its product row, a modifiers title and two modifier rows,
        // so what follows moves up by several places and lands where other kinds of rows had been.
        context.order->orderItems.removeFirst();
        storeContext(context);
        scene.settle();
        QCOMPARE(childTexts(scene.findVisible(QStringLiteral("productRow")), QStringLiteral("name")),
                 QStringList({"ПИЦЦА «ПОЛОВИНКИ»: МАРГАРИТА", "ПИЦЦА «ПОЛОВИНКИ»: МАРГАРИТА",
                              "ПИЦЦА «ПОЛОВИНКИ»: ПЕППЕРОНИ", "ЧАЙ ЗЕЛЁНЫЙ С ЖАСМИНОМ, 600 МЛ",
                              "БАНКЕТНЫЙ СЕТ «БОЛЬШАЯ КОМПАНИЯ»", "ЛЕПЁШКА ТАНДЫРНАЯ"}));
        QCOMPARE(childTexts(scene.findVisible(QStringLiteral("modifierRow")), QStringLiteral("name")),
                 QStringList({"СЫРНЫЙ БОРТИК", "ОСТРЫЙ СОУС", "САХАР"}));
        // One title fewer than the four of the full order, which is the one that belonged to the
        // removed item.
        QCOMPARE(scene.findVisible(QStringLiteral("modifiersTitle")).size(), 3);
        QCOMPARE(scene.findVisible(QStringLiteral("dividerRow")).size(), 2);
    }

    // Makes the order much longer than the list and checks that the list has gone to its end by
    // itself, without a scroll from the user.
    void scrollsToTheLastLine()
    {
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        for (int i = 0; i < 20; ++i) {
            // Each pass copies the last line, which from the second pass on is the copy just
            // added. The name is replaced, not extended, so the lines are numbered from 1 to 20.
            OrderItem line = context.order->orderItems.last();
            line.primary.name = QStringLiteral("Лепёшка %1").arg(i + 1);
            context.order->orderItems.append(line);
        }
        storeContext(context);
        scene.settle();
        scene.animate(300);
        auto *list = scene.find(QStringLiteral("orderLines"));
        // The farthest regular scroll position: 2000 of content in a list 600 high ends at 1400.
        const qreal end = list->property("contentHeight").toReal() - list->height();
        // Without this a list that is short enough to fit would pass the checks below with nothing
        // scrolled.
        QVERIFY(end > 0);
        // At the end, or just past it where the top row shows whole.
        const qreal contentY = list->property("contentY").toReal();
        QVERIFY2(contentY >= end - 0.5, qPrintable(QStringLiteral("%1 < %2").arg(contentY).arg(end)));
        // The upper bound: the list may go a little past its end, but not beyond all its content.
        QVERIFY(contentY <= list->property("contentHeight").toReal());
    }

    // Scrolled to its end, the list shows its top row whole and its last row whole: no row is cut
    // by the list's edge under the title bar, in any preset, size or two-panel state.
    void listEndShowsWholeRows_data()
    {
        // Three presets, two sizes, two POS screens and two lengths of order make 24 rows.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("extraLines");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
                for (const char *screen : {"OrderEditScreen", "OrderPayScreen"}) {
                    for (const int extra : {0, 7}) {
                        QTest::addRow("%s-%dx%d-%s-%d", preset, size.width(), size.height(), screen, extra)
                            << QString::fromLatin1(preset) << size << QString::fromLatin1(screen) << extra;
                    }
                }
            }
        }
    }

    // Takes the visible strip of the list in content coordinates and goes through the rows that
    // overlap it. A row that overlaps must lie in the strip entirely.
    void listEndShowsWholeRows()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        QFETCH(QString, screen);
        QFETCH(int, extraLines);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        for (int i = 0; i < extraLines; ++i) {
            // The order grows by one with each pass, so for an order with at least one item the
            // index equals i and the remainder never wraps. Pass 0 copies item 0, pass 1 copies
            // item 1, and once the original items are used up the earlier copies are copied. An
            // empty order would divide by zero.
            OrderItem line = context.order->orderItems.at(i % context.order->orderItems.size());
            line.primary.name = QStringLiteral("Лепёшка %1").arg(i + 1);
            context.order->orderItems.append(line);
        }
        context.currentIikoScreen = screen;
        storeContext(context);
        scene.settle();
        scene.animate(300);

        auto *list = scene.find(QStringLiteral("orderLines"));
        QVERIFY(list);
        // Row positions are relative to the list's content, and so are these two: contentY is the
        // content position shown at the list's top edge.
        const qreal top = list->property("contentY").toReal();
        const qreal bottom = top + list->height();
        // The rows are not direct children of the content item. They sit one level deeper, in its
        // first child, and this lookup follows that nesting.
        QQuickItem *lines = list->property("contentItem").value<QQuickItem *>()->childItems().first();
        int shown = 0;
        for (const QQuickItem *row : lines->childItems()) {
            // Skips rows that are hidden, have no height or lie wholly outside the strip, with
            // half a pixel of tolerance. In a strip from 100 to 500 a row from 60 to 100 is
            // skipped, while one from 60 to 101 goes on to the check and fails it as cut.
            if (!row->isVisible() || row->height() <= 0 || row->y() + row->height() <= top + 0.5 || row->y() >= bottom - 0.5) {
                continue;
            }
            ++shown;
            QVERIFY2(row->y() >= top - 0.5 && row->y() + row->height() <= bottom + 0.5,
                     qPrintable(QStringLiteral("a row from %1 to %2 in a list showing %3 to %4")
                                    .arg(row->y()).arg(row->y() + row->height()).arg(top).arg(bottom)));
        }
        // Guards against an empty pass: if the filter let no row through, the loop would have
        // proved nothing.
        QVERIFY(shown > 0);
    }

    // Costs and prices with more than two decimals show two, as the total does; quantities and
    // weights keep every digit.
    void moneyShowsTwoDecimals()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        // Every amount here has three decimals, given as strings so that they reach the program
        // with exactly the digits written.
        storeContext(R"({"orderOpened":true,"order":{"number":"5","orderItems":[{"itemType":1,
            "primary":{"name":"Сыр","quantity":"0.125","price":"98.76","cost":"12.345","modifiers":[
                {"name":"Мёд","quantity":1,"price":"0.125","cost":"0.125"}]}}],
            "loyalty":{"recommendations":[{"name":"Чай","price":"99.999","weight":"0.125","weightType":"кг"}]}}})");
        scene.animate(300);
        // The half goes up: 12.345 shows as 12.35, and below it the modifier's 0.125 shows as
        // 0.13.
        QCOMPARE(childTexts(scene.findVisible(QStringLiteral("productRow")), QStringLiteral("price")), QStringList{"12.35"});
        QCOMPARE(childTexts(scene.findVisible(QStringLiteral("productRow")), QStringLiteral("quantity")), QStringList{"0.125"});
        QCOMPARE(childTexts(scene.findVisible(QStringLiteral("modifierRow")), QStringLiteral("price")), QStringList{"+ 0.13"});
        // The sum is taken before rounding: 12.345 + 0.125 = 12.470. Adding the rounded figures,
        // 12.35 + 0.13, would give 12.48.
        QCOMPARE(text(scene.find(QStringLiteral("costAmount"))), QStringLiteral("12.47"));
        QCOMPARE(text(scene.findVisible(QStringLiteral("dishPrice")).value(0)), QStringLiteral("100"));
        QCOMPARE(text(scene.findVisible(QStringLiteral("dishWeight")).value(0)), QStringLiteral("0.125 кг"));
    }

    // Walks the payment overlay through its states with one scene: absent while the order is
    // edited, waiting on the pay screen, paid once the order is closed, and absent again.
    void paymentFollowsThePos()
    {
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        // Stays unchanged throughout, because withScreen alters a copy. The last step depends on
        // that when it stores this same context to return to editing.
        const AppContext open = contextFixture(QStringLiteral("order_open.json"));
        storeContext(open);
        scene.settle();
        // The overlay must not exist at all here; being merely hidden would not be enough.
        QVERIFY(!scene.find(QStringLiteral("dialogPayment")));

        storeContext(withScreen(open, QStringLiteral("OrderPayScreen"), QStringLiteral("New")));
        scene.settle();
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("dialogPayment"))));
        QCOMPARE(text(scene.find(QStringLiteral("paymentTitle"))), QStringLiteral("ОПЛАТА ЗАКАЗА"));
        QCOMPARE(text(scene.find(QStringLiteral("paymentMessage"))), QStringLiteral("Пожалуйста, оплатите заказ"));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("paymentBusy"))));
        // The line with the points belongs to the paid state, although the client's points are
        // already in the context at this time.
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("paymentBonus"))));

        // Closed: the success texts, the client's points, the done mark; on any POS screen.
        storeContext(withScreen(open, QStringLiteral("OrderEditScreen"), QStringLiteral("Closed")));
        scene.settle();
        QCOMPARE(text(scene.find(QStringLiteral("paymentTitle"))), QStringLiteral("ЗАКАЗ ОПЛАЧЕН"));
        QCOMPARE(text(scene.find(QStringLiteral("paymentMessage"))), QStringLiteral("Алия, вам начислено"));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("paymentBonus"))));
        QCOMPARE(text(scene.find(QStringLiteral("paymentBonusPoints"))), QStringLiteral("+98"));
        // The leading blank is part of the word's own text, as the number and the word are two
        // items set side by side.
        QCOMPARE(text(scene.find(QStringLiteral("paymentBonusWord"))), QStringLiteral(" баллов"));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("paymentDone"))));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("paymentBusy"))));

        // No points earned: no points line, and so not the client-name message that leads into
        // it, but the plain thanks.
        AppContext noPoints = withScreen(open, QStringLiteral("OrderEditScreen"), QStringLiteral("Closed"));
        // Only the points differ from the paid state above, so the change of message below comes
        // from them alone.
        noPoints.order->loyalty.orderPointsEarned = 0;
        storeContext(noPoints);
        scene.settle();
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("paymentBonus"))));
        QCOMPARE(text(scene.find(QStringLiteral("paymentMessage"))), QStringLiteral("Спасибо за заказ!"));

        // Back to editing an open order: the overlay goes.
        storeContext(open);
        scene.settle();
        // The same strong condition as at the start: the overlay is removed, not just made
        // invisible.
        QVERIFY(!scene.find(QStringLiteral("dialogPayment")));
    }

    // The points earned stand out from the paid dialog's box in every look: where "general" is
    // the box's own shade (modern dark: 490606 on 202020) another key of the palette is taken.
    void paidPointsCanBeSeen_data()
    {
        addEveryLookRows();
    }

    // Reads the colours that the scene really uses for the points and for their box, and holds
    // their contrast ratio to 3 or more.
    void paidPointsCanBeSeen()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        QmlScene scene(QSize(1024, 768));
        // A closed order on the edit screen brings up the paid state, which is where the points
        // line appears.
        storeContext(withScreen(contextFixture(QStringLiteral("order_open.json")), QStringLiteral("OrderEditScreen"),
                              QStringLiteral("Closed")));
        scene.settle();
        QQuickItem *points = scene.find(QStringLiteral("paymentBonusPoints"));
        QQuickItem *box = scene.find(QStringLiteral("paymentBox"));
        QVERIFY(QmlScene::isShown(points) && box);
        // This local hides the helper function of the same name for the rest of the method.
        const QColor text = points->property("color").value<QColor>();
        const QColor surface = box->property("color").value<QColor>();
        const double ratio = ToolsColor::contrast(text, surface);
        QVERIFY2(ratio >= 3, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), surface.name()).arg(ratio)));
    }

    // A text in a style with a line height is exactly its lines times that height, as the design
    // draws it: the paid dialog's title (basic: line height 1.0) and bonus points (1.1), the
    // order's lines and totals, in each preset.
    void linedTextsTakeTheirLineHeight_data()
    {
        QTest::addColumn<QString>("preset");
        for (const char *preset : {"basic", "classic", "modern"}) {
            QTest::newRow(preset) << QString::fromLatin1(preset);
        }
    }

    // Collects every item of the window and measures those texts that have a fixed line height, so
    // texts added to the screen later are covered without being named here.
    void linedTextsTakeTheirLineHeight()
    {
        QFETCH(QString, preset);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        storeContext(withScreen(contextFixture(QStringLiteral("order_open.json")), QStringLiteral("OrderEditScreen"),
                              QStringLiteral("Closed")));
        scene.settle();
        // Gives the dialog's opening animation time to run before heights are read.
        scene.animate(1000);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("dialogPayment"))));

        int checked = 0;
        QList<QQuickItem *> items{scene.window()->contentItem()};
        // Walks the tree breadth first in a list that grows while it is read, so the size is asked
        // for again on each pass. A range-based for would hold iterators that an append can
        // invalidate.
        for (qsizetype i = 0; i < items.size(); ++i) {
            items.append(items.at(i)->childItems());
        }
        for (const QQuickItem *item : items) {
            // Leaves out items that are not texts, are not shown, are empty, or give their line
            // height as a factor. For a factor the lineHeight property is no pixel size, and the
            // sum below would be meaningless.
            if (!item->inherits("QQuickText") || !QmlScene::isShown(item) || item->property("text").toString().isEmpty()
                || item->property("lineHeightMode").toInt() != 1 /* Text.FixedHeight */) {
                continue;
            }
            const qreal lineHeight = item->property("lineHeight").toReal();
            const int lines = item->property("lineCount").toInt();
            // Two lines of 20 pixels must give an item 40 high, with less than a pixel of rounding
            // allowed.
            QVERIFY2(qAbs(item->height() - lines * lineHeight) < 1.0,
                     qPrintable(QStringLiteral("%1 \"%2\": %3 px for %4 line(s) of %5 px")
                                    .arg(item->objectName(), item->property("text").toString())
                                    .arg(item->height())
                                    .arg(lines)
                                    .arg(lineHeight)));
            ++checked;
        }
        // At least one text must have passed the filter, or the loop has shown nothing.
        QVERIFY(checked > 0);
        if (preset == QStringLiteral("basic")) {
            // With a line height of 1.0 a single line is exactly as high as the font's pixel size,
            // which ties the check to the design itself and not just to the item's own lineHeight.
            const QQuickItem *title = scene.find(QStringLiteral("paymentTitle"));
            QCOMPARE(title->property("lineCount").toInt(), 1);
            QVERIFY(qAbs(title->height() - title->property("font").value<QFont>().pixelSize()) < 1.0);
        }
    }

    // The log viewer over the home screen: request lines only at first; the chip's filter off
    // shows every line; the search marks what it finds; a request line opens to its parts; the
    // whole log is saved to a file.
    void logViewerShowsTheRun()
    {
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        // The state gets its filters and log lines directly, so the view shows known text. The
        // test keeps the raw pointer to call the handlers itself and uses it only until the page
        // is popped.
        auto *state = new ScreenLogsState(
            viewServices(), {QStringLiteral("Request"), QStringLiteral("ToolsStorage"), QString()},
            {QStringLiteral("2025-03-14 09:00:01.000001 [I] [App.init] Версия приложения: 1.0.0"),
             QStringLiteral("2025-03-14 09:00:02.000001 [I] Request <= [GET http://127.0.0.1/api/terminals] code[404] "
                            "headers[{content-type: application/json}] data[{\"detail\":\"Not Found\"}]"),
             QStringLiteral("2025-03-14 09:00:03.000001 [E] [ServiceRabbit.onMessage] Failed decode payload")},
            std::nullopt);
        // The result is a task that stays open as long as the page does. It is kept and waited for
        // only after the pop.
        auto pushed = di::get<ToolsNavigator>()->push(ScreenLogsState::viewSource(), QStringLiteral("logs"), state);
        scene.animate(400);

        // Looks the rows up anew on each call, as the rows found before a change of filter or
        // search may be gone after it.
        const auto bodies = [&scene] { return texts(scene.findVisible(QStringLiteral("logsRowBody"))); };
        // The arrow's angle bracket is escaped because the row is styled text, where a bare "<"
        // would open a tag. Code, headers and data are left out of this short form.
        QCOMPARE(bodies(), QStringList{QStringLiteral("&lt;= GET http://127.0.0.1/api/terminals")});
        QCOMPARE(scene.findVisible(QStringLiteral("logsChip")).size(), 3);

        // The filter was on from the start, so this tap turns it off.
        state->onFilterTap(QStringLiteral("Request"));
        scene.settle();
        QCOMPARE(scene.findVisible(QStringLiteral("logsRowBody")).size(), 4);
        const QList<QQuickItem *> dates = scene.findVisible(QStringLiteral("logsRowDate"));
        // The newest line comes first, although the lines were handed over from the oldest to the
        // newest.
        QCOMPARE(text(dates.first()), QStringLiteral("09:00:03"));
        // The first row is the line of level E, and its date is drawn in red.
        QCOMPARE(dates.first()->property("color").value<QColor>(), QColor(Qt::red));

        state->onSearchTextChanged(QStringLiteral("ВЕРСИЯ"));
        scene.settle();
        QCOMPARE(bodies().size(), 1);
        // The search ignores case but keeps the line's own spelling: "ВЕРСИЯ" finds "Версия" and
        // marks it as it was written.
        QVERIFY2(bodies().first().contains(QStringLiteral("<b>Версия</b>")), qPrintable(bodies().first()));

        // Clears the search and turns the request filter on again before the tap, so that row 0 is
        // the request line. With all lines shown it would be the newest one, the decoding error.
        state->onSearchTextChanged(QString());
        state->onFilterTap(QStringLiteral("Request"));
        state->onItemTap(0);
        scene.settle();
        const QString details = text(scene.findVisible(QStringLiteral("logsRowDetails")).value(0));
        QVERIFY2(details.contains(QStringLiteral("404")) && details.contains(QStringLiteral("Not Found")),
                 qPrintable(details));

        const QString saved = state->onShareTap();
        QFile file(saved);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(saved));
        // The request filter hides this error line at the moment, so finding it in the file shows
        // that the whole log is saved and not just the visible rows.
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Failed decode payload")));

        // The order matters: the pushed task ends when the page is popped, so waiting for it first
        // would never finish. The animation in between lets the page leave.
        di::get<ToolsNavigator>()->pop();
        scene.animate(400);
        waitTask(std::move(pushed));
        QVERIFY(!scene.find(QStringLiteral("logsList")));
    }

    // The carousel replaces the panels when no order is open and the context has greeting images
    // to show.
    void idleCarouselTakesThePage()
    {
        TestEnvironment env;
        registerViewServices();
        // An image that loads: one that fails takes the screen out of the idle mode.
        FakeImageHost images;
        TestImageCache cache(env.dataDir());
        {
            // The block ends the scene while the cache and the image host still exist, so a
            // picture still being loaded does not lose them.
            QmlScene scene(QSize(1024, 768));
            AppContext idle = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":false})")));
            idle.greetingPromoImages = {images.imageUrl(QStringLiteral("a"))};
            storeContext(idle);
            scene.settle();
            QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("homePanels"))));
            QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("widgetIdle"))));
        }
    }

    // A turn of the carousel moves its pictures by whole pixels only, frame after frame: at a
    // fraction of a pixel the software renderer blends every picture span by span on Qt's
    // thread pool instead of copying it (three times the processor time of an idle screen).
    void idleCarouselSlidesByWholePixels()
    {
        // Steps through a whole turn of the carousel frame by frame and records every position
        // that is not a whole number.
        TestEnvironment env;
        registerViewServices();
        FakeImageHost images;
        TestImageCache cache(env.dataDir());
        {
            // An odd width, so that the eased slide passes fractions of a pixel.
            QmlScene scene(QSize(1021, 768));
            AppContext idle = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":false})")));
            idle.greetingPromoImages = {images.imageUrl(QStringLiteral("a")), images.imageUrl(QStringLiteral("b"))};
            storeContext(idle);
            // Downloads take real time, which neither of the hand-moved clocks covers, so this
            // waits up to 15 seconds and settles the scene on each try.
            QVERIFY(QTest::qWaitFor([&] {
                scene.settle();
                return !scene.picturesLoading();
            }, 15000));
            QQuickItem *pages = scene.find(QStringLiteral("idlePages"));
            QVERIFY(QmlScene::isShown(pages));
            auto *content = pages->property("contentItem").value<QQuickItem *>();
            QVERIFY(content);
            // The turn is measured against this position, so the check does not depend on where
            // the first page happens to lie.
            const qreal start = content->x();
            // Runs out the carousel's 6-second wait and so starts the turn; the frames below then
            // play it.
            env.clock().advance(std::chrono::seconds(6));
            QList<qreal> fractions;
            // 40 frames of 16 ms make 640 ms, enough for the turn to end within the loop.
            for (int frame = 0; frame < 40; ++frame) {
                scene.animate(16);
                const qreal x = content->x();
                if (x != std::floor(x)) {
                    fractions.append(x);
                }
            }
            // It moved a whole page, on whole pixels.
            QCOMPARE(content->x(), start - 1021);
            // Reports the first fractional position; value(0) gives 0 when the list is empty, as
            // the message is built in either case.
            QVERIFY2(fractions.isEmpty(), qPrintable(QString::number(fractions.value(0))));
        }
    }

    // A double tap anywhere on the two panels shows the service buttons: over the order list
    // (its rows and its empty end), a promotion bar that swipes, the payment overlay.
    void doubleTapAnywhereOnThePanels_data()
    {
        // The points fit the basic design at 1024 × 768, where the left panel is 540 wide: x = 800
        // lies over the order and x = 270 over the promotions. (512, 384) is the middle of the
        // window.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QPoint>("point");
        QTest::newRow("order rows") << "order" << "OrderEditScreen" << QPoint(800, 150);
        QTest::newRow("order list's empty end") << "short order" << "OrderEditScreen" << QPoint(800, 300);
        QTest::newRow("promotion bar of several pages") << "order" << "OrderEditScreen" << QPoint(270, 600);
        QTest::newRow("payment overlay") << "order" << "OrderPayScreen" << QPoint(800, 150);
        QTest::newRow("payment box") << "order" << "OrderPayScreen" << QPoint(512, 384);
    }

    // Double-clicks at the row's point and expects the service buttons, whichever item lies under
    // the pointer and handles input of its own.
    void doubleTapAnywhereOnThePanels()
    {
        QFETCH(QString, where);
        QFETCH(QString, screen);
        QFETCH(QPoint, point);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        AppContext context = contextFixture(QStringLiteral("order_open.json"));
        if (where == QLatin1String("short order")) {
            // With a single item left the rows end above y = 300, so the tap falls on the empty
            // part of the list.
            context.order->orderItems = {context.order->orderItems.first()};
        }
        // Two promotions give the pager more than one page, which makes it take swipes.
        for (int i = 1; i <= 2; ++i) {
            Promotion promotion;
            promotion.name = QStringLiteral("Акция %1").arg(i);
            context.order->loyalty.promotions.append(promotion);
        }
        context.currentIikoScreen = screen;
        storeContext(context);
        scene.animate(300);
        // Confirms the setup: only a pager that handles input itself could swallow the double tap.
        QVERIFY(scene.find(QStringLiteral("promoPager"))->property("interactive").toBool());
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("serviceButtons"))));
        QTest::mouseDClick(scene.window(), Qt::LeftButton, {}, point);
        scene.settle();
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("serviceButtons"))));

        // The watching handler leaves taps to what lies beneath: the debug button still takes
        // its tap (what it opens, behind the PIN, the debug screens' tests show).
        if (screen == QLatin1String("OrderEditScreen")) {
            QQuickItem *debug = scene.find(QStringLiteral("debugButton"));
            // The signal is named by string because it is not a member of QQuickItem, so a pointer
            // to it cannot be taken here.
            QSignalSpy tapped(debug, SIGNAL(tapped()));
            // Later than a double click's interval, so that the press is a tap of its own.
            QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                              debug->mapToScene(QPointF(debug->width() / 2, debug->height() / 2)).toPoint(),
                              QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
            scene.animate(400);
            QCOMPARE(tapped.count(), 1);
        }
    }

    // With the frame log on, the first frame after each new context is logged once; frames
    // without a new context are not.
    void frameLogNamesTheFrameAfterAContext()
    {
        // Counts the lines in the test's log after each frame: none before a context, one more
        // after each context, and no more from further frames.
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        ContextFrameLog log(scene.window(), di::get<ToolsEventBus>());
        const auto drawnLines = [&] { return env.log().matching(QStringLiteral("Контекст нарисован")).size(); };
        // A frame as the window shows one, up to its swap (a grab swaps nothing).
        const auto drawFrame = [&] {
            // Set by the signal handler through a reference, so it has to outlive the connection,
            // which is cut before the function returns.
            bool swapped = false;
            const auto connection = QObject::connect(scene.window(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
            // Asks for a frame even when nothing in the scene has changed; otherwise no swap might
            // come and the wait would run its full 5 seconds.
            scene.window()->update();
            const bool drawn = QTest::qWaitFor([&] { return swapped; }, 5000);
            // Without this the handler would stay connected and a later frame would write to a
            // local variable that no longer exists.
            QObject::disconnect(connection);
            return drawn;
        };
        QVERIFY(drawFrame());
        QCOMPARE(drawnLines(), 0);
        storeContext(AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":false})"))));
        QVERIFY(drawFrame());
        QCOMPARE(drawnLines(), 1);
        // Two more frames without a new context must leave the count at 1.
        QVERIFY(drawFrame());
        QVERIFY(drawFrame());
        QCOMPARE(drawnLines(), 1);
        storeContext(AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":true,"order":{"number":"5"}})"))));
        QVERIFY(drawFrame());
        QCOMPARE(drawnLines(), 2);
    }

    // Here no context has been stored: the service buttons come up on the bare home screen too,
    // and go away by themselves after 5 seconds.
    void doubleTapShowsServiceButtons()
    {
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("serviceButtons"))));
        QTest::mouseDClick(scene.window(), Qt::LeftButton, {}, QPoint(200, 400));
        scene.settle();
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("serviceButtons"))));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("settingsButton"))));
        // The buttons hide by a timer of the test's clock, so the test does not have to wait in
        // real time.
        env.clock().advance(std::chrono::seconds(5));
        scene.settle();
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("serviceButtons"))));
    }

    // Lets an error dialog with a retry button run out its countdown. At zero the dialog acts as
    // if the button had been tapped: the action runs once and the dialog closes.
    void alertCountsDownAndPressesItself()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("modern"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        int retries = 0;
        AlertRequest retry = WidgetAlert::errorRetry(QStringLiteral("HttpError 502"), [&retries] { ++retries; });
        // Must be changed before the dialog is shown, since the request is handed over there.
        retry.isCancelable = false;
        // The task ends when the dialog closes, so its result is taken only at the end.
        auto shown = WidgetAlert::show(viewServices().dialogs(), retry);
        scene.animate(300);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("widgetAlert"))));
        QCOMPARE(text(scene.find(QStringLiteral("alertTitle"))), QStringLiteral("ЧТО-ТО ПОШЛО НЕ ТАК"));
        QCOMPARE(text(scene.find(QStringLiteral("alertErrorLabel"))), QStringLiteral("Ошибка"));
        QCOMPARE(text(scene.find(QStringLiteral("alertPrimaryButton"))->findChild<QQuickItem *>(QStringLiteral("buttonLabel"))),
                 QStringLiteral("ПОВТОРИТЬ"));
        // Still at the full 10 seconds although 300 ms of animation have run: the countdown
        // follows the test's clock, not the animations.
        QCOMPARE(text(scene.find(QStringLiteral("alertCountdownText"))), QStringLiteral("0:10"));
        // Not cancelable: no close icon, and a tap beside it does nothing.
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("dialogClose"))));
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, QPoint(10, 10));
        scene.settle();
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("widgetAlert"))));

        env.clock().advance(std::chrono::seconds(1));
        scene.settle();
        QCOMPARE(text(scene.find(QStringLiteral("alertCountdownText"))), QStringLiteral("0:09"));
        // One second and then eight leave 0:01; the last second below brings the sum to 10.
        env.clock().advance(std::chrono::seconds(8));
        scene.settle();
        QCOMPARE(text(scene.find(QStringLiteral("alertCountdownText"))), QStringLiteral("0:01"));
        env.clock().advance(std::chrono::seconds(1));
        scene.settle();
        // Exactly one call, so neither the steps of the countdown nor the closing run the action a
        // second time.
        QCOMPARE(retries, 1);
        QVERIFY(!scene.find(QStringLiteral("widgetAlert")));
        // The countdown's own press is reported in the same way as a tap on the button.
        QCOMPARE(waitTask(std::move(shown)).closing, AlertClosing::ButtonPressed);
    }

    // Shows a dialog with two buttons and no countdown, and checks that a tap on the primary one
    // returns the value set for it.
    void alertButtonsByTap()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        AlertRequest request{.title = QStringLiteral("Отвязать терминал?"),
                             .message = QStringLiteral("Экран перестанет показывать заказы")};
        // This string is what the dialog's task yields when the primary button is tapped.
        request.onButtonTapResult = QStringLiteral("true");
        request.secondaryButtonText = QStringLiteral("Отмена");
        auto shown = WidgetAlert::show(viewServices().dialogs(), request);
        scene.animate(300);
        QCOMPARE(text(scene.find(QStringLiteral("alertMessage"))), QStringLiteral("Экран перестанет показывать заказы"));
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("alertSecondaryButton"))));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("alertCountdown"))));

        QQuickItem *primary = scene.find(QStringLiteral("alertPrimaryButton"));
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, primary->mapToScene(QPointF(10, 10)).toPoint());
        scene.settle();
        // A dialog that closed without a value would give an empty string here and fail the
        // comparison.
        QCOMPARE(waitTask(std::move(shown)).value.value_or(QString()), QStringLiteral("true"));
        QVERIFY(!scene.find(QStringLiteral("widgetAlert")));
    }

    // Covers the ways to dismiss a dialog, a tap beside the box and the back action, together with
    // the cases in which they must do nothing.
    void cancelableDialogClosesBesideTheBox()
    {
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        // Only the title is set, so this also shows that a dialog can be dismissed unless the
        // request says otherwise.
        auto shown = di::get<AlertPresenter>()->showAlertAndWait(AlertRequest{.title = QStringLiteral("Готово")});
        scene.animate(300);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("dialogClose"))));
        // A tap on the box keeps it.
        QQuickItem *box = scene.find(QStringLiteral("dialogBox"));
        // Aims at the middle of the box, 5 below its top edge, so the tap lands on the box itself
        // near its border.
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, box->mapToScene(QPointF(box->width() / 2, 5)).toPoint());
        scene.settle();
        QVERIFY(scene.find(QStringLiteral("widgetAlert")));
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, QPoint(10, 10));
        scene.settle();
        QVERIFY(!scene.find(QStringLiteral("widgetAlert")));
        QCOMPARE(waitTask(std::move(shown)), AlertClosing::Dismissed);

        // The back action closes a cancelable dialog without a value, and leaves the others.
        AlertRequest fixed{.title = QStringLiteral("Нельзя закрыть")};
        fixed.isCancelable = false;
        auto staying = di::get<AlertPresenter>()->showAlertAndWait(fixed);
        scene.animate(300);
        // Escape stands for the back action, and this dialog must stay open because it is not
        // cancelable.
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        scene.settle();
        QVERIFY(scene.find(QStringLiteral("widgetAlert")));
        // Nothing else in the test closes the fixed dialog. Its task ends only once the dialog is
        // gone, so this has to come before the wait below.
        di::get<ToolsNavigator>()->clearBackStack();
        waitTask(std::move(staying));
        auto leaving = di::get<AlertPresenter>()->showAlertAndWait(AlertRequest{.title = QStringLiteral("Можно")});
        scene.animate(300);
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        scene.settle();
        QVERIFY(!scene.find(QStringLiteral("widgetAlert")));
        QCOMPARE(waitTask(std::move(leaving)), AlertClosing::Dismissed);
    }

    // Shows and hides the progress overlay twice: first by its key, then through the back action,
    // which also tells the caller that the request was cancelled.
    void progressOverlay()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("classic"));
        // The dialog's builder is set before the scene opens and the first progress is shown.
        di::get<ToolsProgressIndicator>()->setBuilder(App::buildProgressDialog());
        QmlScene scene(QSize(1024, 768));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("progressOverlay"))));

        // The key stands for this one request and is needed to end it below.
        const QString key = di::get<ProgressPresenter>()->show(true, {});
        scene.animate(600);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("progressOverlay"))));
        QQuickItem *dialog = scene.find(QStringLiteral("progressDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->property("color").value<QColor>(), DialogStyles(viewServices()).progressDialogColor());
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("progressDots"))));

        // Uses findAll, which also returns hidden dots, so their state can still be read once the
        // overlay is gone. The list must be seen to hold something before the absence of turning
        // dots means anything.
        const auto rotations = [&scene] {
            QList<bool> running;
            for (QQuickItem *dots : scene.findAll(QStringLiteral("progressDots"))) {
                running.append(dots->property("turning").toBool());
            }
            return running;
        };
        QVERIFY(rotations().contains(true));

        di::get<ProgressPresenter>()->hide(key);
        // The overlay goes a short while after the request ends, so the clock is moved on before
        // the check.
        env.clock().advance(std::chrono::milliseconds(100));
        scene.settle();
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("progressOverlay"))));
        // Hidden, the dots stop turning, so the scene is not redrawn for nothing.
        QVERIFY(!rotations().isEmpty());
        QVERIFY(!rotations().contains(true));

        // The back action cancels a cancelable request.
        bool cancelled = false;
        di::get<ProgressPresenter>()->show(true, [&cancelled] { cancelled = true; });
        scene.animate(600);
        // No key is kept for this request: Escape alone has to run the callback and take the
        // overlay away.
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        QVERIFY(cancelled);
        env.clock().advance(std::chrono::milliseconds(100));
        scene.settle();
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("progressOverlay"))));
    }

    // Checks the text, colour and font of the error bar, that its font comes from the program's
    // own resources, and that the bar leaves by itself.
    void messageBar()
    {
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        di::get<ToolsFlushbar>()->showError(QStringLiteral("Не удалось подключиться к интернету"));
        scene.settle();
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("flushbar"))));
        QQuickItem *label = scene.find(QStringLiteral("flushbarText"));
        QCOMPARE(text(label), QStringLiteral("Не удалось подключиться к интернету"));
        QCOMPARE(label->property("color").value<QColor>(), QColor(Qt::white));
        const QFont font = label->property("font").value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("Roboto"));
        QCOMPARE(font.pixelSize(), 16);
        // The family is shipped with the program, not left to the system's fonts.
        QFile manifest(QStringLiteral(":/assets/FontManifest.json"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        QVERIFY(manifest.readAll().contains(R"("family":"Roboto")"));
        QVERIFY(QFile::exists(QStringLiteral(":/assets/fonts/Roboto-Regular.ttf")));
        QCOMPARE(label->property("lineHeight").toReal(), 1.5);
        // Moves past the time the bar stays up, so it must be gone without a tap.
        env.clock().advance(std::chrono::seconds(7));
        scene.settle();
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("flushbar"))));
    }

    // Without a configured placeholder the stub drawing shows in its own colours.
    void dishPlaceholderStubIsDrawn()
    {
        // Looks at pixels and not just at the item, since a placeholder could have a size and
        // still draw nothing.
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("modern"), QStringLiteral("light"));
        QmlScene scene(QSize(400, 400));
        QQuickItem *page = scene.create(pageWith(QStringLiteral("WidgetDishPlaceholder { objectName: 'placeholder'; boxWidth: 200 }")));
        QVERIFY(page);
        QQuickItem *placeholder = scene.find(QStringLiteral("placeholder"));
        // Only the width is given, so the height has to come from the item itself; at zero the
        // loop below would test no pixel.
        QVERIFY(placeholder->height() > 0);
        const QImage picture = scene.grab();
        int drawn = 0;
        // Takes every second pixel in both directions, 100 to a row. The page puts the item at its
        // top left corner, so the item's coordinates are those of the picture.
        for (int y = 0; y < int(placeholder->height()); y += 2) {
            for (int x = 0; x < 200; x += 2) {
                drawn += picture.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
            }
        }
        // More than 50 samples must differ from the white page, so a few stray pixels are not
        // enough.
        QVERIFY2(drawn > 50, qPrintable(QString::number(drawn)));
    }

    // The mask covers each corner outside its arc in its colour, and nothing else: not the
    // straight edges, not the inside of the arcs, not the middle. A radius over half the
    // shorter side is drawn as half of it.
    void cornerMaskCoversOnlyTheCorners_data()
    {
        // The third column is the radius expected on the screen: 45 on a height of 60 is more than
        // half of it and is drawn as 30.
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("drawnRadius");

        QTest::newRow("card") << QSizeF(239, 306) << 20.0 << 20.0;
        QTest::newRow("fractional radius") << QSizeF(488, 626) << 12.5 << 12.5;
        QTest::newRow("radius over half the height") << QSizeF(200, 60) << 45.0 << 30.0;
    }

    // Draws a red mask over a green page, so every tested pixel tells whether the mask covers it,
    // and probes each corner, the middle and the edges.
    void cornerMaskCoversOnlyTheCorners()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, radius);
        QFETCH(double, drawnRadius);
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(800, 800));
        // Away from the page's edge, so that there are pixels just outside the mask to look at.
        const QPoint at(30, 40);
        QQuickItem *page = scene.create(pageWith(QStringLiteral("CornerMask { x: %1; y: %2; width: %3; height: %4; radius: %5; color: '#ff0000' }")
                                                     .arg(at.x())
                                                     .arg(at.y())
                                                     .arg(size.width())
                                                     .arg(size.height())
                                                     .arg(radius),
                                                 QStringLiteral("#00ff00")));
        QVERIFY(page);
        scene.settle();
        const QImage picture = scene.grab();
        const QColor mask(0xff, 0, 0);
        const QColor under(0, 0xff, 0);
        const int w = int(size.width());
        const int h = int(size.height());
        // A point a little inside the arc, on the corner's diagonal: 0.29 r from the corner
        // is the arc itself.
        const int inside = int(std::ceil(drawnRadius * 0.4));
        // Each entry holds a corner pixel relative to the item and the diagonal step that leads
        // inward from it. The last pixel of a width w is w - 1.
        const struct {
            QPoint corner;
            QPoint inward;
        } corners[] = {{{0, 0}, {1, 1}}, {{w - 1, 0}, {-1, 1}}, {{0, h - 1}, {1, -1}}, {{w - 1, h - 1}, {-1, -1}}};
        for (const auto &corner : corners) {
            const QPoint outer = at + corner.corner;
            // The outermost pixel lies outside the arc and so belongs to the mask.
            QCOMPARE(picture.pixelColor(outer), mask);
            // For a radius of 20 this is the pixel 8 steps in on the diagonal, while the arc
            // crosses it at about 5.9, so the pixel is clear of the arc and of its smooth edge.
            QCOMPARE(picture.pixelColor(outer + corner.inward * inside), under);
            // Just outside the item the surface shows as it is.
            QCOMPARE(picture.pixelColor(outer - corner.inward), under);
        }
        QList<QPoint> uncovered{QPoint(w / 2, h / 2)};
        // Where the arcs leave a straight edge between them.
        if (2 * drawnRadius < w - 1) {
            uncovered << QPoint(w / 2, 0) << QPoint(w / 2, h - 1);
        }
        // At a height of 60 and a drawn radius of 30 this is 60 < 59, so no straight part is
        // expected at the sides, as the two arcs meet there.
        if (2 * drawnRadius < h - 1) {
            uncovered << QPoint(0, h / 2) << QPoint(w - 1, h / 2);
        }
        for (const QPoint point : uncovered) {
            QCOMPARE(picture.pixelColor(at + point), under);
        }
    }

    // A dish photo is decoded at the size it is drawn at, and decoded again only when the item
    // grows past it, shrinks to under half of it, or stops covering and fits its width.
    void dishPhotoDecodedForItsSize()
    {
        // Changes the item's size step by step and reads the size of the decoded picture, which
        // shows when a new decoding was made and when the old picture was kept.
        TestEnvironment env;
        registerViewServices();
        FakeImageHost images;
        // The source is square, so each decoded picture must be square too, whatever the shape of
        // the item.
        images.setImageSize(QSize(600, 600));
        QmlScene scene(QSize(800, 800));
        QQuickItem *page = scene.create(QStringLiteral(
            "import QtQuick\n"
            "import GuestScreen\n"
            "DishImage { objectName: 'photo'; width: 200; height: 150; url: '%1' }\n").arg(images.imageUrl("soup")).toUtf8());
        QVERIFY(page);
        auto *photo = qobject_cast<DishImageItem *>(scene.find(QStringLiteral("photo")));
        QVERIFY(photo);
        // Loading goes on in the background, so the comparison is repeated while events are
        // handled, up to Qt Test's time limit.
        QTRY_COMPARE(photo->status(), DishImageItem::Status::Ready);
        // To cover 200 × 150 a square picture needs its side to be 200; the part beyond the height
        // is not shown.
        QCOMPARE(photo->picture().size(), QSize(200, 200));

        // Now a side of 160 would do, which is less than 200 but more than half of it, so the
        // picture is kept. Hence a plain comparison after settling, with nothing to wait for.
        photo->setSize(QSizeF(160, 120));
        scene.settle();
        QCOMPARE(photo->picture().size(), QSize(200, 200));

        // The width of 300 exceeds the 200 decoded, so a larger picture is needed.
        photo->setSize(QSizeF(300, 100));
        QTRY_COMPARE(photo->picture().size(), QSize(300, 300));
        // A side of 100 is less than half of 300, so the picture is decoded again, this time
        // smaller.
        photo->setSize(QSizeF(100, 40));
        QTRY_COMPARE(photo->picture().size(), QSize(100, 100));
        // From here on the picture is fitted to the item's width: 120 wide gives 120 × 120, even
        // though the item is only 60 high.
        photo->setCovers(false);
        photo->setSize(QSizeF(120, 60));
        QTRY_COMPARE(photo->picture().size(), QSize(120, 120));
        QCOMPARE(photo->status(), DishImageItem::Status::Ready);
        // The file was downloaded once; every size after the first came from the cache.
        QCOMPARE(images.hits(images.imageUrl("soup")), 1);

        // Drawn: the picture's middle shows at the item's middle.
        scene.settle();
        const QPointF middle = photo->mapToScene(QPointF(60, 30));
        // The item's middle is (60, 30) and the picture's is (60, 60), so this holds only if the
        // picture is centred in height. An exact match of the colours also means that it is drawn
        // without scaling.
        QCOMPARE(scene.grab().pixelColor(middle.toPoint()), photo->picture().pixelColor(60, 60));
    }

    // A painted item draws again when what it shows changes and when its size changes.
    void paintedItemRedrawsOnChange()
    {
        // Compares grabbed frames of one barcode before and after a change of its content and of
        // its size.
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(400, 400));
        QQuickItem *page = scene.create(
            pageWith(QStringLiteral("BarcodeView { objectName: 'code'; width: 100; height: 100; content: 'first'; type: 'qr' }")));
        QVERIFY(page);
        scene.settle();
        QQuickItem *code = scene.find(QStringLiteral("code"));
        QVERIFY(code->property("drawn").toBool());
        // Counts the pixels darker than mid grey in a box. The bounds are inclusive because the
        // right and bottom of a QRect are its last pixels, so a box 100 wide from 0 ends at 99.
        const auto darkIn = [](const QImage &picture, const QRect &box) {
            int dark = 0;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    dark += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
                }
            }
            return dark;
        };
        const QImage first = scene.grab();
        QVERIFY(darkIn(first, QRect(0, 0, 100, 100)) > 0);
        // Nothing dark lies to the right of the item yet, so dark pixels found there after the
        // resize must come from the new drawing.
        QCOMPARE(darkIn(first, QRect(100, 0, 100, 100)), 0);

        code->setProperty("content", QStringLiteral("second, a little longer"));
        scene.settle();
        const QImage second = scene.grab();
        QVERIFY(second != first);

        code->setSize(QSizeF(200, 200));
        scene.settle();
        const QImage larger = scene.grab();
        QVERIFY(darkIn(larger, QRect(100, 0, 100, 200)) > 0);
        // Twice the side gives about four times the dark area. Asking for more than twice leaves
        // room for rounding and still fails if the old picture was kept at its former size.
        QVERIFY(darkIn(larger, QRect(0, 0, 200, 200)) > 2 * darkIn(second, QRect(0, 0, 100, 100)));
    }

    // Puts an enabled, a disabled and a busy button and a text field on a page of their own and
    // compares their colours and behaviour with the styles.
    void designedButtonsAndField()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("modern"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        // The buttons add 1, 10 and 100 to the same counter, so its sum tells which of them
        // reacted: 11 would mean that the disabled one had clicked as well.
        QQuickItem *gallery = scene.create(QByteArrayLiteral(
            "import QtQuick\n"
            "import GuestScreen\n"
            "Rectangle {\n"
            "    width: 400; height: 400\n"
            "    property int clicks: 0\n"
            "    property bool wrong: false\n"
            "    WidgetAppButton { objectName: 'ok'; width: 200; text: 'Принять'; onClicked: parent.clicks += 1 }\n"
            "    WidgetAppButton { objectName: 'off'; y: 60; width: 200; text: 'Нет'; enabled: false; onClicked: parent.clicks += 10 }\n"
            "    WidgetAppButton { objectName: 'busy'; y: 120; width: 200; text: 'Ждите'; busy: true; onClicked: parent.clicks += 100 }\n"
            "    WidgetAppField { objectName: 'field'; y: 200; width: 200; hintText: 'Код'; labelText: 'Неверный код';\n"
            "        showLabel: parent.wrong; error: parent.wrong; inputStyle: Design.textStyles.medium; hintStyle: Design.textStyles.medium }\n"
            "}\n"));
        QVERIFY(gallery);
        WidgetStyles styles(viewServices());

        QQuickItem *ok = scene.find(QStringLiteral("ok"));
        QCOMPARE(text(ok->findChild<QQuickItem *>(QStringLiteral("buttonLabel"))), QStringLiteral("ПРИНЯТЬ"));
        // The coloured surface is reached by its place, as the first child of the first child, so
        // a change in the button's nesting breaks this line and the one for the disabled button.
        QCOMPARE(ok->childItems().first()->childItems().first()->property("color").value<QColor>(), styles.buttonColor());
        const QPoint okCentre = ok->mapToScene(QPointF(100, 10)).toPoint();
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, okCentre);
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.find(QStringLiteral("off"))->mapToScene(QPointF(100, 10)).toPoint());
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.find(QStringLiteral("busy"))->mapToScene(QPointF(100, 10)).toPoint());
        // Three taps and a sum of 1: the disabled and the busy button let nothing through.
        QCOMPARE(gallery->property("clicks").toInt(), 1);
        QCOMPARE(scene.find(QStringLiteral("off"))->childItems().first()->childItems().first()->property("color").value<QColor>(),
                 styles.buttonDisabledColor());

        // The pressed button shrinks to 95 % and comes back.
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, okCentre);
        scene.animate(100);
        // (The stepped clock may stop a frame short of the end.)
        QVERIFY(qAbs(ok->property("shrink").toReal() - 0.05) < 0.005);
        // The second 100 ms bring the button back to its full size.
        scene.animate(100);
        QCOMPARE(ok->property("shrink").toReal(), 0.0);

        QQuickItem *field = scene.find(QStringLiteral("field"));
        QQuickItem *underline = field->findChild<QQuickItem *>(QStringLiteral("fieldUnderline"));
        QCOMPARE(underline->property("color").value<QColor>(), styles.dividerColor());
        // The label exists from the start but is fully transparent, so it is its opacity that is
        // compared and not its presence.
        QCOMPARE(field->findChild<QQuickItem *>(QStringLiteral("fieldLabel"))->opacity(), 0.0);
        gallery->setProperty("wrong", true);
        // Gives the fade of the label and the change of colour time to finish, so that final
        // values are compared.
        scene.animate(400);
        QCOMPARE(underline->property("color").value<QColor>(), styles.fieldErrorColor());
        QCOMPARE(field->findChild<QQuickItem *>(QStringLiteral("fieldLabel"))->opacity(), 1.0);
        QCOMPARE(field->findChild<QQuickItem *>(QStringLiteral("fieldLabel"))->property("color").value<QColor>(),
                 styles.fieldErrorColor());
    }

    // The connect dialog's field, focused and empty: no caret runs through the hint "КОД" (the
    // typed text is taller than the hint) down to the underline; once a digit is typed the
    // caret stands beside it.
    void fieldCaretLeavesTheHintClear()
    {
        // Focuses an empty field, looks for a caret that crosses the hint, then types a digit and
        // expects the hint to go and one caret to show.
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        QQuickItem *form = scene.create(QByteArrayLiteral(
            "import QtQuick\n"
            "import GuestScreen\n"
            "Rectangle {\n"
            "    width: 400; height: 300\n"
            "    WidgetAppField { objectName: 'field'; y: 100; width: 300; hintText: 'Код';\n"
            "        inputStyle: DialogStyles.alertTitleStyle; hintStyle: DialogStyles.alertMessageStyle }\n"
            "}\n"));
        QVERIFY(form);
        QQuickItem *field = scene.find(QStringLiteral("field"));
        // The focus is given by the field's own method, called by name because QQuickItem does not
        // declare it.
        QMetaObject::invokeMethod(field, "takeFocus");
        scene.settle();
        QVERIFY(field->property("focused").toBool());
        QQuickItem *hint = field->findChild<QQuickItem *>(QStringLiteral("fieldHint"));
        QVERIFY(hint && QmlScene::isShown(hint));
        const QRectF hintGlyphs = hint->mapRectToScene(hint->boundingRect());
        // Searches only the visible carets, so a caret that is hidden while the field is empty
        // does not count even if its box crosses the hint.
        const auto caretShown = [&] {
            const QList<QQuickItem *> carets = scene.findVisible(QStringLiteral("fieldCaret"));
            return std::any_of(carets.cbegin(), carets.cend(), [&](QQuickItem *caret) {
                return caret->mapRectToScene(QRectF(0, 0, caret->width(), caret->height())).intersects(hintGlyphs);
            });
        };
        QVERIFY(!caretShown());
        // The default caret is painted by the input itself: the field draws its own.
        auto *input = field->findChild<QQuickItem *>(QStringLiteral("fieldInput"));
        QVERIFY(input && input->property("cursorDelegate").value<QObject *>());

        QTest::keyClick(scene.window(), Qt::Key_4);
        scene.settle();
        QCOMPARE(field->property("text").toString(), QStringLiteral("4"));
        QVERIFY(!QmlScene::isShown(hint));
        // Exactly one caret is shown, so the field's own does not appear together with a second
        // one.
        QCOMPARE(scene.findVisible(QStringLiteral("fieldCaret")).size(), 1);
    }

    // Switches the design and then the window size while the scene is open, and reads the same
    // items again to see that they have followed.
    void designAndScaleRedrawTheScreen()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        storeContext(contextFixture(QStringLiteral("order_open.json")));
        scene.settle();
        // This pointer is used again after the change of design and the resize, so both must
        // update the item in place and not build a new one.
        auto *bar = scene.find(QStringLiteral("orderTitleBar"));
        QCOMPARE(bar->height(), 80.0);
        const qreal leftWide = scene.find(QStringLiteral("leftPanel"))->width();
        // At this size the scale is 1, so the panel has its design width of 540 out of 1024.
        QCOMPARE(leftWide, 1024.0 * 540 / 1024);

        di::get<ServiceQuorelDesign>()->setDesignConfigType(QStringLiteral("modern"));
        scene.animate(300);
        QCOMPARE(bar->property("color").value<QColor>(), di::get<ServiceQuorelDesign>()->color(QStringLiteral("general")));

        scene.resize(QSize(1080, 1080));
        // In a square window the bar grows with the height: 80 × 1080 / 768 = 112.5. The left
        // panel then takes half of the width, 540 of 1080.
        QCOMPARE(bar->height(), 80.0 * 1080 / 768);
        QCOMPARE(scene.find(QStringLiteral("leftPanel"))->width(), 540.0);
    }

    // A greeting image that fails to load leaves the carousel and its indicator at once, and
    // stays on the failed list.
    void idleCarouselDropsAFailedImage()
    {
        // Uses three images of which the middle one does not exist, and follows the count in the
        // indicator from 3 to 2.
        TestEnvironment env;
        registerViewServices();
        FakeImageHost images;
        TestImageCache cache(env.dataDir());
        {
            QmlScene scene(QSize(1024, 768));
            AppContext idle = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":false})")));
            const QString missing = images.missingUrl(QStringLiteral("b"));
            idle.greetingPromoImages = {images.imageUrl(QStringLiteral("a")), missing, images.imageUrl(QStringLiteral("c"))};
            storeContext(idle);
            scene.settle();
            QCOMPARE(scene.find(QStringLiteral("idleIndicator"))->property("count").toInt(), 3);
            // The failure arrives by way of the network, so this waits in real time until the
            // indicator has lost one entry.
            QVERIFY(QTest::qWaitFor([&] {
                scene.settle();
                return scene.find(QStringLiteral("idleIndicator"))->property("count").toInt() == 2;
            }, 15000));
            QVERIFY(env.log().contains(QStringLiteral("Failed show ") + missing));
            // Exactly one address is listed, so the two images that load are not taken for failed
            // ones.
            QCOMPARE(di::get<ServiceAppContext>()->failedImageUrls(), QStringList{missing});
            QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("widgetIdle"))));
        }
    }

    // The idle carousel waits its 6 seconds from the page change (half-way through the slide),
    // not from the slide's end: the second move starts 6 s after the first one's page change.
    void idleCarouselWaitsFromThePageChange()
    {
        // Moves the two clocks in turn, so that the moment of the second page change can be told
        // to the fraction of a second.
        TestEnvironment env;
        registerViewServices();
        FakeImageHost images;
        TestImageCache cache(env.dataDir());
        {
            QmlScene scene(QSize(1024, 768));
            AppContext idle = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":false})")));
            idle.greetingPromoImages = {images.imageUrl(QStringLiteral("a")), images.imageUrl(QStringLiteral("b")),
                                        images.imageUrl(QStringLiteral("c"))};
            storeContext(idle);
            scene.settle();
            QQuickItem *indicator = scene.find(QStringLiteral("idleIndicator"));
            QVERIFY(indicator);
            QCOMPARE(indicator->property("currentIndex").toInt(), 0);

            // Runs out the first wait. The slide that follows is played by animate, which does not
            // move this clock.
            env.clock().advance(std::chrono::seconds(6));
            // Past half-way at 6.0 s; the slide ends at 6.2 s.
            scene.animate(300);
            QCOMPARE(indicator->property("currentIndex").toInt(), 1);
            env.clock().advance(std::chrono::milliseconds(200));
            scene.animate(300);
            // 12.0 s: 6 s after the page change, the next move starts.
            env.clock().advance(std::chrono::milliseconds(5800));
            // The clock stands at 6.0 + 0.2 + 5.8 = 12.0 seconds. A wait counted from the end of
            // the slide would last until 12.2, and the indicator would still be at 1.
            scene.animate(600);
            QCOMPARE(indicator->property("currentIndex").toInt(), 2);
        }
    }

    // When every greeting image fails, the home screen leaves the empty carousel at once for
    // the two panels, without waiting for the next context.
    void idleWithEveryImageBrokenShowsThePanels()
    {
        // Both images are missing, so the carousel has nothing left to show once their failures
        // have arrived.
        TestEnvironment env;
        registerViewServices();
        FakeImageHost images;
        TestImageCache cache(env.dataDir());
        {
            QmlScene scene(QSize(1024, 768));
            AppContext idle = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":false})")));
            idle.greetingPromoImages = {images.missingUrl(QStringLiteral("a")), images.missingUrl(QStringLiteral("b"))};
            storeContext(idle);
            scene.settle();
            // The carousel does come up first, as at this point no failure is known yet.
            QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("widgetIdle"))));
            QVERIFY(QTest::qWaitFor([&] {
                scene.settle();
                return di::get<ServiceAppContext>()->failedImageUrls().size() == 2;
            }, 15000));
            // One more settle, because the failed list may be complete before the screen has
            // reacted to it.
            scene.settle();
            QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("widgetIdle"))));
            QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("homePanels"))));
            // The state is "order" although the context says that no order is open: without any
            // image left, the idle state is not used.
            QCOMPARE(scene.find(QStringLiteral("screenHome"))->property("shownState").toString(), QStringLiteral("order"));
        }
    }

    // A line break in the loyalty text starts a new line: styled text would otherwise take it
    // for a blank.
    void anonymousLoyaltyTextBreaksItsLine()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        QmlScene scene(QSize(1024, 768));
        AppContext context = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":true,"order":{"loyalty":{}}})")));
        context.order->loyalty.anonymousGreetingText = QStringLiteral("Добро пожаловать!");
        // Short enough for one line of the card: only the break makes two.
        context.order->loyalty.anonymousLoyaltyText = QStringLiteral("10%\r\n500");
        storeContext(context);
        scene.settle();
        QQuickItem *loyalty = scene.find(QStringLiteral("anonymLoyaltyText"));
        QVERIFY(QmlScene::isShown(loyalty));
        // The carriage return and line feed count as one break; taken separately they would give
        // three lines.
        QCOMPARE(loyalty->property("lineCount").toInt(), 2);
    }

    // Long anonymous texts are set smaller and wrapped again, never below a readable size, and
    // always stay inside the card; a short one keeps its design size.
    void anonymousTextsFitTheCard_data()
    {
        // Three presets, three window sizes and four text lengths make 36 rows.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("repeats");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const QSize size : {QSize(1024, 768), QSize(768, 768), QSize(1920, 1080)}) {
                for (const int repeats : {0, 1, 4, 12}) {
                    QTest::addRow("%s-%dx%d-%d", preset, size.width(), size.height(), repeats)
                        << QString::fromLatin1(preset) << size << repeats;
                }
            }
        }
    }

    // Measures both texts of the card as they are drawn. They have to stay inside the card and
    // still be large enough to read, however long the loyalty text is.
    void anonymousTextsFitTheCard()
    {
        QFETCH(QString, preset);
        QFETCH(QSize, size);
        QFETCH(int, repeats);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, QStringLiteral("light"));
        QmlScene scene(size);
        AppContext context = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":true,"order":{"loyalty":{}}})")));
        context.order->loyalty.anonymousGreetingText = QStringLiteral("Добро пожаловать!");
        // No repeat: a text that fits at its design size.
        context.order->loyalty.anonymousLoyaltyText = repeats == 0
            ? QStringLiteral("10%")
            : QStringLiteral("Скидка 10% и 500 баллов за регистрацию ").repeated(repeats).trimmed();
        // The QR code takes its share of the card, which leaves less room for the texts.
        context.order->loyalty.anonymousQrData = QStringLiteral("https://loyalty.example.ru/join");
        storeContext(context);
        scene.settle();

        QQuickItem *card = scene.find(QStringLiteral("widgetAnonym"));
        QVERIFY(QmlScene::isShown(card));
        const QRectF cardBox = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        // The scale is the smaller of the two ratios to 1024 × 768: for 1920 × 1080 these are
        // 1.875 and 1.406, so 1.406 is used.
        const double fontFactor = std::min(size.width() / 1024.0, size.height() / 768.0);
        // The smallest readable size is 12 at scale 1. A square window is scaled by its height
        // alone, so 768 × 768 keeps 12 where the smaller ratio, 0.75, would give 9.
        const double floor = 12 * (size.width() == size.height() ? size.height() / 768.0 : fontFactor);
        for (const char *name : {"anonymGreeting", "anonymLoyaltyText"}) {
            QQuickItem *item = scene.find(QString::fromLatin1(name));
            QVERIFY(QmlScene::isShown(item));
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(cardBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box),
                     qPrintable(QStringLiteral("%1 at %2..%3 in a card %4..%5").arg(QString::fromLatin1(name))
                                    .arg(box.top()).arg(box.bottom()).arg(cardBox.top()).arg(cardBox.bottom())));
            // Only one of the two sizes is set in a QFont: pixelSize is -1 for a font set in
            // points. So both are read here and the valid one is chosen below.
            const double pixels = item->property("font").value<QFont>().pixelSize();
            const double points = item->property("font").value<QFont>().pointSizeF();
            // As drawn: the font's size times any scale on the way to the window.
            const double shown = (pixels > 0 ? pixels : points) * box.height() / item->height();
            // One pixel of tolerance covers sizes rounded to whole pixels.
            QVERIFY2(shown >= floor - 1, qPrintable(QStringLiteral("%1 at %2 px").arg(QString::fromLatin1(name)).arg(shown)));
        }
        if (repeats == 0) {
            QQuickItem *loyalty = scene.find(QStringLiteral("anonymLoyaltyText"));
            // The short text must have precisely the font of the design, so shrinking starts only
            // when a text does not fit.
            QCOMPARE(loyalty->property("font").value<QFont>(), GreetingCardStyles::name(*di::get<ServiceQuorelDesign>()).toFont());
        }
    }

    // The anonymous card's QR code, as the window draws it, reads back as its data.
    void anonymousCardQrCodeScans()
    {
        // Reads the code from the grabbed window with a barcode reader, which tests its size,
        // contrast and sharpness as they appear on the screen.
        TestEnvironment env;
        registerViewServices();
        QmlScene scene(QSize(1024, 768));
        const QString data = QStringLiteral("https://loyalty.example.ru/join?terminal=pos-terminal-1");
        AppContext context = AppContext::fromJson(JsonText::parse(QByteArray(R"({"orderOpened":true,"order":{"loyalty":{}}})")));
        context.order->loyalty.anonymousGreetingText = QStringLiteral("Добро пожаловать!");
        context.order->loyalty.anonymousQrData = data;
        storeContext(context);
        scene.settle();
        QQuickItem *code = scene.find(QStringLiteral("anonymQr"));
        QVERIFY(QmlScene::isShown(code));
        QVERIFY(code->property("drawn").toBool());
        const QRectF box = code->mapRectToScene(QRectF(0, 0, code->width(), code->height()));
        // The cut keeps 8 pixels around the code, as a reader needs a margin to find it. One grey
        // byte for each pixel is the layout that the reader is told to expect below.
        const QImage picture = scene.grab().copy(box.toAlignedRect().adjusted(-8, -8, 8, 8)).convertToFormat(QImage::Format_Grayscale8);
        // The view only points at the picture's bytes, so the picture must stay alive during the
        // read. The row length is passed explicitly because QImage pads each row to a multiple of
        // four bytes.
        const ZXing::Result result = ZXing::ReadBarcode(
            ZXing::ImageView(picture.constBits(), picture.width(), picture.height(), ZXing::ImageFormat::Lum,
                             int(picture.bytesPerLine())));
        // Checked before the text is compared, so a code that cannot be read is told apart from
        // one that reads as something else.
        QVERIFY(result.isValid());
        QCOMPARE(QString::fromStdWString(result.text()), data);
    }
};

// The test class is declared in a .cpp file, so the moc include that follows is needed: without it
// the class's meta-object would be undefined when linking.
GS_TEST_MAIN(TestViewsQml)
#include "test_views_qml.moc"
