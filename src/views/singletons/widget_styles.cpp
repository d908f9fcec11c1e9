/*
 * Works out the look of buttons, fields, dividers, loaders and pages from the active preset's
 * palette on each read, caching nothing; the `changed` signal makes QML read again. For button
 * text, button radius, preloader and dish placeholder, a value in the design configuration goes
 * before the preset's own. Some answers depend on each other: the preloader's kind and source
 * share one asset path, the shimmer highlight starts from the shimmer base, and the field error
 * colour is checked against the dialog box colour from `DialogStyles`.
 */
#include "views/singletons/widget_styles.h"

#include "quorel/services/service_quorel_design.h"
#include "quorel/tools/tools_design_image.h"
#include "core/services/service_assets.h"
#include "core/tools/tools_color.h"
#include "views/singletons/dialog_styles.h"
#include "views/view_design.h"
#include "support/app/app_assets.h"
#include "views/view_services.h"
#include "support/di/service_registry.h"

using namespace view_design;

// `services.assets` is kept as a callable and invoked only when `preloaderKind` checks a file, so
// construction does not fetch the asset service.
WidgetStyles::WidgetStyles(const ViewServices &services, QObject *parent)
    : QObject(parent), ViewDesign(services.design()), m_assets(services.assets)
{
    auto *service = designService();
    connect(service, &ServiceQuorelDesign::designChanged, this, &WidgetStyles::changed);
    // Text styles are scaled: they change with the display scale too.
    connect(service, &ServiceQuorelDesign::textStylesChanged, this, &WidgetStyles::changed);
}

QColor WidgetStyles::buttonColor() const
{
    return design().configSwitch([](B p) { return p.colorGeneralFF1E1E(); }, [](C p) { return p.colorGeneralD1B155(); },
                                 [](M p) { return p.colorSecondaryFFDC60(); });
}

QColor WidgetStyles::buttonDisabledColor() const
{
    return design().configSwitch([](B p) { return p.colorBasicF8F8F8(); }, [](C p) { return p.colorSecondary625225(); },
                                 [](M p) { return p.colorDark583030(); });
}

QColor WidgetStyles::buttonTextColor() const
{
    // A configured colour wins in all presets and both themes.
    if (const auto configured = design().designConfig().buttonPrimaryTextColor()) {
        return *configured;
    }
    const bool dark = design().isDark();
    return design().configSwitch([](B p) { return p.colorBasicF8F8F8(); }, [](C p) { return p.colorBasic080808(); },
                                 [dark](M p) { return dark ? p.colorBasicF0F0F0() : p.colorBasic202020(); });
}

QColor WidgetStyles::buttonDisabledTextColor() const
{
    // The same configured colour serves enabled and disabled buttons; once it is set, the text no
    // longer tells the two states apart, and the button colour and cover must do so.
    if (const auto configured = design().designConfig().buttonPrimaryTextColor()) {
        return *configured;
    }
    const bool dark = design().isDark();
    return design().configSwitch([](B p) { return p.colorBasicD8D8D8(); }, [](C p) { return p.colorBasic080808(); },
                                 [dark](M p) { return dark ? p.colorBasicF0F0F0() : p.colorBasic202020(); });
}

QColor WidgetStyles::buttonDisabledCover() const
{
    // Alpha 26 of 255 is a black film of about 10 %.
    return design().configSwitch([](B) { return QColor(Qt::transparent); }, [](C) { return QColor(Qt::transparent); },
                                 [](M p) { return ToolsColor::withAlpha(p.colorPlain000000(), 26); });
}

double WidgetStyles::buttonRadius() const
{
    // The optional is tested, not its value, so a configured radius of 0 counts as set and gives
    // square corners.
    if (const auto configured = design().designConfig().buttonBorderRadius()) {
        return *configured;
    }
    return design().configSwitch([](B) { return 4.0; }, [](C) { return 0.0; }, [](M) { return 0.0; });
}

TextStyle WidgetStyles::buttonTextStyle() const
{
    return design().textSwitch([](B p) { return p.styleMedium20(); }, [](C p) { return p.styleSmall14(); },
                               [](M p) { return p.styleMedium20(); });
}

TextStyle WidgetStyles::fieldLabelStyle() const
{
    return design().textSwitch([](B p) { return p.styleSmall12(); }, [](C p) { return p.styleSmall12(); },
                               [](M p) { return p.styleSmall14(); });
}

QColor WidgetStyles::fieldLabelColor() const
{
    return design().configSwitch([](B p) { return p.colorGeneral008D42(); }, [](C p) { return p.colorSecondary625225(); },
                                 [](M p) { return p.colorBasicF0F0F0(); });
}

QColor WidgetStyles::fieldErrorColor() const
{
    // Fields stand on the dialog box: modern light's 7F0000 cannot be seen on its 202020, where
    // the palette's FF6060 is taken.
    return design().configSwitch([](B p) { return p.colorErrorFF1E1E(); }, [](C p) { return p.colorErrorD15555(); },
                                 [this](M p) {
                                     // Uses the same static surface that dialogs are drawn with,
                                     // so a change of the box colour carries over to this choice.
                                     return ToolsColor::visibleOn(DialogStyles::dialogSurface(design()), p.colorError7F0000(),
                                                                  {p.colorGeneralFF6060()},
                                                                  {p.colorBasicF0F0F0(), p.colorBasic202020()});
                                 });
}

QColor WidgetStyles::fieldFocusLineColor() const
{
    return design().configSwitch([](B p) { return p.color101010(); }, [](C p) { return p.colorDark808080(); },
                                 [](M p) { return p.colorDark583030(); });
}

