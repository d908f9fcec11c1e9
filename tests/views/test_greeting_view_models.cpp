/*
 * Data-driven Qt tests build each greeting view model or helper in a fresh TestEnvironment, feed
 * it a JSON context or design, and compare the values a view would read. Carousel timing runs on
 * the environment's virtual clock: the carousel's signals reach a view double, which answers
 * through positionMoved and pageSettled, and those answers start the next wait, so the loop runs
 * on only while a test advances the clock. Context and design are stored before the model is
 * built, except where a later change is the point. Code drawings are rendered to pixels and read
 * back with ZXing.
 */
#include "core/tools/barcode_drawing.h"
#include "core/tools/digit_spans.h"
#include "views/home/carousel_controller.h"
#include "views/home/carousel_pages.h"
#include "views/home/widget_anonym_model.h"
#include "views/home/widget_client_model.h"
#include "views/home/widget_idle_model.h"
#include "views/home/widget_profile_image_model.h"
#include "view_world.h"
#include "test_main.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

#include <ZXing/ReadBarcode.h>

using namespace std::chrono_literals;

namespace {

// A view that follows its carousel as the QML view does: a jump lands at once, an animation
// passes half-way 250 ms later and lands 500 ms later; each is reported (the position, the
// settled page). Records what it was told, with the virtual time in tenths of a second: "60:a1"
// is an animation to page 1 at 6.0 s.
class CarouselViewDouble : public QObject {
public:
    // The connections name this as their context object, so Qt drops them when the double goes.
    // Connections to lambdas need no Q_OBJECT, so the class can live in the anonymous namespace
    // without moc. Carousel and clock are held by reference and must outlive the double: the tests
    // declare it after both.
    CarouselViewDouble(CarouselController &carousel, VirtualClock &clock) : m_carousel(carousel), m_clock(clock)
    {
        // Log times count from here, so the double has to be built before the test advances the
        // clock.
        m_start = clock.nowPoint();
        // A jump has no timers: the new position is reported before the signal returns. An
        // animation that follows at the same instant, as in "185:j0" and "185:a1", therefore
        // starts after the carousel has heard of the jump.
        connect(&carousel, &CarouselController::jumpTo, this, [this](int page) {
            record(QStringLiteral("j"), page);
            m_carousel.positionMoved(page);
        });
        connect(&carousel, &CarouselController::animateTo, this, [this](int page) {
            record(QStringLiteral("a"), page);
            // Read now and captured by value, because the carousel's page may have changed by the
            // time the timer fires.
            const int from = m_carousel.page();
            // 0.51 puts the position just past the middle. From page 1 to 2 it is 1.51, which
            // CarouselPages::indexAt rounds to page 2, while an exact 1.5 still rounds down to 1.
            m_halfWay.startOnce(std::chrono::milliseconds(CarouselController::animationMs() / 2),
                                [this, from, page] { m_carousel.positionMoved(from + (page - from) * 0.51); });
            // Started together with the half-way timer, so the full animation length counts from
            // the order to move, not from the half-way report.
            m_landing.startOnce(std::chrono::milliseconds(CarouselController::animationMs()),
                                [this, page] { m_carousel.pageSettled(page); });
        });
    }

    QStringList log;

private:
    void record(const QString &kind, int page)
    {
        // Integer division cuts the time to whole tenths: 12250 ms gives 122 and 24750 ms gives
        // 247. The expected logs hold these cut values, not rounded ones.
        const auto tenths = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.nowPoint() - m_start).count() / 100;
        log.append(QStringLiteral("%1:%2%3").arg(tenths).arg(kind).arg(page));
    }

    CarouselController &m_carousel;
    VirtualClock &m_clock;
    Clock::TimePoint m_start;
    // Two timers, because both are pending during the first half of an animation.
    Timer m_halfWay;
    Timer m_landing;
};

