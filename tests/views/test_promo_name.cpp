/*
 * Checks how a promotion name is sized, wrapped and backed by colour bands, using exact font
 * measurements instead of a rendered scene. The helpers build spans and layout options around one
 * font, and the tests pass them to PromoNameLayout, comparing its sizes and band rectangles with
 * values worked out from the same font's advances. Those numbers hold only when that font is
 * really loaded, so initTestCase checks it before any test runs. The last two tests go through
 * PromoNameItem::styleFor instead, which needs the view services registered and a design applied
 * first.
 */
#include "core/tools/promo_name_layout.h"
#include "views/promo/promo_name_item.h"
#include "qml_scene.h"
#include "view_world.h"
#include "test_main.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QtTest>

namespace {

const QColor kBase(Qt::white);
const QColor kBand(0xFF, 0x1E, 0x1E);

// A piece with no band: its band colour is transparent, so a layout made of such pieces and one
// coloured() piece is expected to report a single band.
TextSpan text(const QString &value)
{
    return TextSpan{value, kBase, TextItemType::text, Qt::transparent, false, QString()};
}

// A piece that asks for a band in kBand; the glyph colour stays kBase, so the two colours cannot
// be confused when a test compares the band's colour.
TextSpan coloured(const QString &value)
{
    return TextSpan{value, kBase, TextItemType::general, kBand, false, QString()};
}

QFont shippedFont()
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(30);
    return font;
}

// Line height is a factor of the font size: at size 30, 1.2 gives line boxes of 36 px. The default
// geometry neither moves nor shrinks a band.
PromoNameLayout::Options options(int maxLines, Qt::Alignment alignment = Qt::AlignLeft,
                                 PromoNameBandGeometry geometry = {})
{
    PromoNameLayout::Options result;
    result.font = shippedFont();
    result.lineHeight = 1.2;
    result.alignment = alignment;
    result.maxLines = maxLines;
    result.bandGeometry = geometry;
    return result;
}

// Lays the name out afresh at one given size, so a test can probe the sizes next to the one
// fitSize chose.
bool fitsAt(const QList<TextSpan> &spans, const PromoNameLayout::Options &opts, QSizeF box, double size)
{
    return PromoNameLayout(spans, opts, box.width(), size).fits(box.height());
}

// Width of the text on one line at a whole pixel size, since QFont takes pixel sizes as integers.
// Expected positions are built from this.
double advance(const QString &value, int size)
{
    QFont font = shippedFont();
    font.setPixelSize(size);
    return QFontMetricsF(font).horizontalAdvance(value);
}

} // namespace

