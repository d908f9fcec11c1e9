/*
 * Checks the classes that feed the QML views with colours, texts and state, by building them in
 * C++ and reading their getters. Most tests set up a TestEnvironment, register the services, apply
 * a design, build the object under test, and then change the design, context, scale or clock while
 * the object lives. The services have to be registered before any object that takes
 * viewServices(), and a design has to be applied before designColor resolves a colour name against
 * it. Static helpers such as contentWidth or CounterFormat::format are called with no setup at
 * all. Expected colours travel through the data rows as names, so most rows stay valid when a
 * palette value changes.
 */
#include "core/app_translates.h"
#include "core/services/service_assets.h"
#include "core/tools/counter_format.h"
#include "core/tools/tools_color.h"
#include "views/widgets/counter_roll_controller.h"
#include "views/order/dialog_payment_model.h"
#include "views/service/dialog_settings_pin_state.h"
#include "views/singletons/dialog_styles.h"
#include "views/singletons/prices_qml.h"
#include "views/home/screen_home_state.h"
#include "views/singletons/texts_qml.h"
#include "views/singletons/widget_styles.h"
#include "link_world.h"
#include "view_world.h"
#include "test_main.h"

#include <QtTest>

namespace {

// Takes the colour by value, so the caller's colour keeps its own alpha. The value is on QColor's
// 0 to 255 scale: 102 is 40 % opaque (102 / 255 = 0.4), 204 is 80 % and 26 is about 10 %.
QColor alpha(QColor color, int value)
{
    color.setAlpha(value);
    return color;
}

// A context from a JSON text (as the POS plugin sends it).
} // namespace

