#include "previews/design_check.h"
#include "qml_scene.h"
#include "view_world.h"
#include "test_main.h"

#include <QQuickWindow>
#include <QtTest>

namespace {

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

        // Under the payment dialog's veil the panels are meant to recede: the check takes the
        // dialog's own texts only.
        DesignCheck check(scene.window()->contentItem(), size, [&scene] { return scene.grab(); });
        QStringList findings;
        for (const DesignFinding &finding : check.findings()) {
            if (finding.kind == DesignFinding::Kind::Contrast) {
                findings.append(finding.line());
            }
        }
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QStringLiteral("\n"))));
    }
};

GS_TEST_MAIN(TestShippedContrast)
#include "test_shipped_contrast.moc"
