/*
 * Works out how a slider shows its position: nothing, dots or a counter, and with which colours,
 * sizes and text style. The setters store count, index and dot limit and emit changed() when a
 * value really differs; two signals of the design service lead to the same changed(). The look
 * getters keep no copy: each reads the design when called, so whoever listens must read them again
 * after changed().
 */
#include "app/viewmodels/widget_slider_indicator_model.h"

#include "app/viewmodels/view_services.h"

using namespace view_design;

WidgetSliderIndicatorModel::WidgetSliderIndicatorModel(QObject *parent) : QmlViewModel(parent) {}

WidgetSliderIndicatorModel::WidgetSliderIndicatorModel(const ViewServices &services, QObject *parent) : WidgetSliderIndicatorModel(parent)
{
    // During construction the call reaches this class's own attach(), even if a subclass overrides
    // it.
    attach(services);
}

void WidgetSliderIndicatorModel::attach(const ViewServices &services)
{
    // The design is set before designService() is asked for the object whose signals are connected
    // below.
    setDesign(services.design());
    auto *service = designService();
    connect(service, &ServiceQuorelDesign::designChanged, this, &WidgetSliderIndicatorModel::changed);
    connect(service, &ServiceQuorelDesign::textStylesChanged, this, &WidgetSliderIndicatorModel::changed);
}

WidgetSliderIndicatorModel::Mode WidgetSliderIndicatorModel::modeFor(int count, int dotLimit)
{
    // Zero, one or a negative count gives None whatever the limit. With a dotLimit of 5, a count
    // of 4 gives Dots and 5 already gives Counter.
    if (count <= 1) {
        return Mode::None;
    }
    return count < dotLimit ? Mode::Dots : Mode::Counter;
}

QString WidgetSliderIndicatorModel::counterTextFor(int currentIndex, int count)
{
    // The index counts from 0 and the text from 1: index 0 of 7 reads "1 / 7".
    return QStringLiteral("%1 / %2").arg(currentIndex + 1).arg(count);
}

void WidgetSliderIndicatorModel::setCount(int value)
{
    // Without this test, writing back the same value from a changed() handler would emit again
    // without end.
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

QColor WidgetSliderIndicatorModel::byTheme(const char *dark, const char *light) const
{
    return key(design().isDark() ? dark : light);
}

QColor WidgetSliderIndicatorModel::boxColor() const
{
    return design().configSwitch([this](B) { return byTheme("basic_1", "basic_3"); },
                                 [this](C) { return key("basic_3"); },
                                 [this](M) { return byTheme("basic_1", "plain_1"); });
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
    return design().configSwitch([this](B) { return key("secondary"); }, [this](C) { return key("general"); },
                                 [this](M) { return key("secondary"); });
}

double WidgetSliderIndicatorModel::otherDotSize() const
{
    return design().activePreset() == DesignPreset::modern ? 6 : 10;
}

QColor WidgetSliderIndicatorModel::otherDotColor() const
{
    if (design().activePreset() == DesignPreset::classic) {
        QColor color = key("basic_2");
        // 102 of 255 is an opacity of 40 %.
        color.setAlpha(102);
        return color;
    }
    // Outside the classic preset the dot has no fill, so its visible part comes from
    // otherDotRingColor() and otherDotRingWidth().
    return QColor(Qt::transparent);
}

QColor WidgetSliderIndicatorModel::otherDotRingColor() const
{
    return design().configSwitch([this](B) { return byTheme("light", "secondary"); },
                                 [](C) { return QColor(Qt::transparent); },
                                 [this](M) { return byTheme("basic_3", "basic_2"); });
}

double WidgetSliderIndicatorModel::otherDotRingWidth() const
{
    // The literals are all doubles so that the three lambdas return one type; a plain 0 would make
    // one of them return int.
    return design().configSwitch([](B) { return 1.5; }, [](C) { return 0.0; }, [](M) { return 2.0; });
}

TextStyle WidgetSliderIndicatorModel::counterStyle() const
{
    const ServiceQuorelDesign &d = design();
    const bool dark = d.isDark();
    return d.configSwitch(
        [&](B) {
            // Style and colour change together: dark takes "small_2" in "light", otherwise "small"
            // in "plain_1".
            return d.textStyle(QString::fromLatin1(dark ? "small_2" : "small"))
                .withColor(key(dark ? "light" : "plain_1"));
        },
        [&](C) { return d.textStyle(QStringLiteral("small")).withColor(key("basic_1")); },
        [&](M) {
            return d.textStyle(QStringLiteral("small_2"))
                .withVariation(QStringLiteral("wght"), 700)
                .withLineHeight(1)
                .withColor(key(dark ? "basic_3" : "basic_1"));
        });
}
