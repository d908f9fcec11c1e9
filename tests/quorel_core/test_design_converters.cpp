/*
 * Drives the colour and text style converters with small JSON documents and compares what they
 * read, refuse and write back. Rows come from a test's _data partner; the text goes through parse
 * into fromJson, and the result is either compared with the row's other columns or handed on to
 * toJson for a round trip. An absent optional number is written in a row as a value outside the
 * expected range. The later tests carry a style one step further, to the QFont made by toFont.
 */
#include "quorel/fonts/fonts_loader.h"
#include "quorel/converters/color_converter_nullable.h"
#include "quorel/converters/text_style_converter.h"
#include "quorel_test_json.h"
#include "test_support.h"
#include "test_main.h"

#include <QFontInfo>
#include <QtTest>

using quorel_test::parse;

class TestDesignConverters : public QObject {
    Q_OBJECT

private slots:
    // The alpha comes first in the eight digit form: "#80FF0000" is red with alpha 0x80. Six
    // digits stand for an opaque colour, so "101010" gains 0xff in front and reads as 0xff101010.
    // The # is optional in both forms.
    void colorReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("six digits with #") << QByteArray("\"#FF1E1E\"") << true << 0xffff1e1eu;
        QTest::newRow("six digits without #") << QByteArray(R"("101010")") << true << 0xff101010u;
        QTest::newRow("eight digits with #") << QByteArray("\"#80FF0000\"") << true << 0x80ff0000u;
        QTest::newRow("eight digits keep their alpha") << QByteArray(R"("66000000")") << true << 0x66000000u;
        QTest::newRow("lower case") << QByteArray("\"#d1b155\"") << true << 0xffd1b155u;
        QTest::newRow("null is no colour") << QByteArray("null") << false << 0u;
    }

    void colorReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QFETCH(quint32, argb);
        const auto color = ColorConverterNullable::fromJson(parse(json));
        QCOMPARE(color.has_value(), present);
        // In the null row the optional is empty and must not be dereferenced; the 0 in that row's
        // argb column only fills the place.
        if (present) {
            QCOMPARE(color->rgba(), argb);
        }
    }

    // Null counts as no colour in colorReads, whereas a value of the wrong kind must throw. The
    // number 16711680 equals 0xFF0000 and is refused all the same, because a colour is read from
    // text; the word red shows that colour names are not looked up.
    void colorRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number") << QByteArray("16711680");
        QTest::newRow("not hexadecimal") << QByteArray("\"#GG0000\"");
        QTest::newRow("a word") << QByteArray(R"("red")");
        QTest::newRow("object") << QByteArray(R"({"r":255})");
        QTest::newRow("empty text") << QByteArray(R"("")");
    }

    void colorRejects()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, ColorConverterNullable::fromJson(parse(json)));
    }

    // Whatever form was read, eight lower case digits follow the #. Leading zeros must stay: alpha
    // 0x0a is written as 0a, not as a single digit.
    void colorWrites_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("written");
        QTest::newRow("opaque, lower case with ff in front") << QByteArray("\"#D1B155\"") << "#ffd1b155";
        QTest::newRow("alpha kept") << QByteArray(R"("0A000000")") << "#0a000000";
        QTest::newRow("zero padded") << QByteArray("\"#00000001\"") << "#00000001";
    }

    void colorWrites()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, written);
        const Json out = ColorConverterNullable::toJson(ColorConverterNullable::fromJson(parse(json)));
        QCOMPARE(JsonText::toQString(out.get<std::string>()), written);
        QVERIFY(ColorConverterNullable::toJson(std::nullopt).is_null());
    }

    // The name is what stands between the last slash and the first dot after it. In the URL row
    // the folders go first, leaving "Brand.v2.otf", and the cut at the first dot gives "Brand"; a
    // cut at the last one would leave "Brand.v2".
    void familyName_data()
    {
        QTest::addColumn<QString>("fontFamily");
        QTest::addColumn<QString>("family");
        QTest::newRow("plain name") << "Pragmatica" << "Pragmatica";
        QTest::newRow("file path with folders and extension") << "assets/fonts/Helsa Display.ttf" << "Helsa Display";
        QTest::newRow("URL") << "https://cdn.example.com/fonts/Brand.v2.otf" << "Brand";
        QTest::newRow("dot without folders") << "Brand.otf" << "Brand";
        QTest::newRow("trailing slash leaves nothing") << "fonts/" << "";
    }

    void familyName()
    {
        QFETCH(QString, fontFamily);
        QTEST(TextStyleConverter::familyName(fontFamily), "family");
    }

    void textStyleReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");          // -1: absent
        // Spacing can be negative, as in the -0.14 row, so its marker lies further out than the -1
        // used for size and height.
        QTest::addColumn<double>("letterSpacing"); // -100: absent
        QTest::addColumn<double>("height");        // -1: absent
        QTest::addColumn<QString>("axes");

        // letter_spacing is a percentage of size in the JSON and an absolute value in the style: 2
        // per cent of 20 is 0.4. The axes column lists weight before width, under the tags wght
        // and wdth.
        QTest::newRow("all values") << QByteArray(R"({"font_family":"Pragmatica","size":20,"letter_spacing":2,"height":1,"weight":600,"width":80})")
                                    << "Pragmatica" << 20.0 << 0.4 << 1.0 << "wght=600 wdth=80";
        QTest::newRow("font file path") << QByteArray(R"({"font_family":"fonts/Brand Sans.ttf","size":12})") << "Brand Sans" << 12.0
                                        << -100.0 << -1.0 << "";
        QTest::newRow("spacing without size is none") << QByteArray(R"({"font_family":"A","letter_spacing":4})") << "A" << -1.0
                                                      << -100.0 << -1.0 << "";
        // Blanks are dropped even inside the number, so " 1 4 " reads as 14, and -1 per cent of 14
        // gives -0.14.
        QTest::newRow("numbers as text") << QByteArray(R"({"font_family":"A","size":" 1 4 ","letter_spacing":"-1","height":"1.5"})")
                                         << "A" << 14.0 << -0.14 << 1.5 << "";
        QTest::newRow("a number that does not parse is absent") << QByteArray(R"({"font_family":"A","size":"big","weight":"bold"})")
                                                                << "A" << -1.0 << -100.0 << -1.0 << "";
        QTest::newRow("width alone") << QByteArray(R"({"font_family":"A","width":65})") << "A" << -1.0 << -100.0 << -1.0
                                     << "wdth=65";
    }

    void textStyleReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, size);
        QFETCH(double, letterSpacing);
        QFETCH(double, height);
        QFETCH(QString, axes);
        const TextStyle style = TextStyleConverter::fromJson(parse(json));
        QTEST(style.fontFamily, "family");
        QCOMPARE(style.fontFamilyFallback, QStringList{QStringLiteral("Pragmatica")});
        QCOMPARE(style.fontSize.value_or(-1), size);
        // The spacing is a computed product, hence the tolerance. It is relative, so a row
        // expecting 0 would match an exact 0 only.
        QVERIFY(qFuzzyCompare(style.letterSpacing.value_or(-100), letterSpacing));
        QCOMPARE(style.height.value_or(-1), height);
        QStringList written;
        for (const FontVariation &variation : style.fontVariations) {
            written.append(QStringLiteral("%1=%2").arg(variation.axis).arg(variation.value));
        }
        QCOMPARE(written.join(QLatin1Char(' ')), axes);
        QVERIFY(!style.color.has_value());
    }

    // font_family is the one required member: the reading tests accept styles without the others,
    // and even a size of "big" there merely counts as absent.
    void textStyleRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no font_family") << QByteArray(R"({"size":12})");
        QTest::newRow("font_family not a string") << QByteArray(R"({"font_family":5})");
        QTest::newRow("not an object") << QByteArray(R"("Pragmatica")");
    }

    void textStyleRejects()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, TextStyleConverter::fromJson(parse(json)));
    }

    // The style holds spacing as an absolute value, so writing has to divide by the size again: 4
    // per cent of 12 is kept as 0.48 and returns as 4.0. Absent size, height and letter_spacing
    // are written as null, but absent weight and width are omitted altogether.
    void textStyleWrites_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("all values, spacing back in per cent")
            << QByteArray(R"({"font_family":"A","size":12,"letter_spacing":4,"height":1.25,"weight":450,"width":90})")
            << QByteArray(R"({"size":12.0,"height":1.25,"font_family":"A","letter_spacing":4.0,"weight":450.0,"width":90.0})");
        QTest::newRow("absent values are null, axes left out")
            << QByteArray(R"({"font_family":"A"})")
            << QByteArray(R"({"size":null,"height":null,"font_family":"A","letter_spacing":null})");
        QTest::newRow("a fraction of a per cent")
            << QByteArray(R"({"font_family":"A","size":14,"letter_spacing":1.7})")
            << QByteArray(R"({"size":14.0,"height":null,"font_family":"A","letter_spacing":1.7})");
    }

    void textStyleWrites()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        QCOMPARE(TextStyleConverter::toJson(TextStyleConverter::fromJson(parse(json))), parse(written));
    }

    void textStyleNullable()
    {
        QVERIFY(!TextStyleConverterNullable::fromJson(Json(nullptr)).has_value());
        QVERIFY(TextStyleConverterNullable::toJson(std::nullopt).is_null());
    }

    // Fractions round to the nearest whole number, 377.6 to 378 and 13.6 to 14, and values out of
    // range move to the nearest limit: weight 5000 becomes 1000, width 0 becomes 1. A pixel size
    // of -1 is what QFont reports when none was set.
    void axesBecomeWeightAndStretch_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("stretch");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("variable axes") << QByteArray(R"({"font_family":"A","size":20,"weight":650,"width":80})") << 650 << 80 << 20;
        QTest::newRow("fractional values round") << QByteArray(R"({"font_family":"A","size":13.6,"weight":377.6})") << 378 << 100 << 14;
        QTest::newRow("none given: normal") << QByteArray(R"({"font_family":"A"})") << 400 << 100 << -1;
        QTest::newRow("out of range is clamped") << QByteArray(R"({"font_family":"A","weight":5000,"width":0})") << 1000 << 1 << -1;
    }

    void axesBecomeWeightAndStretch()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, weight);
        QFETCH(int, stretch);
        QFETCH(int, pixelSize);
        const TextStyle style = TextStyleConverter::fromJson(parse(json));
        QCOMPARE(style.weightOrNormal(), weight);
        QCOMPARE(style.stretchOrNormal(), stretch);
        const QFont font = style.toFont();
        QCOMPARE(font.families(), (QStringList{QStringLiteral("A"), QStringLiteral("Pragmatica")}));
        QCOMPARE(font.pixelSize(), pixelSize);
        if (style.weight()) {
            QCOMPARE(int(font.weight()), weight);
        }
        // The width never becomes a squeeze that Qt synthesizes: family "A" has no condensed face.
        QCOMPARE(font.stretch(), int(QFont::AnyStretch));
    }

    // A width below 100 takes the real condensed face of the family where one is installed.
    void widthTakesTheCondensedFace_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("family");
        QTest::newRow("width 80: condensed face") << QByteArray(R"({"font_family":"Open Sans","size":20,"width":80})")
                                                 << "Open Sans Condensed";
        QTest::newRow("width 100: the family") << QByteArray(R"({"font_family":"Open Sans","size":20,"width":100})")
                                               << "Open Sans";
        QTest::newRow("no width: the family") << QByteArray(R"({"font_family":"Open Sans","size":20})") << "Open Sans";
    }

    void widthTakesTheCondensedFace()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, family);
        // The face is chosen among installed fonts, so the shipped ones must be registered before
        // toFont runs.
        FontsLoader::loadShippedFonts();
        const QFont font = TextStyleConverter::fromJson(parse(json)).toFont();
        QCOMPARE(font.families().first(), family);
        // families() holds only what was requested; QFontInfo tells which family Qt resolved, so a
        // condensed name without a matching font would fail here.
        QCOMPARE(QFontInfo(font).family(), family);
        QCOMPARE(font.stretch(), int(QFont::AnyStretch));
    }

    void fontCarriesSpacingAndDecoration()
    {
        // 2 per cent of 20 pixels makes 0.4. In steps of 1/64 that lies between 25/64 (0.390625)
        // and 26/64 (0.40625), which the tolerance below allows for. The height is a factor of the
        // size, so a line is 1.5 x 20 = 30 pixels high.
        TextStyle style = TextStyleConverter::fromJson(parse(R"({"font_family":"A","size":20,"letter_spacing":2,"height":1.5})"));
        style = style.withDecoration(TextStyle::Decoration::Underline).withColor(QColor(Qt::red));
        const QFont font = style.toFont();
        QCOMPARE(font.letterSpacingType(), QFont::AbsoluteSpacing);
        // QFont keeps spacing in 1/64 pixel.
        QVERIFY(qAbs(font.letterSpacing() - 0.4) <= 1.0 / 64);
        QVERIFY(font.underline());
        QCOMPARE(style.lineHeightPixels(), 30.0);
        QCOMPARE(style.colorOrInvalid(), QColor(Qt::red));
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output must be included after
// it; otherwise its meta-object code would not be built into the test.
GS_TEST_MAIN(TestDesignConverters)
#include "test_design_converters.moc"