// The picture of a drawing, `module` pixels a module, black on white.
QImage render(const BarcodeDrawing &drawing, int module)
{
    // One grey byte a pixel is the layout that decode() announces to ZXing as Lum, so the two
    // formats must change together.
    QImage image(drawing.width * module, drawing.height * module, QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels. The fill supplies the white that the dark modules are
    // read against wherever the SVG paints nothing.
    image.fill(Qt::white);
    QPainter painter(&image);
    QSvgRenderer(drawing.svg.toUtf8()).render(&painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

// Gives a null string when no code is found, which cannot equal the non-empty data of the test
// rows. ReadBarcode gets no hint about the format, so the picture alone must tell which kind of
// code it is.
QString decode(const QImage &image)
{
    // The view borrows the image's memory and must not outlive it. QImage pads rows to a multiple
    // of 4 bytes, so the row length is passed apart from the width: 90 pixels take 92 bytes. At 4
    // pixels a module the two are equal, at other sizes they may not be.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view);
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

} // namespace

// The greeting views' decisions: the carousel's pages and timing, the loyalty text's digits,
// the cards' choices and the code drawings.
class TestGreetingViewModels : public QObject {
    Q_OBJECT

private slots:
    // What the auto-advance tells the view over the first ticks, with the view landing on each
    // page 500 ms after it was told to move there.
    void carouselAutoAdvance_data()
    {
        // Row values are matched to columns by position and type, and QFETCH finds them by name,
        // so a change here needs the same change in the rows and in the test; a mismatch shows up
        // at run time, not when compiling.
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QStringList>("told");
        // Each wait starts when the view passes half-way to the new page: 6.25 s between moves.
        QTest::newRow("one image: every page the same image, back near the start past page 1")
            << 1 << 33
            << QStringList{"60:a1", "122:a2", "185:j0", "185:a1", "247:a2", "310:j0", "310:a1"};
        // The waits end at 6, 12.25, 18.5, 24.75 and 31 s. Page 4 shows the same image as page 1
        // (4 mod 3 = 1), so the jump at 31 s changes nothing on screen and the move to page 2
        // follows at once. The next move would be due at 37.25 s, after the 33 s run.
        QTest::newRow("three images: pages 1 to 4, then from 4 back to 1 and on to 2")
            << 3 << 33 << QStringList{"60:a1", "122:a2", "185:a3", "247:a4", "310:j1", "310:a2"};
        QTest::newRow("no images: nothing moves") << 0 << 30 << QStringList{};
    }

    void carouselAutoAdvance()
    {
        QFETCH(int, images);
        QFETCH(int, seconds);
        QFETCH(QStringList, told);
        TestEnvironment env;
        CarouselController carousel;
        // Connected before setCount and start, so a signal from either would be logged too, and
        // the exact comparison also proves that neither of them moves the view.
        CarouselViewDouble view(carousel, env.clock());
        carousel.setCount(images);
        carousel.start(0);
        // The whole run happens inside this call: the carousel's waits and the double's timers
        // fire in turn on virtual time.
        env.clock().advance(std::chrono::seconds(seconds));
        QCOMPARE(view.log, told);
    }

    // A swipe by the guest starts the 6-second wait over.
    void swipeRestartsTheWait()
    {
        TestEnvironment env;
        CarouselController carousel;
        CarouselViewDouble view(carousel, env.clock());
        carousel.setCount(3);
        carousel.start(0);
        env.clock().advance(4s);
        // The guest lands on page 1 at 4 s, two seconds before the first move was due. The new
        // wait ends at 4 + 6 = 10 s; had the old one gone on, the log would already hold a move at
        // 6 s.
        carousel.pageSettled(1);
        env.clock().advance(5900ms);
        QCOMPARE(view.log, QStringList{});
        // The last 100 ms complete the six seconds. The move goes to page 2, the page after the
        // one swiped to, not the page after the start.
        env.clock().advance(100ms);
        QCOMPARE(view.log, QStringList{"100:a2"});
    }

    // The index the indicator shows at a scroll position.
    void indexAtPosition_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::newRow("start") << 0.0 << 3 << 0;
        // The position is rounded to a page, halves downwards, and the page modulo the count gives
        // the image: 1.51 is page 2 and image 2, 2.6 is page 3 and image 0, and 7.2 with one image
        // is page 7 and image 0.
        QTest::newRow("exactly half rounds down") << 1.5 << 3 << 1;
        QTest::newRow("past half rounds up") << 1.51 << 3 << 2;
        QTest::newRow("page 3 shows image 0") << 2.6 << 3 << 0;
        QTest::newRow("page 4 shows image 1") << 4.0 << 3 << 1;
        QTest::newRow("one image") << 7.2 << 1 << 0;
        QTest::newRow("no images") << 1.0 << 0 << -1;
    }

    void indexAtPosition()
    {
        QFETCH(double, position);
        QFETCH(int, count);
        QFETCH(int, index);
        // Without images indexAt returns an empty optional. The table writes that as -1, which is
        // not a valid index.
        QCOMPARE(CarouselPages::indexAt(position, count).value_or(-1), index);
    }

    // The idle view keeps only the images that did not fail, and drops one that fails at once.
    void idleDropsFailedImages()
    {
        TestEnvironment env;
        registerViewServices();
        // The slashes are escaped in JSON: moc reads "//" inside a raw string as a comment and
        // then misses this class.
        storeContext(R"({"greetingPromoImages":["http:\/\/i/a.jpg","http:\/\/i/b.jpg","http:\/\/i/c.jpg"],"orderOpened":false})");
        WidgetIdleModel idle(viewServices());
        // QCOMPARE leaves the test function when it fails, so the at(1) below is reached only with
        // a count of 3.
        QCOMPARE(idle.count(), 3);
        QCOMPARE(idle.carousel()->count(), 3);
        // Created after the model is built, so the one change counted below comes from the failed
        // image.
        QSignalSpy changed(&idle, &WidgetIdleModel::changed);
        // The failure is reported with the string taken from sources(), while images() and the log
        // name the image by its URL in the context.
        idle.imageFailed(idle.sources().at(1), QStringLiteral("404"));
        QCOMPARE(idle.images(), (QStringList{"http://i/a.jpg", "http://i/c.jpg"}));
        QCOMPARE(idle.carousel()->count(), 2);
        QCOMPARE(changed.count(), 1);
        QVERIFY(env.log().contains(QStringLiteral("Failed show http://i/b.jpg")));
        // A later context with the same image still leaves it out.
        storeContext(R"({"greetingPromoImages":["http:\/\/i/b.jpg"],"orderOpened":false})");
        // The failure is remembered by image, not by position: b.jpg was second in the first list
        // and is the sole entry of this one.
        QCOMPARE(idle.count(), 0);
    }

    void loyaltyDigitSpans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("spans");
        // "#" marks a run of digits.
        QTest::newRow("digits inside") << QStringLiteral("Скидка 10% и 500 баллов")
                                       << QStringList{"Скидка ", "#10", "% и ", "#500", " баллов"};
        QTest::newRow("digits at both ends") << "12 из 34" << QStringList{"#12", " из ", "#34"};
        QTest::newRow("only digits") << "2024" << QStringList{"#2024"};
        QTest::newRow("no digits") << "Бонусы" << QStringList{"Бонусы"};
        QTest::newRow("empty") << "" << QStringList{};
        // A run holds digits and nothing else, so "1.5" gives three spans, just as "10%" leaves
        // its percent sign to the text that follows.
        QTest::newRow("decimal point splits runs") << "1.5" << QStringList{"#1", ".", "#5"};
        // The first character is an Arabic-Indic three. QChar::isDigit accepts it, so the split
        // has to compare with 0 to 9 itself.
        QTest::newRow("other scripts' digits are text") << QStringLiteral("٣ x") << QStringList{QStringLiteral("٣ x")};
    }

    void loyaltyDigitSpans()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, spans);
        QStringList got;
        // The spans come in text order and lose no character, separators and spaces included:
        // without the marks, the expected pieces of each row join up to the original text.
        for (const DigitSpans::Span &span : DigitSpans::split(text)) {
            got.append(span.digits ? QLatin1Char('#') + span.text : span.text);
        }
        QCOMPARE(got, spans);
    }

    // The anonymous card shows with a greeting or a loyalty text, never for a QR code alone.
    void anonymCardShown_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("qr");
        QTest::addColumn<bool>("loyaltyText");
        // A plain literal streamed into a row becomes a QString, so values for a QByteArray column
        // need the explicit type.
        QTest::newRow("no context") << QByteArray() << false << false << false;
        // The QR data is there, yet showQr() is expected to be false too: a card that is not shown
        // offers no code.
        QTest::newRow("only the QR data") << QByteArray(R"({"order":{"loyalty":{"anonymousQrData":"q"}}})") << false << false << false;
        QTest::newRow("greeting and QR") << QByteArray(R"({"order":{"loyalty":{"anonymousGreetingText":"Привет","anonymousQrData":"q"}}})")
                                         << true << true << false;
        QTest::newRow("loyalty text only") << QByteArray(R"({"order":{"loyalty":{"anonymousLoyaltyText":"Скидка 5%"}}})")
                                           << true << false << true;
    }

    void anonymCardShown()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, shown);
        QFETCH(bool, qr);
        QFETCH(bool, loyaltyText);
        TestEnvironment env;
        registerViewServices();
        // The row without JSON stores nothing at all, so the model starts with no context, which
        // is a different case from a context with empty fields.
        if (!json.isEmpty()) {
            storeContext(json.constData());
        }
        WidgetAnonymModel anonym(viewServices());
        QCOMPARE(anonym.isShown(), shown);
        QCOMPARE(anonym.showQr(), qr);
        QCOMPARE(anonym.showLoyaltyText(), loyaltyText);
    }

    // Digits of the loyalty text in "general", the rest in the card's text colour, which stands
    // out from the card in every preset and theme.
    void anonymCardColours_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("textKey");
        // Each preset keeps its text key in both themes; what may change is the colour behind the
        // key. addRow formats names as printf does, giving "basic dark" for example.
        for (const char *theme : {"light", "dark"}) {
            QTest::addRow("basic %s", theme) << "basic" << theme << "plain_2";
            QTest::addRow("classic %s", theme) << "classic" << theme << "basic_1";
            QTest::addRow("modern %s", theme) << "modern" << theme << "basic_1";
        }
    }

    void anonymCardColours()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QString, textKey);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        // The text combines digits, lower case and markup, so the comparison at the end covers
        // colouring, capitals and escaping at once.
        storeContext(R"({"order":{"loyalty":{"anonymousGreetingText":"Привет","anonymousLoyaltyText":"Скидка 10% <b>"}}})");
        WidgetAnonymModel anonym(viewServices());
        const auto design = di::get<ServiceQuorelDesign>();
        const QColor text = design->color(textKey);
        QCOMPARE(anonym.greetingStyle().colorOrInvalid(), text);
        QCOMPARE(anonym.loyaltyStyle().colorOrInvalid(), text);
        QCOMPARE(anonym.cardColor(), design->color(QStringLiteral("plain_1")));
        // The weights add up to 1, so the value runs from 0 for black to 1 for white, and the
        // limit of 0.5 asks for half of that range between text and card.
        const auto luminance = [](const QColor &c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
        QVERIFY2(std::abs(luminance(text) - luminance(anonym.cardColor())) > 0.5, qPrintable(text.name()));
        const QString general = design->color(QStringLiteral("general")).name();
        // Capitals must come before escaping, as the other order would turn "&lt;" into "&LT;".
        // The percent sign after the font tag is plain text to arg(), because no digit follows it.
        QCOMPARE(anonym.loyaltyStyledText(),
                 QStringLiteral("СКИДКА <font color=\"%1\">10</font>% &lt;B&gt;").arg(general));
    }

    // The client card's message and height (texts in capitals, as the default design asks).
    void clientCard_data()
    {
        QTest::addColumn<QByteArray>("loyalty");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bonus");
        QTest::newRow("greeting message") << QByteArray(R"({"clientGreetingMessage":"Рады видеть","bonusEarnEnabled":true,"clientPointsTotal":12500})")
                                          << "РАДЫ ВИДЕТЬ" << 416 << true;
        // With nothing to say the card is 200 high; a greeting message or the recommendations
        // title makes it 416.
        QTest::newRow("no message") << QByteArray(R"({})") << "" << 200 << false;
        QTest::newRow("recommendations without promotions: the title, tall")
            << QByteArray(R"({"recommendations":[{"name":"Суп","imageUrl":""}]})") << "РЕКОМЕНДУЕМ\nПОПРОБОВАТЬ" << 416 << false;
        QTest::newRow("recommendations and a promotion: the greeting message")
            << QByteArray(R"({"clientGreetingMessage":"Рады","recommendations":[{"name":"Суп"}],"promotions":[{"name":"П","imageUrl":""}]})")
            << "РАДЫ" << 416 << false;
    }

    void clientCard()
    {
        QFETCH(QByteArray, loyalty);
        QFETCH(QString, message);
        QFETCH(int, height);
        QFETCH(bool, bonus);
        TestEnvironment env;
        registerViewServices();
        // The row's loyalty object is pasted in as text, and the two closing braces end the order
        // and the root.
        const QByteArray json = R"({"order":{"client":{"name":"Алия"},"loyalty":)" + loyalty + "}}";
        storeContext(json.constData());
        WidgetClientModel client(viewServices());
        QVERIFY(client.isShown());
        QCOMPARE(client.message(), message);
        QCOMPARE(client.designHeight(), height);
        QCOMPARE(client.showBonus(), bonus);
        // Texts in capitals, as the default design asks.
        QCOMPARE(client.name(), QStringLiteral("АЛИЯ"));
        // The no-break space U+00A0 groups the thousands, so 12500 written with an ordinary space
        // would not match.
        if (bonus) {
            QCOMPARE(client.bonusText(), QStringLiteral("12\u00A0500"));
        }
    }

    void clientCardHiddenWithoutClient()
    {
        TestEnvironment env;
        registerViewServices();
        storeContext(R"({"order":{"loyalty":{"clientGreetingMessage":"Рады"}}})");
        WidgetClientModel client(viewServices());
        QVERIFY(!client.isShown());
    }

    // The avatar placeholder: the tinted default avatar on a "general" disc unless the design
    // names an avatar placeholder.
    void profilePlaceholder_data()
    {
        QTest::addColumn<QByteArray>("design");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("tinted");
        QTest::newRow("none named: default avatar, tinted") << QByteArray("{}") << "general"
                                                            << "assets/images/profile_male.svg" << true;
        // Naming a male placeholder does not put it to use: the source stays the default drawing,
        // but the disc changes to "basic_1" and the tint goes.
        QTest::newRow("only a male one: the default drawing untinted")
            << QByteArray(R"({"avatar_placeholder_male":"img/m.png"})") << "basic_1" << "assets/images/profile_male.svg" << false;
        // Only the file name of "img/n.png" survives; the directory is replaced by the resource
        // path.
        QTest::newRow("neutral named: that asset")
            << QByteArray(R"({"avatar_placeholder_neutral":"img/n.png"})") << "basic_1" << "qrc:/assets/images/n.png" << false;
    }

    void profilePlaceholder()
    {
        QFETCH(QByteArray, design);
        QFETCH(QString, background);
        QFETCH(QString, source);
        QFETCH(bool, tinted);
        TestEnvironment env;
        registerViewServices();
        applyDesign(JsonText::parse(design));
        storeContext(R"({"order":{"client":{"name":"Алия"}}})");
        WidgetProfileImageModel profile(viewServices());
        // The client has a name and no picture, which leaves the model on its placeholder.
        QVERIFY(!profile.showImage());
        QCOMPARE(profile.placeholderBackground(), di::get<ServiceQuorelDesign>()->color(background));
        QCOMPARE(profile.placeholderSource(), source);
        // An invalid QColor is how the model says that no tint applies.
        QCOMPARE(profile.placeholderTint().isValid(), tinted);
    }

    // What each code type draws, and the placeholder for data beyond a QR code's capacity.
    void barcodeDrawings_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("logged");
        QTest::newRow("qr") << "https://loyalty.example/join?id=42" << "qr" << "qr" << false;
        // The last digit is the check digit: the first twelve, weighted 1 and 3 in turn, add up to
        // 89, and 1 brings that to 90. The code must read back with it.
        QTest::newRow("ean13, type trimmed and in capitals") << "4006381333931" << " EAN13 " << "linear" << false;
        QTest::newRow("code128") << "GS-2024-001" << "code128" << "linear" << false;
        QTest::newRow("code39") << "ABC-123" << "code39" << "linear" << false;
        QTest::newRow("ean8") << "96385074" << "ean8" << "linear" << false;
        QTest::newRow("upca") << "036000291452" << "upca" << "linear" << false;
        QTest::newRow("ean13 with letters: QR instead, logged") << "ABC" << "ean13" << "qr" << true;
        QTest::newRow("ean5 has no writer: QR instead, logged") << "52495" << "ean5" << "qr" << true;
        QTest::newRow("unknown type: QR, nothing logged") << "x" << "pdf417" << "qr" << false;
        // The largest QR code holds 2953 bytes, so 3000 of these characters do not fit even at one
        // byte each.
        QTest::newRow("beyond a QR code's capacity: placeholder, logged") << QString(3000, QChar(0x0416)) << "qr"
                                                                          << "placeholder" << true;
    }

    void barcodeDrawings()
    {
        QFETCH(QString, data);
        QFETCH(QString, type);
        QFETCH(QString, drawn);
        QFETCH(bool, logged);
        TestEnvironment env;
        const BarcodeDrawing drawing = BarcodeDrawing::draw(data, type);
        // Checked ahead of the early return below, so that it covers the placeholder row as well.
        QCOMPARE(env.log().contains(QStringLiteral("Barcode error")), logged);
        if (drawn == QStringLiteral("placeholder")) {
            QVERIFY(drawing.isEmpty());
            QVERIFY(drawing.tooLong);
            return;
        }
        QVERIFY(!drawing.isEmpty());
        // The shape tells the kinds apart: a QR code is as wide as it is high, the linear codes
        // are not.
        QCOMPARE(drawing.width == drawing.height, drawn == QStringLiteral("qr"));
        // Every drawing reads back as its data.
        QCOMPARE(decode(render(drawing, 4)), data);
    }
};

// The class has Q_OBJECT inside a .cpp, so moc's output for it is included below, after the full
// class definition.
GS_TEST_MAIN(TestGreetingViewModels)
#include "test_greeting_view_models.moc"
