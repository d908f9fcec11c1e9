/*
 * Works out what a page indicator shows and how it looks, from a page count, a current index, a
 * dot limit and the design in force. Nothing derived is stored: each getter computes its value
 * when read. The setters and the design service's signals therefore all end in changed(), which
 * makes QML bindings read the values again. The look getters choose by preset first and, where the
 * preset needs it, by dark or light theme.
 */
#include "views/widgets/widget_slider_indicator_model.h"

#include "views/view_services.h"

using namespace view_design;

WidgetSliderIndicatorModel::WidgetSliderIndicatorModel(QObject *parent) : QmlViewModel(parent) {}

WidgetSliderIndicatorModel::WidgetSliderIndicatorModel(const ViewServices &services, QObject *parent) : WidgetSliderIndicatorModel(parent)
{
    attach(services);
}

void WidgetSliderIndicatorModel::attach(const ViewServices &services)
{
    setDesign(services.design());
    auto *service = designService();
    // The getters read the design directly, so without these two connections a switch of theme,
    // preset or text styles would leave the old look on screen.
    connect(service, &ServiceQuorelDesign::designChanged, this, &WidgetSliderIndicatorModel::changed);
    connect(service, &ServiceQuorelDesign::textStylesChanged, this, &WidgetSliderIndicatorModel::changed);
}

WidgetSliderIndicatorModel::Mode WidgetSliderIndicatorModel::modeFor(int count, int dotLimit)
{
    if (count <= 1) {
        return Mode::None;
    }
    // The limit itself already gives the counter: with the default of 6, five pages are dots and
    // six are "1 / 6".
    return count < dotLimit ? Mode::Dots : Mode::Counter;
}

QString WidgetSliderIndicatorModel::counterTextFor(int currentIndex, int count)
{
    return QStringLiteral("%1 / %2").arg(currentIndex + 1).arg(count);
}

void WidgetSliderIndicatorModel::setCount(int value)
{
    // Writing the same value emits nothing, which spares every binding on the shared signal a
    // needless new read.
    if (value != m_count) {
        m_count = value;
        emit changed();
    }
}

void WidgetSliderIndicatorModel::setCurrentIndex(int value)
{
    if (value != m_currentIndex) {
        m_currentIndex = value;
        emit changed();
    }
}

void WidgetSliderIndicatorModel::setDotLimit(int value)
{
    if (value != m_dotLimit) {
        m_dotLimit = value;
        emit changed();
    }
}

namespace {

// The preset's key for the theme in force.
QColor byTheme(B preset, bool dark, BasicColorKey darkKey, BasicColorKey lightKey)
{
    return preset.color(dark ? darkKey : lightKey);
}

QColor byTheme(M preset, bool dark, ModernColorKey darkKey, ModernColorKey lightKey)
{
    return preset.color(dark ? darkKey : lightKey);
}

} // namespace

QColor WidgetSliderIndicatorModel::boxColor() const
{
    const bool dark = design().isDark();
    // configSwitch() takes one function per preset, and the active preset's result is the colour.
    // The classic one uses a single key for both themes.
    return design().configSwitch([dark](B p) { return byTheme(p, dark, DesignColor::basic_1, DesignColor::basic_3); },
                                 [this](C) { return key(DesignColor::basic_3); },
                                 [dark](M p) { return byTheme(p, dark, DesignColor::basic_1, DesignColor::plain_1); });
}

double WidgetSliderIndicatorModel::boxRadius() const
{
    // The counter box is always rounded; the dot box only in the basic preset.
    if (mode() == Mode::Counter) {
        return counterRadius;
    }
    return design().activePreset() == DesignPreset::basic ? 12 : 0;
}

QColor WidgetSliderIndicatorModel::currentDotColor() const
{
    return design().configSwitch([this](B) { return key(DesignColor::secondary); }, [this](C) { return key(DesignColor::general); },
                                 [this](M) { return key(DesignColor::secondary); });
}

double WidgetSliderIndicatorModel::otherDotSize() const
{
    return design().activePreset() == DesignPreset::modern ? 6 : 10;
}

QColor WidgetSliderIndicatorModel::otherDotColor() const
{
    if (design().activePreset() == DesignPreset::classic) {
        QColor color = key(DesignColor::basic_2);
        // 102 of 255 is 40 % opacity.
        color.setAlpha(102);
        return color;
    }
    // Outside the classic preset these dots are drawn by their ring alone; classic is the reverse,
    // a fill with a ring of width 0.
    return QColor(Qt::transparent);
}

QColor WidgetSliderIndicatorModel::otherDotRingColor() const
{
    const bool dark = design().isDark();
    return design().configSwitch([dark](B p) { return byTheme(p, dark, DesignColor::light, DesignColor::secondary); },
                                 [](C) { return QColor(Qt::transparent); },
                                 [dark](M p) { return byTheme(p, dark, DesignColor::basic_3, DesignColor::basic_2); });
}

double WidgetSliderIndicatorModel::otherDotRingWidth() const
{
    return design().configSwitch([](B) { return 1.5; }, [](C) { return 0.0; }, [](M) { return 2.0; });
}

TextStyle WidgetSliderIndicatorModel::counterStyle() const
{
    const ServiceQuorelDesign &d = design();
    const bool dark = d.isDark();
    return d.configSwitch(
        [&](B p) {
            return (dark ? d.textStyle(DesignTextStyle::small_2) : d.textStyle(DesignTextStyle::small))
                .withColor(dark ? p.color(DesignColor::light) : p.color(DesignColor::plain_1));
        },
        [&](C) { return d.textStyle(DesignTextStyle::small).withColor(key(DesignColor::basic_1)); },
        [&](M) {
            // "wght" is the weight axis of a variable font, and 700 on it is bold.
            return d.textStyle(DesignTextStyle::small_2)
                .withVariation(QStringLiteral("wght"), 700)
                .withLineHeight(1)
                .withColor(dark ? key(DesignColor::basic_3) : key(DesignColor::basic_1));
        });
}
