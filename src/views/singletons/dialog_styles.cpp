/*
 * Answers each question about a dialog's look by handing the active preset's palette to the
 * matching lambda, so colours and styles are worked out on each read and nothing is cached. QML
 * bindings therefore stay right only because the constructor forwards the design service's signals
 * as `changed`. Some getters build on others: the dialog text colour feeds the title, the message
 * and the close icon, the badge style feeds the badge border, and the barrier colour is the
 * fallback for the progress veil.
 */
#include "views/singletons/dialog_styles.h"

#include "quorel/services/service_quorel_design.h"
#include "core/tools/tools_color.h"
#include "views/view_design.h"
#include "views/view_services.h"
#include "support/di/service_registry.h"

#include <algorithm>

using namespace view_design;

namespace {

const QString kWeight = QStringLiteral("wght");

} // namespace

DialogStyles::DialogStyles(const ViewServices &services, QObject *parent) : QObject(parent), ViewDesign(services.design())
{
    // Both signals are needed: text styles also change with the display scale, when the design
    // itself stays the same.
    auto *service = designService();
    connect(service, &ServiceQuorelDesign::designChanged, this, &DialogStyles::changed);
    connect(service, &ServiceQuorelDesign::textStylesChanged, this, &DialogStyles::changed);
}

QColor DialogStyles::barrierColor() const
{
    // Alpha runs to 255, so 102 is a 40 % veil and 204 an 80 % one.
    return design().configSwitch([](B p) { return ToolsColor::withAlpha(p.colorPlain000000(), 102); },
                                 [](C p) { return ToolsColor::withAlpha(p.colorSuperDark303030(), 204); },
                                 [](M p) { return ToolsColor::withAlpha(p.colorPlain000000(), 102); });
}

QColor DialogStyles::dialogSurface(const ServiceQuorelDesign &design)
{
    // The third preset inverts its box against the theme: 202020 in the light theme, F0F0F0 in the
    // dark one. `dialogTextColor` holds the mirrored pair, so the two must change together or text
    // vanishes into the box.
    const bool light = design.isLight();
    return design.configSwitch([](B p) { return p.colorPlainFFFFFF(); }, [](C p) { return p.colorBasic080808(); },
                                 [light](M p) { return light ? p.colorBasic202020() : p.colorBasicF0F0F0(); });
}

QColor DialogStyles::dialogTextColor() const
{
    const bool light = design().isLight();
    return design().configSwitch([](B p) { return p.color101010(); }, [](C p) { return p.colorBasicD8D8D8(); },
                                 [light](M p) { return light ? p.colorBasicF0F0F0() : p.colorBasic202020(); });
}

QColor DialogStyles::closeIconColor() const
{
    // The icon takes the dialog's text colour: the icons' own default in the modern preset is
    // the colour of the modern dialog box in the light theme, which would hide the icon.
    return dialogTextColor();
}

TextStyle DialogStyles::alertErrorStyle() const
{
    return design().textSwitch(
        [](B p) { return p.styleSmall14().withColor(p.color101010()).withVariation(kWeight, 600); },
        [](C p) { return p.styleSmall14().withColor(p.colorDark808080()).withVariation(kWeight, 600); },
        // Modern's "dark_1" on the light theme's dialog is 583030 on 202020 (1.46:1): of "dark_1" and
        // the accent "general", the one that stands out on the dialog.
        [this](M p) {
            // Measured against the actual box rather than picked by theme, so the choice follows
            // if `dialogSurface` changes.
            return p.styleSmall14().withColor(
                ToolsColor::mostReadableOn(dialogColor(), {p.colorDark583030(), p.colorGeneralFF6060()}));
        });
}

int DialogStyles::alertErrorAlignment() const
{
    // The property is a plain int for QML, hence the casts of Qt's alignment flags.
    return design().configSwitch([](B) { return int(Qt::AlignLeft); }, [](C) { return int(Qt::AlignHCenter); },
                                 [](M) { return int(Qt::AlignHCenter); });
}

bool DialogStyles::alertErrorAfterTitle() const
{
    return (design().activePreset() == DesignPreset::basic);
}

TextStyle DialogStyles::alertTitleStyle() const
{
    const QColor color = dialogTextColor();
    return design().textSwitch([color](B p) { return p.styleName40().withColor(color).withVariation(kWeight, 500); },
                               [color](C p) { return p.styleName50().withColor(color); },
                               [color](M p) { return p.styleName42().withColor(color).withVariation(kWeight, 800); });
}

TextStyle DialogStyles::alertMessageStyle() const
{
    const QColor color = dialogTextColor();
    return design().textSwitch([color](B p) { return p.styleMedium20().withColor(color); },
                               [color](C p) { return p.styleMedium20().withColor(color); },
                               [color](M p) { return p.styleMedium20().withColor(color); });
}

TextStyle DialogStyles::alertBadgeStyle() const
{
    // The preset colours below match the fallbacks of `WidgetStyles::buttonTextColor`; keep them
    // in step, or the badge and its button's label drift apart.
    const bool dark = design().isDark();
    const TextStyle style = design().textSwitch(
        [](B p) { return p.styleSmall14().withColor(p.colorBasicF8F8F8()).withVariation(kWeight, 600); },
        [](C p) { return p.styleSmall14().withColor(p.colorBasic080808()).withVariation(kWeight, 600); },
        [dark](M p) {
            return p.styleSmall14().withColor(dark ? p.colorBasicF0F0F0() : p.colorBasic202020()).withVariation(kWeight, 600);
        });
    // The badge stands on the primary button: it reads in the button's text colour when the
    // configuration names one.
    if (const auto configured = design().designConfig().buttonPrimaryTextColor()) {
        return style.withColor(*configured);
    }
    return style;
}

QColor DialogStyles::alertBadgeBorderColor() const
{
    // Taken from the finished badge style, so a configured button text colour tints the border
    // too.
    const QColor color = alertBadgeStyle().colorOrInvalid();
    return ToolsColor::withOpacity(color, (design().activePreset() == DesignPreset::basic) ? 0.5 : 0.3);
}

bool DialogStyles::alertSecondaryOutlined() const
{
    return (design().activePreset() == DesignPreset::basic);
}

QColor DialogStyles::alertSecondaryColor() const
{
    // Read from the basic palette without a switch, because `alertSecondaryOutlined` is true in
    // that preset alone.
    return design().basicConfig().color101010();
}

QColor DialogStyles::progressDialogColor() const
{
    if (const auto tone = design().designConfig().preloaderTone()) {
        return *tone;
    }
    return barrierColor();
}

double DialogStyles::contentWidth(double wanted, double windowWidth, double minimum)
{
    // The 60 is the 30-pixel frame on both sides. A 600-pixel window gives 480 - 60 = 420, so a
    // wanted 500 becomes 420; an unknown width gives 740. A tiny window gives 0 rather than a
    // negative room. `minimum` is applied last and wins even over the room.
    const double room = std::max(0.0, (windowWidth > 0 ? windowWidth * 0.8 : 800.0) - 60);
    return std::max(minimum, std::min(wanted, room));
}

DialogStyles *DialogStyles::create(QQmlEngine *, QJSEngine *)
{
    DialogStyles *styles = di::get<DialogStyles>().get();
    // Without this the engine would take ownership of the singleton and delete an object that the
    // registry still holds.
    QJSEngine::setObjectOwnership(styles, QJSEngine::CppOwnership);
    return styles;
}