QColor WidgetStyles::iconColor() const
{
    return design().configSwitch([](B p) { return p.color101010(); }, [](C p) { return p.colorBasicD8D8D8(); },
                                 [](M p) { return p.colorBasic202020(); });
}

double WidgetStyles::dividerSize() const
{
    return design().dividerSize();
}

QColor WidgetStyles::dividerColor() const
{
    return design().configSwitch([](B p) { return p.colorBasicD8D8D8(); }, [](C p) { return p.colorSecondary625225(); },
                                 [](M p) { return p.colorBasicD0D0D0(); });
}

QColor WidgetStyles::dividerDarkColor() const
{
    // Differs from `dividerColor` in the third preset only.
    return design().configSwitch([](B p) { return p.colorBasicD8D8D8(); }, [](C p) { return p.colorSecondary625225(); },
                                 [](M p) { return p.colorBasic202020(); });
}

// The configured preloader file's name ("assets/images/<last segment>") and its ending, or
// nothing when none is configured.
std::optional<QString> WidgetStyles::preloaderAsset() const
{
    const auto file = design().designConfig().preloaderFile();
    if (!file || file->isEmpty()) {
        return std::nullopt;
    }
    // Section -1 is the text after the last slash: "design/wait.svg" gives
    // "assets/images/wait.svg", and a name without a slash is taken whole.
    return QStringLiteral("assets/images/") + file->section(QLatin1Char('/'), -1);
}


WidgetStyles::PreloaderKind WidgetStyles::preloaderKind() const
{
    // No configured file means dots. A supported image type gives its own kind if the asset exists
    // and `Empty` if it does not, so a missing image leaves the space blank instead of falling
    // back to dots.
    const auto asset = preloaderAsset();
    if (!asset) {
        return PreloaderKind::Dots;
    }
    // Lower-cased for the ending test alone: "Wait.PNG" counts as an image, but the asset is
    // looked up under its original spelling.
    const QString lower = asset->toLower();
    if (lower.endsWith(QStringLiteral(".png")) || lower.endsWith(QStringLiteral(".jpg"))) {
        return m_assets()->isAssetExists(*asset) ? PreloaderKind::Image : PreloaderKind::Empty;
    }
    if (lower.endsWith(QStringLiteral(".svg"))) {
        return m_assets()->isAssetExists(*asset) ? PreloaderKind::Svg : PreloaderKind::Empty;
    }
    // Any other ending, such as ".gif", is treated as if nothing were configured.
    return PreloaderKind::Dots;
}

QUrl WidgetStyles::preloaderSource() const
{
    // Gives a URL whenever a file is configured, even when the kind is `Dots` or `Empty`, so a
    // view must decide by `preloaderKind` and not by whether this is empty.
    const auto asset = preloaderAsset();
    return asset ? QUrl(AppAssets::url(*asset)) : QUrl();
}

QColor WidgetStyles::progressDotColor() const
{
    return design().configSwitch([](B p) { return p.colorGeneralFF1E1E(); }, [](C p) { return p.colorGeneralD1B155(); },
                                 [](M p) { return p.colorSecondaryFFDC60(); });
}

bool WidgetStyles::progressDotsRound() const
{
    return !design().isModern();
}

QColor WidgetStyles::shimmerBaseColor() const
{
    // Alpha 77 of 255 is about 30 %.
    return ToolsColor::withAlpha(design().configSwitch([](B p) { return p.colorBasicD8D8D8(); },
                                                       [](C p) { return p.colorBasicD8D8D8(); },
                                                       [](M p) { return p.colorBasicD0D0D0(); }),
                                 77);
}

QColor WidgetStyles::shimmerHighlightColor() const
{
    // Starts from the base colour so that both share one tint; 153 of 255 is 60 %.
    return ToolsColor::withAlpha(shimmerBaseColor(), 153);
}

QUrl WidgetStyles::dishPlaceholderSource() const
{
    if (const auto configured = design().designConfig().dishPlaceholder()) {
        return ToolsDesignImage::resolve(*configured).url;
    }
    return QUrl(AppAssets::url(QStringLiteral("assets/images/dish_stub.svg")));
}

bool WidgetStyles::dishPlaceholderFills() const
{
    // Must test the same setting as `dishPlaceholderSource`, or the built-in stub would be told to
    // fill the box.
    return design().designConfig().dishPlaceholder().has_value();
}

QColor WidgetStyles::pageColor(const ServiceQuorelDesign &design)
{
    return design.colorSwitch(DesignColor::plain_1, DesignColor::basic_3, DesignColor::general);
}

QColor WidgetStyles::navigationBarColor() const
{
    // Only the second preset's bar follows the theme.
    const bool light = design().isLight();
    return design().configSwitch([](B p) { return p.colorLight202020(); },
                                 [light](C p) { return light ? p.colorSuperDark303030() : p.colorBasic080808(); },
                                 [](M p) { return p.colorBasic202020(); });
}

bool WidgetStyles::statusBarIconsDark(const QColor &reference)
{
    // The limit is 1.05 × 0.05, where black and white contrast equally with the colour under the
    // WCAG formula; that is L of about 0.179. White gives 1.05² = 1.1025 and gets dark icons,
    // black gives 0.0025 and does not.
    const double l = ToolsColor::luminance(reference);
    return (l + 0.05) * (l + 0.05) > 0.0525;
}

WidgetStyles *WidgetStyles::create(QQmlEngine *, QJSEngine *)
{
    WidgetStyles *styles = di::get<WidgetStyles>().get();
    // Keeps the engine from deleting the registry's object when it shuts down.
    QJSEngine::setObjectOwnership(styles, QJSEngine::CppOwnership);
    return styles;
}