// The looks of designed widgets and dialogs by preset and theme, the payment dialog and the
// home screen's choices.
class TestViewModels : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with widgetColoursByPreset by the "_data" suffix and runs that test
    // once per row. Each row must stream its values in the order of the columns below, with the
    // same types. The colours are names, because no design is applied yet when the rows are built.
    void widgetColoursByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("buttonDisabled");
        QTest::addColumn<QString>("buttonText");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("divider");
        QTest::addColumn<QString>("dividerDark");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("roundDots");

        QTest::newRow("basic light") << "basic" << "light" << "general" << "basic_1" << "basic_1" << "basic_3"
                                     << "basic_2" << "basic_2" << "plain_1" << true;
        QTest::newRow("basic dark") << "basic" << "dark" << "general" << "basic_1" << "basic_1" << "basic_3"
                                    << "basic_2" << "basic_2" << "plain_1" << true;
        // The empty theme stands for a design that names none. Its expectations equal those of the
        // "classic light" row, so for these widgets the classic preset looks the same either way.
        QTest::newRow("classic dark") << "classic" << "" << "general" << "secondary" << "basic_3" << "basic_2"
                                      << "secondary" << "secondary" << "basic_3" << true;
        QTest::newRow("classic light") << "classic" << "light" << "general" << "secondary" << "basic_3" << "basic_2"
                                       << "secondary" << "secondary" << "basic_3" << true;
        // The two modern rows differ in one name: the button text is "basic_3" in light and
        // "basic_1" in dark. They are also the rows with square progress dots and with the accent
        // colour as the page.
        QTest::newRow("modern light") << "modern" << "light" << "secondary" << "dark_1" << "basic_3" << "basic_3"
                                      << "basic_2" << "basic_3" << "general" << false;
        QTest::newRow("modern dark") << "modern" << "dark" << "secondary" << "dark_1" << "basic_1" << "basic_3"
                                     << "basic_2" << "basic_3" << "general" << false;
    }

    // Works in two stages on one WidgetStyles object: first the shipped design with the row's
    // preset and theme, then a bare design of just those two. The second stage needs the object to
    // answer from the design in force now, not from the one it was built under.
    void widgetColoursByPreset()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        WidgetStyles styles(viewServices());

        QFETCH(QString, button);
        QFETCH(QString, buttonDisabled);
        QFETCH(QString, buttonText);
        QFETCH(QString, icon);
        QFETCH(QString, divider);
        QFETCH(QString, dividerDark);
        QFETCH(QString, page);
        QFETCH(bool, roundDots);
        // The pointer that qPrintable gives lives until the end of the full expression, so the
        // name is turned into a colour inside the same comparison instead of being kept in a
        // variable.
        QCOMPARE(styles.buttonColor(), designColor(qPrintable(button)));
        QCOMPARE(styles.buttonDisabledColor(), designColor(qPrintable(buttonDisabled)));
        // The shipped configuration names the primary buttons' text colour (readable on basic's
        // red); the preset's own choice shows in a design that names none.
        QCOMPARE(styles.buttonTextColor(), QColor(QStringLiteral("#080808")));
        QCOMPARE(styles.iconColor(), designColor(qPrintable(icon)));
        QCOMPARE(styles.dividerColor(), designColor(qPrintable(divider)));
        QCOMPARE(styles.dividerDarkColor(), designColor(qPrintable(dividerDark)));
        QCOMPARE(styles.pageColor(), designColor(qPrintable(page)));
        QCOMPARE(styles.progressDotColor(), styles.buttonColor());
        QCOMPARE(styles.progressDotsRound(), roundDots);
        // Alphas of the loading shimmer, the same for every row: 77 / 255 is about 0.3 for the
        // base and 153 / 255 is 0.6 for the highlight.
        QCOMPARE(styles.shimmerBaseColor().alpha(), 77);
        QCOMPARE(styles.shimmerHighlightColor().alpha(), 153);
        Json own = Json::object();
        own["preset"] = preset.toStdString();
        // With an empty theme the key is left out altogether, so that the design names no theme,
        // which is not the same input as a theme that is an empty string.
        if (!theme.isEmpty()) {
            own["color_theme"] = theme.toStdString();
        }
        applyDesign(own);
        // The buttonText column is used here for the first time: this design has no
        // "button_primary_text_color", so the preset's own choice comes through.
        QCOMPARE(styles.buttonTextColor(), designColor(qPrintable(buttonText)));
    }

    // One WidgetStyles object is read under two designs in turn. The first leaves the button
    // values out and shows the classic defaults; the second configures them and must win over the
    // modern preset.
    void buttonsFollowConfiguredValues()
    {
        TestEnvironment env;
        registerViewServices();
        applyDesign(Json{{"preset", "classic"}});
        WidgetStyles styles(viewServices());
        // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing at zero,
        // so the radius has to be exactly 0 here.
        QCOMPARE(styles.buttonRadius(), 0.0);
        QCOMPARE(styles.dividerSize(), 1.5);
        // Alpha 0 makes the cover over a disabled button invisible: classic marks the disabled
        // state by other means than a veil.
        QCOMPARE(styles.buttonDisabledCover().alpha(), 0);

        // The radius is given as a JSON string, "12", and must still come out as the number 12.0.
        applyDesign(Json{{"preset", "modern"}, {"button_border_radius", "12"}, {"button_primary_text_color", "#123456"}});
        QCOMPARE(styles.buttonRadius(), 12.0);
        QCOMPARE(styles.buttonTextColor(), QColor(0x12, 0x34, 0x56));
        // The configured text colour holds for the disabled button too; the cover drawn over it is
        // what sets the two states apart in modern.
        QCOMPARE(styles.buttonDisabledTextColor(), QColor(0x12, 0x34, 0x56));
        // Modern covers a disabled button with black at alpha 26.
        QCOMPARE(styles.buttonDisabledCover(), alpha(designColor("plain_1"), 26));
    }

    // The alignment travels as an int, since the getter is compared as a number; the casts in the
    // rows keep the column type and the streamed type equal. The barrier is split into a colour
    // name and an alpha, which the test joins again with alpha().
    void dialogColoursByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("barrier");
        QTest::addColumn<int>("barrierAlpha");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("errorAlignment");
        QTest::addColumn<bool>("errorAfterTitle");

        QTest::newRow("basic") << "basic" << "light" << "plain_2" << 102 << "plain_1" << "basic_3" << int(Qt::AlignLeft) << true;
        QTest::newRow("classic dark") << "classic" << "dark" << "superdark" << 204 << "basic_3" << "basic_2"
                                      << int(Qt::AlignHCenter) << false;
        QTest::newRow("modern light") << "modern" << "light" << "plain_1" << 102 << "basic_3" << "basic_1"
                                      << int(Qt::AlignHCenter) << false;
        QTest::newRow("modern dark") << "modern" << "dark" << "plain_1" << 102 << "basic_1" << "basic_3"
                                     << int(Qt::AlignHCenter) << false;
    }

    // Covers the look shared by alert dialogs: the barrier behind, the box, and title and message
    // in one text colour. The contrast limits at the end use the row's real colours, so a palette
    // change can break them even when every name still matches.
    void dialogColoursByPreset()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QString, barrier);
        QFETCH(int, barrierAlpha);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, errorAlignment);
        QFETCH(bool, errorAfterTitle);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        DialogStyles styles(viewServices());

        QCOMPARE(styles.barrierColor(), alpha(designColor(qPrintable(barrier)), barrierAlpha));
        // With no tone of its own configured, the progress dialog takes the barrier's colour,
        // alpha included. The preloaderTone test covers the configured case.
        QCOMPARE(styles.progressDialogColor(), styles.barrierColor());
        QCOMPARE(styles.dialogColor(), designColor(qPrintable(box)));
        QCOMPARE(styles.alertTitleStyle().colorOrInvalid(), designColor(qPrintable(text)));
        QCOMPARE(styles.alertMessageStyle().colorOrInvalid(), designColor(qPrintable(text)));
        QCOMPARE(styles.alertErrorAlignment(), errorAlignment);
        QCOMPARE(styles.alertErrorAfterTitle(), errorAfterTitle);
        QCOMPARE(styles.alertSecondaryOutlined(), preset == QLatin1String("basic"));
        // The close icon stands out on the dialog in every preset and theme.
        QVERIFY(ToolsColor::contrast(styles.closeIconColor(), styles.dialogColor()) > 3);
        // So does the error label.
        QVERIFY(ToolsColor::contrast(styles.alertErrorStyle().colorOrInvalid(), styles.dialogColor()) > 2.5);
    }

    // Reads font weights and the countdown badge in two shipped looks and then in a bare design,
    // all through one DialogStyles object, so each applyDesign step must show in the getters that
    // follow it.
    void alertStylesCarryTheirWeights()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        DialogStyles styles(viewServices());
        QCOMPARE(styles.alertTitleStyle().weightOrNormal(), 500);
        QCOMPARE(styles.alertErrorStyle().weightOrNormal(), 600);
        // The countdown stands on the primary button: in the buttons' text colour that the shipped
        // configuration names.
        QCOMPARE(styles.alertBadgeStyle().colorOrInvalid(), QColor(QStringLiteral("#080808")));
        // The border's opacity is compared with a tolerance because an alpha held in 8 bits cannot
        // be exactly one half: 127 / 255 is 0.498 and 128 / 255 is 0.502, both within 0.01 of 0.5.
        QVERIFY(qAbs(styles.alertBadgeBorderColor().alphaF() - 0.5) < 0.01);

        applyShippedDesign(QStringLiteral("modern"), QStringLiteral("light"));
        QCOMPARE(styles.alertTitleStyle().weightOrNormal(), 800);
        // "dark_1" would be 583030 on 202020: the accent stands out there.
        QCOMPARE(styles.alertErrorStyle().colorOrInvalid(), designColor("general"));
        QCOMPARE(styles.alertBadgeStyle().colorOrInvalid(), QColor(QStringLiteral("#080808")));
        QVERIFY(qAbs(styles.alertBadgeBorderColor().alphaF() - 0.3) < 0.01);
        // Without a named button text colour, the preset's own.
        Json own = Json::object();
        // This design gives a preset and a theme but no button text colour. The badge then falls
        // back to "basic_3", the same name that the "modern light" row of
        // widgetColoursByPreset_data expects for button text.
        own["preset"] = "modern";
        own["color_theme"] = "light";
        applyDesign(own);
        QCOMPARE(styles.alertBadgeStyle().colorOrInvalid(), designColor("basic_3"));
    }

    // The rows pin down one rule: the wanted width is cut to 80 % of the window less a 60 px
    // frame, then raised to the minimum, and the result does not go below zero.
    void dialogContentWidth_data()
    {
        QTest::addColumn<double>("wanted");
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("width");
        QTest::newRow("as the content asks") << 300.0 << 1024.0 << 0.0 << 300.0;
        // 80 % of 1024 is 819.2, and less the 60 px frame that leaves 759.2, well under the 2000
        // asked for.
        QTest::newRow("80 % of the window less the frame") << 2000.0 << 1024.0 << 0.0 << 759.2;
        // A window width of 0 means it is not known yet. The limit is then a fixed 800, and 800 -
        // 60 = 740.
        QTest::newRow("window unknown: 800 less the frame") << 2000.0 << 0.0 << 0.0 << 740.0;
        QTest::newRow("at least the minimum") << 100.0 << 1024.0 << 290.0 << 290.0;
        // The window allows 300 * 0.8 - 60 = 180, less than the minimum of 290. The minimum is
        // applied last, so the content gets 290 even though that exceeds the 80 % share.
        QTest::newRow("the minimum beats a narrow window") << 500.0 << 300.0 << 290.0 << 290.0;
        // Here the limit itself turns negative, 50 * 0.8 - 60 = -20, and with no minimum to lift
        // it the width stops at 0.
        QTest::newRow("never below zero") << 500.0 << 50.0 << 0.0 << 0.0;
    }

    void dialogContentWidth()
    {
        QFETCH(double, wanted);
        QFETCH(double, window);
        QFETCH(double, minimum);
        QFETCH(double, width);
        QCOMPARE(DialogStyles::contentWidth(wanted, window, minimum), width);
    }

    void preloaderTone()
    {
        TestEnvironment env;
        registerViewServices();
        // Qt reads an eight-digit colour text as #AARRGGBB, so the leading 80 is the alpha. The
        // QColor constructor takes alpha last, which is why 0x80 moves to the end in the
        // comparison.
        applyDesign(Json{{"preset", "modern"}, {"preloader_tone", "#80112233"}});
        QCOMPARE(DialogStyles(viewServices()).progressDialogColor(), QColor(0x11, 0x22, 0x33, 0x80));
    }

    // The source keeps the last part of the configured path and its letter case, and drops the
    // host and folders: "brand/dish_stub.SVG" becomes "qrc:/assets/images/dish_stub.SVG". The kind
    // is a separate answer: the "gif" row expects a source and still the Dots kind, and the Empty
    // rows have a source as well.
    void preloader_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source");

        QTest::newRow("none") << "" << int(WidgetStyles::PreloaderKind::Dots) << "";
        QTest::newRow("gif") << "https://cdn.example.ru/loader.GIF" << int(WidgetStyles::PreloaderKind::Dots)
                             << "qrc:/assets/images/loader.GIF";
        QTest::newRow("shipped svg") << "brand/dish_stub.SVG" << int(WidgetStyles::PreloaderKind::Empty)
                                     << "qrc:/assets/images/dish_stub.SVG";
        QTest::newRow("svg") << "https://cdn.example.ru/brand/profile_male.svg" << int(WidgetStyles::PreloaderKind::Svg)
                             << "qrc:/assets/images/profile_male.svg";
        QTest::newRow("missing png") << "loader.png" << int(WidgetStyles::PreloaderKind::Empty)
                                     << "qrc:/assets/images/loader.png";
    }

    // The order matters: the design names the file, the asset service then loads it, and the
    // styles are asked last. Asking before the load has finished would test the state of a
    // start-up still under way.
    void preloader()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, source);
        TestEnvironment env;
        registerViewServices();
        Json design{{"preset", "basic"}};
        // An empty file name means that the design has no "preloader_file" key at all, which is
        // the "none" row.
        if (!file.isEmpty()) {
            design["preloader_file"] = file.toStdString();
        }
        applyDesign(design);
        // The asset service loads the preloader image named by the design at start-up.
        waitTask(di::get<ServiceAssets>()->init());

        WidgetStyles styles(viewServices());
        QCOMPARE(int(styles.preloaderKind()), kind);
        QCOMPARE(styles.preloaderSource().toString(), source);
    }

    // The argument is the background behind the status bar: a light one calls for dark icons.
    // Besides the two extremes, a light yellow and a dark grey check that the decision goes by
    // lightness and not by equality with white or black.
    void statusBarIcons()
    {
        QVERIFY(WidgetStyles::statusBarIconsDark(Qt::white));
        QVERIFY(!WidgetStyles::statusBarIconsDark(Qt::black));
        QVERIFY(WidgetStyles::statusBarIconsDark(QColor(0xFF, 0xDC, 0x60)));
        QVERIFY(!WidgetStyles::statusBarIconsDark(QColor(0x30, 0x30, 0x30)));
    }

    // 21 is the largest ratio WCAG's formula can give: (1 + 0.05) / (0 + 0.05). Equal colours give
    // 1. Against the yellow, that formula gives the near-black candidate about 12 and the
    // near-white one about 1.2, so the dark one is picked.
    void contrast()
    {
        QCOMPARE(qRound(ToolsColor::contrast(Qt::black, Qt::white)), 21);
        QCOMPARE(ToolsColor::contrast(Qt::red, Qt::red), 1.0);
        QCOMPARE(ToolsColor::mostReadableOn(QColor(0xFF, 0xDC, 0x60), {QColor(0xF0, 0xF0, 0xF0), QColor(0x20, 0x20, 0x20)}),
                 QColor(0x20, 0x20, 0x20));
    }

    // Follows one TextsQml object through a design change. While caps are on, upper() holds the
    // texts in capitals; once the design turns them off, the same call returns the texts as
    // written.
    void textsForViews()
    {
        TestEnvironment env;
        registerViewServices();
        TextsQml texts(viewServices());
        QCOMPARE(texts.texts().value(QStringLiteral("orderTitle")).toString(), QStringLiteral("Заказ"));
        QCOMPARE(texts.upper().value(QStringLiteral("orderTitle")).toString(), QStringLiteral("ЗАКАЗ"));
        // Every one of the 47 text keys reaches the views.
        QCOMPARE(texts.texts().size(), 47);
        QVERIFY(texts.caps());

        // The spy has to exist before the design is applied, since it records just the signals
        // sent after its creation. The views depend on this signal to read the texts again.
        QSignalSpy changed(&texts, &TextsQml::changed);
        applyDesign(Json{{"preset", "basic"}, {"caps", "off"}});
        QVERIFY(!changed.isEmpty());
        QVERIFY(!texts.caps());
        QCOMPARE(texts.upper().value(QStringLiteral("orderTitle")).toString(), QStringLiteral("Заказ"));
        // Upper-casing may lengthen a text: the German sharp s becomes two letters, so code that
        // uses the result cannot rely on the original length.
        QCOMPARE(TextsQml::upperIfDefault(QStringLiteral("Straße"), true), QStringLiteral("STRASSE"));
        QCOMPARE(TextsQml::upperIfDefault(QStringLiteral("Straße"), false), QStringLiteral("Straße"));
    }

    void prices()
    {
        TestEnvironment env;
        registerPageServices();
        QCOMPARE(PricesQml(viewServices()).currencySign(), QStringLiteral("\u20BD"));
        // Thousands are parted by a no-break space (U+00A0), so that a price does not wrap in the
        // middle. A fraction is filled up to two digits, 1234.5 giving "234.50" after the space,
        // while a whole price such as 150 shows no decimals. Text that is not a number gives an
        // empty string.
        QCOMPARE(PricesQml::optionalDot(QStringLiteral("1234.5")), QStringLiteral("1\u00A0234.50"));
        QCOMPARE(PricesQml::optionalDot(QStringLiteral("150")), QStringLiteral("150"));
        QCOMPARE(PricesQml::optionalDot(QStringLiteral("not a number")), QString());
        QCOMPARE(PricesQml::counterText(150, 0, QStringLiteral(" "), QStringLiteral("\u2014"), QString()),
                 QStringLiteral("\u2014150"));
    }

    // The separator parts the groups of three digits, while the decimal mark stays a point
    // whatever the separator is. That is why 1234.1 with "." and two decimals reads "1.234.10".
    // The minus sign stands before the first group, as in "-1 500.50".
    void counterText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");

        QTest::newRow("total rounded up") << 1235.0 << 0 << "." << "1.235";
        QTest::newRow("total kept") << 1234.1 << 2 << "." << "1.234.10";
        QTest::newRow("discount") << 150.0 << 0 << " " << "150";
        QTest::newRow("millions") << 1234567.0 << 0 << " " << "1 234 567";
        // During a roll the value passes through fractions; with a precision of 0 they are rounded
        // away, 617.4 showing as "617".
        QTest::newRow("mid roll") << 617.4 << 0 << "." << "617";
        QTest::newRow("half away") << 0.005 << 2 << " " << "0.01";
        QTest::newRow("zero") << 0.0 << 2 << " " << "0.00";
        QTest::newRow("negative") << -1500.5 << 2 << " " << "-1 500.50";
    }

    void counterText()
    {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QCOMPARE(CounterFormat::format(value, precision, separator), text);
    }

    // Values given while the view is built (before "|"), then one by one: the rolls started.
    void counterRolls_data()
    {
        QTest::addColumn<QList<double>>("building");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("rolls");

        QTest::newRow("first roll from 0") << QList<double>{120} << QList<double>{} << QStringList{"0>120"};
        // Two values arrive before the component is complete, and the roll goes straight from 0 to
        // 80; 50 never appears as a start or an end.
        QTest::newRow("only the last value while building")
            << QList<double>{50, 80} << QList<double>{} << QStringList{"0>80"};
        QTest::newRow("0 while building: nothing to roll") << QList<double>{} << QList<double>{} << QStringList{};
        // Each roll starts where the one before was to end, not where its animation happened to
        // be: 120, then 200, then 90 gives 0>120, 120>200 and 200>90.
        QTest::newRow("each new value from the last end")
            << QList<double>{120} << QList<double>{200, 90} << QStringList{"0>120", "120>200", "200>90"};
        QTest::newRow("the same value again: no roll")
            << QList<double>{120} << QList<double>{120} << QStringList{"0>120"};
        QTest::newRow("back to 0 rolls down") << QList<double>{120} << QList<double>{0} << QStringList{"0>120", "120>0"};
    }

    // Plays the part of the QML engine, which calls classBegin, sets the properties and then calls
    // componentComplete. Values set between the two calls must start nothing by themselves, while
    // each different value set afterwards starts a roll at once.
    void counterRolls()
    {
        QFETCH(QList<double>, building);
        QFETCH(QList<double>, values);
        QFETCH(QStringList, rolls);
        CounterRollController roll;
        QStringList started;
        // The ends are read while the signal is being delivered, so the controller must have
        // updated both from() and to() before it emits started.
        connect(&roll, &CounterRollController::started, &roll,
                [&] { started.append(QStringLiteral("%1>%2").arg(roll.from()).arg(roll.to())); });
        roll.classBegin();
        for (double value : building) {
            roll.setValue(value);
        }
        roll.componentComplete();
        for (double value : values) {
            roll.setValue(value);
        }
        // Comparing the whole list checks the number and the order of the rolls too, so an extra
        // roll for a repeated value fails the test.
        QCOMPARE(started, rolls);
    }

    // The rows together give the rule for the bonus: it shows when the order is paid, has a client
    // and earned more than 0 points. Where it shows, the spaces are 36 and 52, otherwise 20 and
    // 80. The bonus text and word are filled in even when hidden, as in "+40" for an unpaid order.
    void payment_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("bonus");
        QTest::addColumn<QString>("bonusText");
        QTest::addColumn<QString>("bonusWord");
        QTest::addColumn<double>("titleSpace");
        QTest::addColumn<double>("messageSpace");

        QTest::newRow("paying") << QByteArray(R"({"currentIikoScreen":"OrderPayScreen","orderOpened":true,
            "order":{"status":"New","loyalty":{"orderPointsEarned":40},"client":{"name":"Анна"}}})")
                                << false << "ОПЛАТА ЗАКАЗА" << "Пожалуйста, оплатите заказ" << false << "+40" << "баллов"
                                << 20.0 << 80.0;
        QTest::newRow("paid anonym") << QByteArray(R"({"order":{"status":"Closed","loyalty":{"orderPointsEarned":40}}})")
                                     << true << "ЗАКАЗ ОПЛАЧЕН" << "Спасибо за заказ!" << false << "+40" << "баллов"
                                     << 20.0 << 80.0;
        // A client with an empty name still gets the bonus, but the message falls back to the
        // general thanks, since there is no name to put into it. The word follows Russian plural
        // rules: 21 takes the singular form, 2 its own form, and 0, 40 and 120 the genitive
        // plural.
        QTest::newRow("paid client without name")
            << QByteArray(R"({"order":{"status":"Closed","loyalty":{"orderPointsEarned":21},"client":{"name":""}}})")
            << true << "ЗАКАЗ ОПЛАЧЕН" << "Спасибо за заказ!" << true << "+21" << "балл" << 36.0 << 52.0;
        QTest::newRow("paid client no points")
            << QByteArray(R"({"order":{"status":"Closed","loyalty":{"orderPointsEarned":0},"client":{"name":"Анна"}}})")
            << true << "ЗАКАЗ ОПЛАЧЕН" << "Спасибо за заказ!" << false << "+0" << "баллов" << 20.0 << 80.0;
        QTest::newRow("paid client")
            << QByteArray(R"({"order":{"status":"Closed","loyalty":{"orderPointsEarned":120},"client":{"name":"Анна"}}})")
            << true << "ЗАКАЗ ОПЛАЧЕН" << "Анна, вам начислено" << true << "+120" << "баллов" << 36.0 << 52.0;
        QTest::newRow("two points") << QByteArray(R"({"order":{"status":"Closed","loyalty":{"orderPointsEarned":2},"client":{"name":"Анна"}}})")
                                    << true << "ЗАКАЗ ОПЛАЧЕН" << "Анна, вам начислено" << true << "+2" << "балла" << 36.0 << 52.0;
    }

    // The model is built before any context is stored, so the test also shows that it takes in a
    // later context and announces it with changed. All getters are then read from that one state.
    void payment()
    {
        QFETCH(QByteArray, json);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("basic"), QStringLiteral("light"));
        DialogPaymentModel model(viewServices());
        QSignalSpy changed(&model, &DialogPaymentModel::changed);
        storeContext(json.constData());
        QVERIFY(!changed.isEmpty());

        QFETCH(bool, paid);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, bonus);
        QFETCH(QString, bonusText);
        QFETCH(QString, bonusWord);
        QFETCH(double, titleSpace);
        QFETCH(double, messageSpace);
        QCOMPARE(model.isPaid(), paid);
        QCOMPARE(model.titleText(), title);
        QCOMPARE(model.messageText(), message);
        QCOMPARE(model.isBonusShown(), bonus);
        QCOMPARE(model.bonusText(), bonusText);
        QCOMPARE(model.bonusWord(), bonusWord);
        QCOMPARE(model.titleSpace(), titleSpace);
        QCOMPARE(model.messageSpace(), messageSpace);
    }

    // The client has a name and 5 points, which would normally give the personal message. The
    // configured text has no place for the name, so it must come out exactly as written, with
    // nothing added.
    void paymentTextWithoutPlaceholder()
    {
        TestEnvironment env;
        registerViewServices();
        applyBuildConfigTexts(Json{{"dialogPaymentSuccessMessageClientName", Json{{"ru", "Спасибо, гость!"}}}});
        DialogPaymentModel model(viewServices());
        storeContext(R"({"order":{"status":"Closed","loyalty":{"orderPointsEarned":5},"client":{"name":"Анна"}}})");
        QCOMPARE(model.messageText(), QStringLiteral("Спасибо, гость!"));
    }

    // What the service dialogs draw on their box stands out from it in every look: the PIN's
    // typed digits and filled lines (modern light: 202020 on 202020) and a field's error
    // (modern light: 7F0000 on 202020).
    void dialogTextsCanBeSeen_data()
    {
        addEveryLookRows();
    }

    // Compares real colours instead of names, because two different names may resolve to the same
    // or nearly the same shade in some look.
    void dialogTextsCanBeSeen()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        const QColor box = DialogStyles::dialogSurface(*di::get<ServiceQuorelDesign>());
        DialogSettingsPinState pin(viewServices());
        pin.edit(QStringLiteral("24"), 2);
        // Each colour carries a label, so that a failure tells which part is too faint. Two digits
        // are typed beforehand, which makes the first line, index 0, a filled one.
        const QList<QPair<QString, QColor>> drawn{
            {QStringLiteral("digit"), pin.digitStyle().colorOrInvalid()},
            {QStringLiteral("filled line"), pin.lineColors().value(0).value<QColor>()},
            {QStringLiteral("field error"), WidgetStyles(viewServices()).fieldErrorColor()},
        };
        // A ratio of 3:1 is what WCAG asks of large text and of interface parts. The message gives
        // both colours and the ratio reached, as a failing look is hard to judge from its row name
        // alone.
        for (const auto &[what, colour] : drawn) {
            const double ratio = ToolsColor::contrast(colour, box);
            QVERIFY2(ratio >= 3, qPrintable(QStringLiteral("%1 %2 on %3: %4").arg(what, colour.name(), box.name()).arg(ratio)));
        }
    }

    // Veil, box and text names match those in dialogColoursByPreset_data row by row, so the
    // payment dialog looks like the alerts. A change to one table most likely has to be made in
    // the other.
    void paymentLooksByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("veil");
        QTest::addColumn<int>("veilAlpha");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("points");

        // Points in "general", but in modern dark, where it is the box's own shade: "secondary".
        QTest::newRow("basic") << "basic" << "light" << "plain_2" << 102 << "plain_1" << "basic_3" << "basic_3" << "general";
        QTest::newRow("classic") << "classic" << "" << "superdark" << 204 << "basic_3" << "basic_2" << "basic_2" << "general";
        QTest::newRow("modern light") << "modern" << "light" << "plain_1" << 102 << "basic_3" << "basic_1" << "basic_1"
                                      << "general";
        QTest::newRow("modern dark") << "modern" << "dark" << "plain_1" << 102 << "basic_1" << "basic_3" << "basic_3"
                                     << "secondary";
    }

    // The "success" colour, the 1.2 size factor and the line height of 1.1 have no column because
    // they hold in every look. The size is checked as a ratio to the message, so both may grow
    // together without breaking the test.
    void paymentLooksByPreset()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        QFETCH(QString, veil);
        QFETCH(int, veilAlpha);
        QFETCH(QString, box);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, points);
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(preset, theme);
        DialogPaymentModel model(viewServices());

        QCOMPARE(model.veilColor(), alpha(designColor(qPrintable(veil)), veilAlpha));
        QCOMPARE(model.boxColor(), designColor(qPrintable(box)));
        QCOMPARE(model.titleStyle().colorOrInvalid(), designColor(qPrintable(title)));
        QCOMPARE(model.messageStyle().colorOrInvalid(), designColor(qPrintable(message)));
        QCOMPARE(model.doneColor(), designColor("success"));
        // The points are 24/20 of the message, in the accent colour.
        QCOMPARE(model.bonusStyle().fontSizeOrZero(), model.messageStyle().fontSizeOrZero() * 1.2);
        QCOMPARE(model.bonusStyle().colorOrInvalid(), designColor(qPrintable(points)));
        QCOMPARE(model.bonusStyle().lineHeightOrZero(), 1.1);
    }

    // The idle mode needs at least one greeting image and an order that is not opened; a missing
    // "orderOpened" counts as not opened. An opened order brings the panels back even when there
    // are images.
    void homeMode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("payment");

        const int panels = int(ScreenHomeState::Mode::Panels);
        const int idle = int(ScreenHomeState::Mode::Idle);
        QTest::newRow("no context") << QByteArray() << panels << false;
        QTest::newRow("no images, not opened") << QByteArray(R"({"greetingPromoImages":[]})") << panels << false;
        QTest::newRow("images, not opened") << QByteArray(R"({"greetingPromoImages":["a.jpg"]})") << idle << false;
        // The payment screen's name alone does not bring up the payment dialog: this context has
        // no opened order, and the idle pictures stay.
        QTest::newRow("images, closed") << QByteArray(R"({"greetingPromoImages":["a.jpg"],"orderOpened":false,
            "currentIikoScreen":"OrderPayScreen"})") << idle << false;
        QTest::newRow("opened with images") << QByteArray(R"({"greetingPromoImages":["a.jpg"],"orderOpened":true})")
                                            << panels << false;
        QTest::newRow("payment screen") << QByteArray(R"({"orderOpened":true,"currentIikoScreen":"OrderPayScreen",
            "order":{"status":"New"}})") << panels << true;
        // A closed order shows the payment dialog whatever the screen is called, so the thanks
        // stay visible after the till has left its payment screen.
        QTest::newRow("closed order on any screen") << QByteArray(R"({"orderOpened":true,"currentIikoScreen":"OrderEditScreen",
            "order":{"status":"Closed"}})") << panels << true;
    }

    void homeMode()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, mode);
        QFETCH(bool, payment);
        TestEnvironment env;
        registerViewServices();
        ScreenHomeState home(viewServices());
        // Empty JSON stands for no context having arrived, so nothing is stored and the state is
        // read just as it was built.
        if (!json.isEmpty()) {
            storeContext(json.constData());
        }
        QCOMPARE(int(home.mode()), mode);
        QCOMPARE(home.showPayment(), payment);
    }

    // The only greeting image is marked as failed, which leaves none to show, so after refresh()
    // the idle mode gives way to the panels. The context itself still lists the image.
    void failedGreetingImagesCountAtTheNextRedraw()
    {
        TestEnvironment env;
        registerViewServices();
        ScreenHomeState home(viewServices());
        storeContext(R"({"greetingPromoImages":["a.jpg"]})");
        QCOMPARE(home.mode(), ScreenHomeState::Mode::Idle);
        di::get<ServiceAppContext>()->addFailedImageUrl(QStringLiteral("a.jpg"));
        home.refresh();
        QCOMPARE(home.mode(), ScreenHomeState::Mode::Panels);
    }

    // Reads the flags before and after a context on the same object: with none stored, both the
    // client and the promo bar are off. A client and a single recommendation are enough to turn
    // both on.
    void leftPanel()
    {
        TestEnvironment env;
        registerViewServices();
        applyShippedDesign(QStringLiteral("classic"));
        ScreenHomeState home(viewServices());
        QCOMPARE(home.leftPanelColor(), designColor("basic_1"));
        QCOMPARE(home.pageColor(), designColor("basic_3"));
        QVERIFY(!home.showClient());
        QVERIFY(!home.showPromoBar());
        storeContext(R"({"orderOpened":true,"order":{"client":{"name":"Анна"},
            "loyalty":{"recommendations":[{"name":"Чак-чак","price":290}]}}})");
        QVERIFY(home.showClient());
        QVERIFY(home.showPromoBar());
    }

    // A square window counts as not wide, so being wide takes more width than height. The flex
    // numbers are shares and not pixels: 540 and 484 add up to 1024, and both wide rows use them,
    // so a 1920 px window split in that ratio gives the left panel 1012.5 px.
    void panelsByScreenShape_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");

        QTest::newRow("1024x768") << QSizeF(1024, 768) << true << 540 << 484;
        QTest::newRow("1920x1080") << QSizeF(1920, 1080) << true << 540 << 484;
        QTest::newRow("1080x1080") << QSizeF(1080, 1080) << false << 384 << 384;
        QTest::newRow("portrait") << QSizeF(768, 1024) << false << 384 << 384;
    }

    void panelsByScreenShape()
    {
        QFETCH(QSizeF, window);
        QFETCH(bool, wide);
        QFETCH(int, left);
        QFETCH(int, right);
        TestEnvironment env;
        registerViewServices();
        ScreenHomeState home(viewServices());
        QSignalSpy changed(&home, &ScreenHomeState::changed);
        // The log is emptied just before the scale is set, so the line looked for at the end must
        // come from this change and not from the setup.
        env.log().clear();
        di::get<ServiceDisplayScale>()->init(window, 1.0);

        // A change of the display scale redraws the page.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(home.isWideScreen(), wide);
        QCOMPARE(home.leftFlex(), left);
        QCOMPARE(home.rightFlex(), right);
        QVERIFY(env.log().contains(QStringLiteral("ScreenParams isWideScreen[%1] width[%2] height[%3]")
                                       .arg(wide ? "true" : "false")
                                       .arg(window.width())
                                       .arg(window.height())));
    }

    // Each change reaches the home screen once: one redraw, whatever else listens to it.
    void oneRedrawPerChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a new context") << "context";
        QTest::newRow("the context cleared") << "clear";
        QTest::newRow("the display scale") << "scale";
        QTest::newRow("the preset switched on the debug screen") << "preset";
        QTest::newRow("the colour theme switched on the debug screen") << "theme";
    }

    // The state counts its signals from a settled start: a context is already stored when the page
    // is built, so "clear" has something to remove. The "context" row stores another empty
    // context, and even that must give one redraw.
    void oneRedrawPerChange()
    {
        QFETCH(QString, change);
        TestEnvironment env;
        registerViewServices();
        di::get<ServiceAppContext>()->setContext(AppContext());
        ScreenHomeState home(viewServices());
        QSignalSpy changed(&home, &ScreenHomeState::changed);
        if (change == "context") {
            di::get<ServiceAppContext>()->setContext(AppContext());
        } else if (change == "clear") {
            di::get<ServiceAppContext>()->clear();
        } else if (change == "scale") {
            di::get<ServiceDisplayScale>()->init(QSizeF(1920, 1080), 1.0);
        } else if (change == "preset") {
            // The name picks the branch, and the last else takes whatever is left, today the
            // "theme" row. A new row needs a branch of its own here, or it would silently test the
            // theme switch again.
            di::get<ServiceQuorelDesign>()->setDesignConfigType(QStringLiteral("classic"));
        } else {
            di::get<ServiceQuorelDesign>()->setDesignConfigColor(QStringLiteral("dark"));
        }
        QCOMPARE(changed.size(), 1);
    }

    // The page must stop listening to the display scale when it is destroyed; a listener left
    // behind would run on an object that no longer exists.
    void scaleListenerLeavesWithThePage()
    {
        TestEnvironment env;
        registerViewServices();
        {
            // The inner block ends the page's life before the scale changes. A page still alive
            // logs "ScreenParams" at that change, as panelsByScreenShape shows, so the missing
            // line proves that nothing listens any more.
            ScreenHomeState home(viewServices());
        }
        env.log().clear();
        di::get<ServiceDisplayScale>()->init(QSizeF(1920, 1080), 1.0);
        QVERIFY(!env.log().contains(QStringLiteral("ScreenParams")));
    }

    // The test clock moves only when told, so the five seconds are checked to the millisecond
    // without waiting: the buttons are there at 4999 ms and gone at 5000 ms.
    void serviceButtons()
    {
        TestEnvironment env;
        registerViewServices();
        ScreenHomeState home(viewServices());
        QVERIFY(!home.serviceButtons());

        home.onDoubleTap();
        QVERIFY(home.serviceButtons());
        env.clock().advance(std::chrono::milliseconds(4999));
        QVERIFY(home.serviceButtons());
        env.clock().advance(std::chrono::milliseconds(1));
        QVERIFY(!home.serviceButtons());

        // A second double tap hides them at once, and the first one's timer is gone.
        home.onDoubleTap();
        env.clock().advance(std::chrono::seconds(3));
        home.onDoubleTap();
        QVERIFY(!home.serviceButtons());
        // This tap comes 3 s after the one that started the earlier timer. Four seconds later that
        // timer would have passed its 5 s, yet the buttons are still there; they go one second
        // later, 5 s after this tap.
        home.onDoubleTap();
        env.clock().advance(std::chrono::seconds(4));
        QVERIFY(home.serviceButtons());
        env.clock().advance(std::chrono::seconds(1));
        QVERIFY(!home.serviceButtons());
    }

    void debugPayload()
    {
        TestEnvironment env;
        registerViewServices();
        // The terminal link without a broker: a terminal id, no connect answer yet.
        LinkWorld link(false);
        ScreenHomeState home(viewServices());
        // The payload is a copy taken at the moment of the tap. With no context stored its
        // "context" is null, and the terminal id comes from the link.
        Json payload = home.onDebugTap();
        QCOMPARE(QString::fromStdString(payload["terminalId"].get<std::string>()), link.terminalId());
        QVERIFY(!link.terminalId().isEmpty());
        QVERIFY(payload["config"].is_null());
        QVERIFY(payload["context"].is_null());
        QVERIFY(payload.contains("startPayloadData"));

        storeContext(R"({"terminalId":"pos-1","orderOpened":true})");
        // The payload has to be asked for again, as the first one does not follow later changes.
        // The id "pos-1" sits inside the context and is separate from the link's own id at the top
        // level.
        payload = home.onDebugTap();
        QCOMPARE(payload["context"]["terminalId"].get<std::string>(), std::string("pos-1"));
    }

private:
    // Stands outside the slots section, so Qt Test does not run it as a test. It wraps the texts,
    // given as key, then language, then text, into a small build configuration with the basic
    // preset, and the service must already be registered when it is called.
    static void applyBuildConfigTexts(const Json &texts)
    {
        Json document = Json::object();
        document["general_config"]["config"] = Json{{"preset", "basic"}};
        document["texts_model"] = texts;
        di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document));
    }
};

// The class is declared in a .cpp with Q_OBJECT, so the generated moc code is included after it,
// where the full class is known.
GS_TEST_MAIN(TestViewModels)
#include "test_view_models.moc"
