/*
 * Loads a small QML object whose properties bind to the `Design` singleton and checks them from
 * C++. The test registers the design services, applies the modern preset and sets the display
 * scale before the QML engine creates the view, so the first values already carry all three. It
 * then changes the preset and the scale on the services and reads the same view object again,
 * which shows that the bindings re-evaluate without a reload.
 */
#include "design_services.h"
#include "test_support.h"
#include "test_main.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace {

const QByteArray kView = R"(import QtQuick
import GuestScreen
QtObject {
    property string preset: Design.preset
    property bool modern: Design.modern
    property color general: Design.colors.general
    property color basic3: Design.color("basic_3")
    property real bigSize: Design.textStyles.big.fontSize
    property int bigWeight: Design.textStyles.big.weight
    property string bigFamily: Design.textStyles.big.font.family
    property real divider: Design.dividerSize
    property var picked: Design.configSwitchValue(1, 2, 3)
})";

} // namespace

// Views reach the design through the QML singleton "Design".
class TestDesignQml : public QObject {
    Q_OBJECT

private slots:
    void viewsBindToTheDesign()
    {
        TestEnvironment env;
        registerDesignServices();
        applyDesign(R"({"preset":"modern"})");
        di::get<ServiceDisplayScale>()->init(QSizeF(2048, 1536), 1.0);

        // Engine, component and view are declared in this order so that they are destroyed in
        // reverse, the view first and the engine last.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kView, QUrl(QStringLiteral("qrc:/test/DesignView.qml")));
        std::unique_ptr<QObject> view(component.create());
        // A QML error makes `create()` return null; stopping here reports the error text before
        // the null view is read.
        QVERIFY2(view, qPrintable(component.errorString()));

        QCOMPARE(view->property("preset").toString(), QStringLiteral("modern"));
        QVERIFY(view->property("modern").toBool());
        QCOMPARE(view->property("general").value<QColor>(), QColor(0xFF, 0x60, 0x60));
        QCOMPARE(view->property("basic3").value<QColor>(), QColor(0x20, 0x20, 0x20));
        // The modern big style is 100 at the design size of 1024x768, and a 2048x1536 window
        // doubles it to 200.
        QCOMPARE(view->property("bigSize").toDouble(), 200.0);
        QCOMPARE(view->property("bigWeight").toInt(), 760);
        QCOMPARE(view->property("bigFamily").toString(), QStringLiteral("Pragmatica"));
        QCOMPARE(view->property("divider").toDouble(), 2.0);
        // The arguments stand for basic, classic and modern in that order, so modern picks the 3.
        QCOMPARE(view->property("picked").toInt(), 3);

        // Bindings follow a rebuild and a change of the display scale.
        di::get<ServiceQuorelDesign>()->setDesignConfigType(QStringLiteral("classic"));
        QCOMPARE(view->property("preset").toString(), QStringLiteral("classic"));
        QCOMPARE(view->property("general").value<QColor>(), QColor(0xD1, 0xB1, 0x55));
        QCOMPARE(view->property("bigSize").toDouble(), 220.0);
        QCOMPARE(view->property("bigFamily").toString(), QStringLiteral("Helsa Display"));
        di::get<ServiceDisplayScale>()->init(QSizeF(1024, 768), 1.0);
        QCOMPARE(view->property("bigSize").toDouble(), 110.0);
    }
};

GS_TEST_MAIN(TestDesignQml)
#include "test_design_qml.moc"
