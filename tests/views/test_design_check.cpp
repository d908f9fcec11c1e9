/*
 * Runs the design check over small QML scenes and compares what it reports with what each scene
 * should give. The data rows pair QML source with the expected kinds and a piece of the first
 * finding's detail. For each row the test builds the scene, puts it in a 200x100 window, renders
 * it once and then hands the content item and a grab callback to the check. Many rows come as near
 * pairs that differ in one property, so together they mark where a finding starts.
 */
#include "previews/design_check.h"
#include "previews/offscreen_scene.h"
#include "test_main.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(DesignFinding::Kind)

namespace {

// A 200x100 window on white with the fixture's items in it.
QByteArray fixture(const QByteArray &items)
{
    return "import QtQuick\nRectangle { width: 200; height: 100; color: \"#ffffff\"\n" + items + "\n}\n";
}

} // namespace

// The design check on small scenes that each show one fault, or none.
class TestDesignCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { OffscreenScene::prepareEnvironment(); }

    void findsTheFault_data()
    {
        QTest::addColumn<QByteArray>("qml");
        // The kinds found, in order; empty: none.
        QTest::addColumn<QStringList>("kinds");
        // A word the finding's detail holds.
        QTest::addColumn<QString>("detail");

        // Black on white has the highest contrast there is, 21:1, so rows using this font test
        // geometry alone.
        const QByteArray font = "font.pixelSize: 16; color: \"#000000\"";
        QTest::newRow("clean") << fixture("Text { x: 10; y: 10; text: \"ИТОГО\"; " + font + " }") << QStringList() << QString();
        // The height is left out of the expected detail because it depends on the font; the
        // leading space keeps a width such as 140x from matching.
        QTest::newRow("wider than its box")
            << fixture("Text { x: 10; y: 10; width: 40; text: \"+ 123 456\"; " + font + " }")
            << QStringList{QStringLiteral("clipped")} << QStringLiteral(" in 40x");
        QTest::newRow("elided") << fixture("Text { x: 10; y: 10; width: 40; elide: Text.ElideRight; text: \"ВТОРАЯ ПИЦЦА В ПОДАРОК\"; " + font + " }")
                                << QStringList() << QString();
        QTest::newRow("taller than its box")
            << fixture("Text { x: 10; y: 10; width: 150; height: 20; wrapMode: Text.Wrap; text: \"ВТОРАЯ ПИЦЦА В ПОДАРОК К ЗАКАЗУ\"; " + font + " }")
            << QStringList{QStringLiteral("clipped")} << QStringLiteral("in 150x20");
        // One overlapping pair gives one finding, told from the first text and naming the second.
        QTest::newRow("over another text")
            << fixture("Text { x: 10; y: 10; text: \"ИТОГО\"; " + font + " }\nText { x: 40; y: 14; text: \"1 234 567 ₽\"; " + font + " }")
            << QStringList{QStringLiteral("overlap")} << QStringLiteral("overlaps \"1 234 567 ₽\"");
        // Later siblings paint on top: the opaque card starts at y 18 and hides the lower part of
        // a text that starts at y 10.
        QTest::newRow("under a card")
            << fixture("Text { x: 10; y: 10; text: \"Рекомендуем\"; " + font + " }\nRectangle { x: 0; y: 18; width: 200; height: 82; color: \"#ff6060\" }")
            << QStringList{QStringLiteral("under")} << QStringLiteral("QQuickRectangle");
        // The veil's alpha 0x60 is about 38% and it covers the whole text evenly. In the next row
        // it starts at x 40, so its edge runs through the word, and that is a finding.
        QTest::newRow("dimmed as a whole")
            << fixture("Text { x: 10; y: 10; text: \"ПРИНЯТЬ\"; " + font + " }\nRectangle { x: 0; y: 0; width: 200; height: 50; color: \"#60ffffff\" }")
            << QStringList() << QString();
        QTest::newRow("half under a veil")
            << fixture("Text { x: 10; y: 10; text: \"ПРИНЯТЬ\"; " + font + " }\nRectangle { x: 40; y: 0; width: 160; height: 50; color: \"#60ffffff\" }")
            << QStringList{QStringLiteral("under")} << QStringLiteral("QQuickRectangle");
        // The lines start 15 px apart at a 16 px font, so their boxes overlap slightly; that alone
        // must not count as an overlap.
        QTest::newRow("lines close together")
            << fixture("Text { x: 10; y: 10; text: \"Алия, вам начислено\"; " + font + " }\nText { x: 10; y: 25; text: \"+98 баллов\"; " + font + " }")
            << QStringList() << QString();
        QTest::newRow("a card below") << fixture("Rectangle { x: 0; y: 5; width: 200; height: 40; color: \"#eeeeee\" }\nText { x: 10; y: 10; text: \"Рекомендуем\"; " + font + " }")
                                      << QStringList() << QString();
        QTest::newRow("outside the window")
            << fixture("Text { x: 170; y: 10; text: \"+ 123 456\"; " + font + " }")
            << QStringList{QStringLiteral("outside")} << QStringLiteral("200x100");
        // The text starts at y 60, below the clip's end at 50, so none of it is painted and there
        // is nothing to report.
        QTest::newRow("clipped away by a list") << fixture("Item { width: 200; height: 50; clip: true\n Text { x: 10; y: 60; text: \"Чай\"; " + font + " } }")
                                                << QStringList() << QString();
        // A list at its end: no row follows, so the top row it cuts in half stays so.
        const QByteArray list = "ListView { width: 200; height: 50; clip: true; model: 10\n"
                                " delegate: Text { height: 20; text: \"Чай \" + index; " + font + " }\n";
        // The string in list leaves the ListView open so that each row can close it. Ten rows of
        // 20 px make 200, so at the end the 50 px view shows 150 to 200 and halves the row at 140
        // to 160.
        QTest::newRow("a list at its end cuts its top row")
            << fixture(list + " Component.onCompleted: positionViewAtEnd() }")
            << QStringList{QStringLiteral("cut")} << QStringLiteral("top edge of a list at its end");
        QTest::newRow("a list at its start shows its next row in part")
            << fixture(list + " }") << QStringList() << QString();
        // Only 1 px of the text shows above the clip's edge at 50. The next row shows 10 px in the
        // same pale grey, about 1.4:1 on white, and is reported.
        QTest::newRow("a sliver under a clip needs no contrast")
            << fixture("Item { width: 200; height: 50; clip: true\n"
                       " Text { x: 10; y: 49; text: \"Чай\"; font.pixelSize: 16; color: \"#d8d8d8\" } }")
            << QStringList() << QString();
        QTest::newRow("half a line under a clip is still read")
            << fixture("Item { width: 200; height: 50; clip: true\n"
                       " Text { x: 10; y: 40; text: \"Чай\"; font.pixelSize: 16; color: \"#d8d8d8\" } }")
            << QStringList{QStringLiteral("contrast")} << QStringLiteral("#d8d8d8 on #ffffff");
        QTest::newRow("hard to read")
            << fixture("Text { x: 10; y: 10; text: \"-10%\"; font.pixelSize: 16; color: \"#4caf50\" }")
            << QStringList{QStringLiteral("contrast")} << QStringLiteral("#4caf50 on #ffffff 2.78:1 (need 4.5");
        QTest::newRow("a button that cannot be pressed yet")
            << fixture("Item { enabled: false; width: 200; height: 50\n Text { x: 10; y: 10; text: \"ПРИНЯТЬ\"; font.pixelSize: 16; color: \"#d8d8d8\" } }")
            << QStringList() << QString();
        // #949494 on white is about 3.03:1: enough for large text, which needs 3:1, but not for
        // the 4.5:1 of normal text. The next two rows use the same grey at 19 px, where bold alone
        // decides which limit applies.
        QTest::newRow("large enough at 3:1") << fixture("Text { x: 10; y: 10; text: \"-10%\"; font.pixelSize: 24; color: \"#949494\" }")
                                             << QStringList() << QString();
        QTest::newRow("bold at 18.66 px")
            << fixture("Text { x: 10; y: 10; text: \"-10%\"; font.pixelSize: 19; font.bold: true; color: \"#949494\" }")
            << QStringList() << QString();
        QTest::newRow("not bold at 19 px")
            << fixture("Text { x: 10; y: 10; text: \"-10%\"; font.pixelSize: 19; color: \"#949494\" }")
            << QStringList{QStringLiteral("contrast")} << QStringLiteral("(need 4.5");
        // The dark red would have about 16:1 on the white root but has about 1.02:1 on the #202020
        // panel, so measuring against the root would miss it.
        QTest::newRow("on what is really behind")
            << fixture("Rectangle { x: 0; y: 0; width: 200; height: 50; color: \"#202020\" }\n"
                       "Text { x: 10; y: 10; text: \"+98\"; font.pixelSize: 16; color: \"#490606\" }")
            << QStringList{QStringLiteral("contrast")} << QStringLiteral("on #202020");
        // The veil dims the whole window, so the first text is left out even though the black text
        // on dimmed white falls to about 3.7:1.
        QTest::newRow("under a veil only the dialog counts")
            << fixture("Text { x: 10; y: 10; text: \"ИТОГО\"; " + font + " }\n"
                       "Rectangle { anchors.fill: parent; color: \"#99000000\" }\n"
                       "Rectangle { x: 50; y: 0; width: 100; height: 60; color: \"#ffffff\"\n"
                       "  Text { x: 10; y: 10; text: \"Код\"; " + font + " } }")
            << QStringList() << QString();
    }

    void findsTheFault()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QStringList, kinds);
        QFETCH(QString, detail);

        // Locals are destroyed in reverse order: the check goes before the window its callback
        // refers to, and the scene before its engine.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("fixture.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *item = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(item);
        QQuickWindow window;
        window.resize(200, 100);
        // This sets only the visual parent; the unique_ptr still owns the item.
        item->setParentItem(window.contentItem());
        window.show();
        // Rendering a frame here completes pending layout, such as list rows, before the check
        // reads any geometry.
        window.grabWindow();

        DesignCheck check(window.contentItem(), QSize(200, 100), [&window] { return window.grabWindow(); });
        const QList<DesignFinding> findings = check.findings();
        QStringList found;
        QStringList lines;
        for (const DesignFinding &finding : findings) {
            found.append(DesignFinding::kindName(finding.kind));
            lines.append(finding.line());
        }
        // The whole list must match in order, so an extra finding fails too, and the message
        // prints every finding.
        QVERIFY2(found == kinds, qPrintable(lines.join(QLatin1Char('\n'))));
        // Past the comparison above, a non-empty kinds means findings is non-empty, so first() is
        // valid.
        if (!kinds.isEmpty()) {
            QVERIFY2(findings.first().detail.contains(detail), qPrintable(findings.first().line()));
        }
    }
};

GS_TEST_MAIN(TestDesignCheck)
#include "test_design_check.moc"