class TestPromoName : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QmlScene::prepareEnvironment();
        QmlScene::loadFonts();
        // QFont keeps the family it was asked for even when another is substituted; QFontInfo
        // reports the one actually matched. With a substitute, the widths in these tests would
        // describe a different font.
        QVERIFY2(QFontInfo(shippedFont()).family() == QStringLiteral("Open Sans"), "the shipped font must be loaded");
    }

    // The size chosen for a name: the base size when it fits; else the largest whole size that
    // fits, searched from half the base size; half the base size when nothing fits.
    void fittingSizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<double>("baseSize");
        QTest::addColumn<QString>("outcome");
        // Even wrapped to three lines the name needs 3 × 48 = 144 px of the 200, so nothing forces
        // it below 40.
        QTest::newRow("fits at the base size") << u"Скидка 20%"_qs << QSizeF(400, 200) << 3 << 40.0 << "base";
        QTest::newRow("shrinks to fit the width") << u"Скидка на все пиццы"_qs << QSizeF(300, 300) << 1 << 40.0
                                                  << "largest";
        // A line takes 1.2 × size: 60 needs 72 px, more than the 50 available, while 41 needs 49.2
        // and 42 needs 50.4.
        QTest::newRow("shrinks to fit the height") << u"Скидка"_qs << QSizeF(400, 50) << 3 << 60.0 << "largest";
        QTest::newRow("shrinks to fit the lines") << u"Большая скидка на все пиццы недели"_qs << QSizeF(320, 400)
                                                  << 2 << 41.0 << "largest";
        // The line breaks in the name force three lines at every size, so a limit of two can't be
        // met by shrinking. The odd base size shows the rounding: half of 41 is taken as 20.
        QTest::newRow("too many lines fit nowhere") << u"А\nБ\nВ"_qs << QSizeF(400, 400) << 2 << 41.0 << "half";
        // At the half size of 20 a line still needs 24 px, far above 5.
        QTest::newRow("too low a box fits nowhere") << u"Скидка"_qs << QSizeF(400, 5) << 3 << 41.0 << "half";
    }

    void fittingSizes()
    {
        QFETCH(QString, name);
        QFETCH(QSizeF, box);
        QFETCH(int, maxLines);
        QFETCH(double, baseSize);
        QFETCH(QString, outcome);
        const QList<TextSpan> spans{text(name)};
        const auto opts = options(maxLines);
        const double size = PromoNameLayout::fitSize(spans, opts, box, baseSize);
        if (outcome == QLatin1String("base")) {
            QCOMPARE(size, baseSize);
        } else if (outcome == QLatin1String("half")) {
            QCOMPARE(size, std::floor(baseSize / 2));
            // Tells this outcome from a name that happens to fit exactly at half the base size.
            QVERIFY(!fitsAt(spans, opts, box, size));
        } else {
            QVERIFY(size < baseSize);
            QVERIFY(size >= std::floor(baseSize / 2));
            QCOMPARE(size, std::round(size));
            QVERIFY(fitsAt(spans, opts, box, size));
            // One step up must fail, otherwise a smaller size than necessary would pass the checks
            // above.
            QVERIFY(!fitsAt(spans, opts, box, size + 1));
        }
        // The platform's text scale multiplies the chosen size.
        QCOMPARE(PromoNameLayout::fitSize(spans, opts, box, baseSize, 1.5), size * 1.5);
    }

    // A name that fits at no size down to half its base size goes on down to the minimum size
    // before its lines are cut; below the minimum it is never set.
    void fittingGoesBelowHalfToTheMinimum()
    {
        const QList<TextSpan> spans{text(u"Скидка"_qs)};
        auto opts = options(1);
        opts.minSize = 10;
        // Wide enough for the name at 15 with half a pixel to spare, but not at 16. 15 lies below
        // the half size of 20 and above the minimum of 10, so only the search below half can find
        // it.
        const QSizeF box(advance(u"Скидка"_qs, 15) + 0.5, 400);
        const double size = PromoNameLayout::fitSize(spans, opts, box, 41);
        QCOMPARE(size, 15.0);
        QVERIFY(fitsAt(spans, opts, box, size));
        // The width of the name at 5, so even the minimum of 10 is too wide and is returned
        // without fitting.
        const QSizeF tiny(advance(u"Скидка"_qs, 5), 400);
        QCOMPARE(PromoNameLayout::fitSize(spans, opts, tiny, 41), 10.0);
    }

    void bandGeometryByFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("lower");
        QTest::newRow("Pragmatica") << "Pragmatica" << 11.0 << 18.0;
        QTest::newRow("Helsa Display") << "Helsa Display" << 11.0 << 18.0;
        QTest::newRow("Open Sans") << "Open Sans" << 0.0 << 0.0;
        QTest::newRow("no family") << "" << 0.0 << 0.0;
    }

    void bandGeometryByFamily()
    {
        QFETCH(QString, family);
        const PromoNameBandGeometry geometry = PromoNameBandGeometry::forFamily(family);
        QTEST(geometry.down, "down");
        QTEST(geometry.lower, "lower");
    }

    // Bands at size 30 with line height 1.2 (36 px line boxes) in a 1000 px box: 6 left of the
    // text and 12 wider, moved down and made lower by the family's geometry.
    void bandRectangles_data()
    {
        QTest::addColumn<QList<TextSpan>>("spans");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("alignment");
        // The text left of the band on its line, empty when the band starts the line; its advance
        // gives the band's expected left edge.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("banded");
        QTest::newRow("one coloured piece") << QList<TextSpan>{text(u"Скидка "_qs), coloured(u"20%"_qs), text(u" на пиццу"_qs)}
                                            << "Open Sans" << int(Qt::AlignLeft) << u"Скидка "_qs << u"20%"_qs;
        // Only the band geometry comes from this family; the text is still measured in Open Sans.
        // The band is expected at top 11 with height 36 - 18 = 18.
        QTest::newRow("a tall family") << QList<TextSpan>{text(u"Скидка "_qs), coloured(u"20%"_qs)} << "Pragmatica"
                                       << int(Qt::AlignLeft) << u"Скидка "_qs << u"20%"_qs;
        // The band goes to the first place the coloured text occurs in the whole name, even though
        // that place belongs to a plain piece, and the coloured piece itself gets none.
        QTest::newRow("the earlier untagged occurrence") << QList<TextSpan>{text(u"20% и "_qs), coloured(u"20%"_qs)}
                                                         << "Open Sans" << int(Qt::AlignLeft) << QString() << u"20%"_qs;
        // The expected width is that of the capitals as they stand in the name, not of the
        // lower-case piece that was searched for.
        QTest::newRow("found without regard to case") << QList<TextSpan>{text(u"СКИДКА и "_qs), coloured(u"скидка"_qs)}
                                                       << "Open Sans" << int(Qt::AlignLeft) << QString() << u"СКИДКА"_qs;
        QTest::newRow("centred") << QList<TextSpan>{text(u"Скидка "_qs), coloured(u"20%"_qs)} << "Open Sans"
                                 << int(Qt::AlignHCenter) << u"Скидка "_qs << u"20%"_qs;
    }

    void bandRectangles()
    {
        QFETCH(QList<TextSpan>, spans);
        QFETCH(QString, family);
        QFETCH(int, alignment);
        QFETCH(QString, before);
        QFETCH(QString, banded);
        const PromoNameBandGeometry geometry = PromoNameBandGeometry::forFamily(family);
        const PromoNameLayout layout(spans, options(3, Qt::Alignment(alignment), geometry), 1000, 30);
        const QList<PromoNameBand> bands = layout.bands();
        QCOMPARE(bands.size(), 1);
        QString whole;
        for (const TextSpan &span : spans) {
            whole += span.text;
        }
        // A centred line is placed by its full width, so the advances of all pieces count, not
        // just the banded one.
        const double lineStart = alignment == int(Qt::AlignHCenter) ? (1000 - advance(whole, 30)) / 2 : 0;
        const QRectF expected(lineStart + advance(before, 30) - 6, geometry.down, advance(banded, 30) + 12,
                              36 - geometry.lower);
        const QRectF &rect = bands.first().rect;
        // Horizontal edges get 1.5 px of slack because pieces measured separately need not add up
        // exactly to their positions in a laid-out line; vertical ones are plain arithmetic and
        // must match closely.
        QVERIFY2(std::abs(rect.left() - expected.left()) < 1.5 && std::abs(rect.width() - expected.width()) < 1.5
                     && std::abs(rect.top() - expected.top()) < 0.01 && std::abs(rect.height() - expected.height()) < 0.01,
                 qPrintable(QStringLiteral("got %1,%2 %3x%4, expected %5,%6 %7x%8")
                                .arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height())
                                .arg(expected.left()).arg(expected.top()).arg(expected.width()).arg(expected.height())));
        QCOMPARE(bands.first().color, kBand);
    }

    // A coloured piece that wraps gets one band per line it occupies.
    void bandPerLine()
    {
        const QList<TextSpan> spans{text(u"Скидка "_qs), coloured(u"на пиццу дня"_qs)};
        // Room for the first three words and 2 px more, so the last word wraps and splits the
        // coloured piece: "на пиццу" on the first line, "дня" on the second.
        const double width = advance(u"Скидка на пиццу"_qs, 30) + 2;
        const PromoNameLayout layout(spans, options(3), width, 30);
        QCOMPARE(layout.lineCount(), 2);
        const QList<PromoNameBand> bands = layout.bands();
        QCOMPARE(bands.size(), 2);
        QCOMPARE(bands[0].rect.top(), 0.0);
        QCOMPARE(bands[1].rect.top(), 36.0);
        // The second line starts at 0, and the band still reaches 6 px left of it, outside the
        // layout's own width.
        QVERIFY(std::abs(bands[1].rect.left() - (-6)) < 0.01);
        QVERIFY(std::abs(bands[1].rect.width() - (advance(u"дня"_qs, 30) + 12)) < 1.5);
    }

    // The base style by preset: the drawn colour of the name's text and its alignment.
    void baseStyleByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("centred");
        // Colours are given as design keys and looked up in the applied design, so the rows hold
        // whatever values a theme gives those keys.
        QTest::newRow("basic light") << "basic" << "light" << "plain_1" << false;
        QTest::newRow("basic dark") << "basic" << "dark" << "basic_3" << false;
        QTest::newRow("classic light") << "classic" << "light" << "basic_3" << true;
        QTest::newRow("classic dark") << "classic" << "dark" << "basic_2" << true;
        QTest::newRow("modern") << "modern" << "dark" << "secondary" << true;
    }

    void baseStyleByPreset()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QString, colour);
        QFETCH(bool, centred);
        TestEnvironment env;
        registerViewServices();
        applyDesign(Json{{"preset", preset.toStdString()}, {"color_theme", theme.toStdString()}});
        const PromoNameItem::Style style = PromoNameItem::styleFor(*di::get<ServiceQuorelDesign>(), di::get<ServiceDisplayScale>()->fontFactor(), u"Скидка @GENERAL@20%@GENERAL@"_qs, 3);
        // The tag markers are consumed: the plain start and the tagged "20%" remain as two spans,
        // and the first carries the base colour.
        QCOMPARE(style.spans.size(), 2);
        QCOMPARE(style.spans.first().color, di::get<ServiceQuorelDesign>()->color(colour));
        QCOMPARE(style.options.alignment == Qt::AlignHCenter, centred);
        QCOMPARE(style.options.maxLines, 3);
    }

    // Modern names longer than 8 characters (tags counted) start 2 smaller.
    void modernLongNames()
    {
        TestEnvironment env;
        registerViewServices();
        applyDesign(Json{{"preset", "modern"}});
        const double shortSize = PromoNameItem::styleFor(*di::get<ServiceQuorelDesign>(), di::get<ServiceDisplayScale>()->fontFactor(), u"Скидка"_qs, 2).baseSize;
        // Both names show the same 6 letters, but the two 7-character tags bring this one to 20,
        // past the limit of 8. The size difference therefore comes from the tags alone.
        const double longSize = PromoNameItem::styleFor(*di::get<ServiceQuorelDesign>(), di::get<ServiceDisplayScale>()->fontFactor(), u"@GREEN@Скидка@GREEN@"_qs, 2).baseSize;
        QCOMPARE(longSize, shortSize - 2);
    }
};

GS_TEST_MAIN(TestPromoName)
#include "test_promo_name.moc"
