#include "app/tools/tools_color.h"
#include "qml_scene.h"
#include "view_world.h"
#include "test_main.h"

#include <QHash>
#include <QQuickWindow>
#include <QtTest>

namespace {

void collectTexts(QQuickItem *item, QList<QQuickItem *> &found)
{
    if (!item->isVisible() || item->opacity() <= 0) {
        return;
    }
    if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
        found.append(item);
    }
    for (QQuickItem *child : item->childItems()) {
        collectTexts(child, found);
    }
}

// The colour most of the box shows.
QColor commonColour(const QImage &picture, const QRect &box)
{
    QHash<QRgb, int> counts;
    for (int y = std::max(0, box.top()); y <= std::min(picture.height() - 1, box.bottom()); ++y) {
        for (int x = std::max(0, box.left()); x <= std::min(picture.width() - 1, box.right()); ++x) {
            ++counts[picture.pixel(x, y) | 0xFF000000u];
        }
    }
    QRgb best = 0xFFFFFFFFu;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

// A display context with a client, promotions and dishes, and one that pays it.
AppContext orderContext(const QString &screen, const QString &status)
{
    AppContext context = contextFixture(QStringLiteral("order_open.json"));
    for (int i = 1; i <= 4; ++i) {
        Recommendation dish;
        dish.name = QStringLiteral("Чай %1").arg(i);
        dish.price = Decimal::parse(QStringLiteral("250"));
        dish.weight = Decimal::parse(QStringLiteral("300"));
        dish.weightType = QStringLiteral("г");
        context.order->loyalty.recommendations.append(dish);
    }
    Promotion promotion;
    promotion.name = QStringLiteral("Акция");
    context.order->loyalty.promotions.append(promotion);
    context.currentIikoScreen = screen;
    context.order->status = status;
    return context;
}

} // namespace

// The shipped look (the shipped build configuration: basic, light) can be read: every text
// drawn reaches WCAG AA against what is really behind it, 4.5:1, or 3:1 for large text (24 px,
// or 18.66 px bold).
class TestShippedContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QmlScene::prepareEnvironment(); }

    void everyTextReachesAa_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("state");
        for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
            for (const char *state : {"order", "anonymous", "payment", "paid"}) {
                QTest::addRow("%dx%d-%s", size.width(), size.height(), state) << size << QString::fromLatin1(state);
            }
        }
    }

    void everyTextReachesAa()
    {
        QFETCH(QSize, size);
        QFETCH(QString, state);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QString());
        QmlScene scene(size);
        if (state == QLatin1String("anonymous")) {
            AppContext context = orderContext(QStringLiteral("OrderEditScreen"), QStringLiteral("New"));
            context.order->client.reset();
            context.order->loyalty.anonymousGreetingText = QStringLiteral("Добро пожаловать!");
            context.order->loyalty.anonymousLoyaltyText = QStringLiteral("Скидка 10% и 500 баллов");
            storeContext(context);
        } else if (state == QLatin1String("payment")) {
            storeContext(orderContext(QStringLiteral("OrderPayScreen"), QStringLiteral("New")));
        } else if (state == QLatin1String("paid")) {
            storeContext(orderContext(QStringLiteral("OrderEditScreen"), QStringLiteral("Closed")));
        } else {
            storeContext(orderContext(QStringLiteral("OrderEditScreen"), QStringLiteral("New")));
        }
        scene.animate(2500);

        // Under the payment dialog's veil the panels are meant to recede: its own texts count.
        QList<QQuickItem *> texts;
        QQuickItem *payment = scene.find(QStringLiteral("dialogPayment"));
        collectTexts(payment ? payment : scene.window()->contentItem(), texts);
        QVERIFY(!texts.isEmpty());
        QStringList findings;
        for (QQuickItem *text : texts) {
            const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            const QRect pixels = box.toAlignedRect().intersected(QRect(QPoint(0, 0), size));
            if (pixels.isEmpty()) {
                continue;
            }
            // What is behind the glyphs: the picture without this text.
            text->setVisible(false);
            const QColor behind = commonColour(scene.grab(), pixels);
            text->setVisible(true);
            QColor colour = text->property("color").value<QColor>();
            if (colour.alpha() < 255) {
                const double a = colour.alphaF();
                colour = QColor::fromRgbF(float(colour.redF() * a + behind.redF() * (1 - a)),
                                          float(colour.greenF() * a + behind.greenF() * (1 - a)),
                                          float(colour.blueF() * a + behind.blueF() * (1 - a)));
            }
            const QFont font = text->property("font").value<QFont>();
            const double px = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF()) * box.height()
                / std::max(1.0, text->height());
            const bool large = px >= 24 || (px >= 18.66 && font.weight() >= QFont::Bold);
            const double ratio = ToolsColor::contrast(colour, behind);
            if (ratio < (large ? 3.0 : 4.5)) {
                findings.append(QStringLiteral("\"%1\" %2 on %3: %4 (%5 px)")
                                    .arg(text->property("text").toString().left(30), colour.name(), behind.name())
                                    .arg(ratio, 0, 'f', 2)
                                    .arg(px, 0, 'f', 1));
            }
        }
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QStringLiteral("\n"))));
    }
};

GS_TEST_MAIN(TestShippedContrast)
#include "test_shipped_contrast.moc"
