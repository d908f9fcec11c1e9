/*
 * Works out what a promotion card shows: its layout, colours, tag labels, stub picture and the
 * surface under the name. The getters derive their answers on read from the promotion map, the
 * single flag and the current design, so the design must have been attached before those that use
 * it. The setters and the design service's signals all end in `changed`, on which the view reads
 * its properties again. A failed image goes the other way, from the view to the app context, whose
 * announcement brings the redraw.
 */
#include "views/promo/widget_promo_model.h"

#include "core/libs/extensions/upper_case_extension.h"
#include "quorel/tools/tools_design_image.h"
#include "core/services/service_app_context.h"
#include "core/tools/tools_color.h"
#include "views/view_design.h"
#include "views/view_services.h"
#include "support/app/app_assets.h"
#include "support/images/cached_image_provider.h"
#include "support/logger/logger_extension.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <algorithm>

using namespace view_design;

WidgetPromoModel::WidgetPromoModel(QObject *parent) : QmlViewModel(parent) {}

WidgetPromoModel::WidgetPromoModel(const ViewServices &services, QObject *parent) : WidgetPromoModel(parent)
{
    attach(services);
}

void WidgetPromoModel::attach(const ViewServices &services)
{
    setDesign(services.design());
    m_contextService = services.context();
    auto *service = designService();
    connect(service, &ServiceQuorelDesign::designChanged, this, &WidgetPromoModel::changed);
    connect(service, &ServiceQuorelDesign::textStylesChanged, this, &WidgetPromoModel::changed);
}

void WidgetPromoModel::setPromotion(const QVariantMap &value)
{
    // Maps are compared by content, so a rebuilt but equal promotion does not make the view
    // evaluate its bindings again.
    if (value != m_promotion) {
        m_promotion = value;
        emit changed();
    }
}

void WidgetPromoModel::setSingle(bool value)
{
    if (value != m_single) {
        m_single = value;
        emit changed();
    }
}

WidgetPromoModel::Layout WidgetPromoModel::layout() const
{
    return design().configSwitch([](B) { return Layout::Basic; }, [](C) { return Layout::Classic; },
                                 [](M) { return Layout::Modern; });
}

QUrl WidgetPromoModel::imageSource() const
{
    return CachedImageProvider::sourceFor(imageUrl());
}

int WidgetPromoModel::nameMaxLines() const
{
    return layout() == Layout::Modern ? 2 : 3;
}

QVariantList WidgetPromoModel::tags() const
{
    const QStringList texts = m_promotion.value(QStringLiteral("tags")).toStringList();
    const auto banner = design().designConfig().bannerLabelTextColor();
    // A chip's label in the preset's key while it reads on the chip (4.5:1: the labels are
    // small), else whichever of the text keys "basic_1" and "basic_3" stands out there.
    const auto readableOn = [this](const QColor &chip, const QColor &preferred) {
        if (ToolsColor::contrast(preferred, chip) >= 4.5) {
            return preferred;
        }
        // The preferred colour stays among the candidates: at 4.2:1 it fails the test above, yet
        // it may still win when both text keys do worse.
        return ToolsColor::mostReadableOn(chip, {preferred, key(DesignColor::basic_1), key(DesignColor::basic_3)});
    };
    QVariantList result;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The first tag is the accented one, in the general colour; later ones share a second
        // colour. Three tags in basic give chips of general, basic_3 and basic_3.
        const bool first = i == 0;
        QVariantMap tag;
        switch (layout()) {
        case Layout::Basic: {
            const QColor chip = first ? key(DesignColor::general) : key(DesignColor::basic_3);
            tag[QStringLiteral("text")] = texts[i];
            tag[QStringLiteral("color")] = chip;
            tag[QStringLiteral("textColor")] = readableOn(chip, key(DesignColor::basic_1));
            break;
        }
        case Layout::Classic: {
            const QColor chip = first ? key(DesignColor::general) : key(DesignColor::basic_3);
            tag[QStringLiteral("text")] = texts[i];
            tag[QStringLiteral("color")] = chip;
            // A banner label colour set in the design wins here without the contrast check, which
            // applies to the preset's own colour only.
            tag[QStringLiteral("textColor")] = banner.value_or(readableOn(chip, key(DesignColor::basic_2)));
            break;
        }
        case Layout::Modern: {
            // A frame over the picture, which may be any colour: its label stands on a fill of
            // whichever text key it reads on.
            const QColor text = first ? key(DesignColor::general) : banner.value_or(key(DesignColor::secondary));
            // Here the order is reversed: the label's colour is settled first and the fill is
            // picked to suit it. A configured banner colour changes the label of later tags but
            // not their frame, which stays secondary.
            tag[QStringLiteral("text")] = UpperCaseExtension::toUpperCaseIfDefault(texts[i]);
            tag[QStringLiteral("color")] = first ? key(DesignColor::general) : key(DesignColor::secondary);
            tag[QStringLiteral("textColor")] = text;
            tag[QStringLiteral("fill")] = ToolsColor::mostReadableOn(text, {key(DesignColor::basic_1), key(DesignColor::basic_3)});
            break;
        }
        }
        result.append(tag);
    }
    return result;
}

TextStyle WidgetPromoModel::tagStyle() const
{
    if (layout() == Layout::Modern) {
        return design().textStyle(DesignTextStyle::small_2);
    }
    // "small", 14 when it has no size, times the font factor.
    TextStyle style = design().unscaledTextStyle(DesignTextStyle::small);
    // The default has to go in before scaling: with a font factor of 1.5 it comes out as 21,
    // whereas set afterwards it would stay 14.
    if (!style.fontSize) {
        style.fontSize = 14;
    }
    return design().scaledTextStyle(style);
}

QColor WidgetPromoModel::cardColor() const
{
    return key(DesignColor::plain_1);
}

QColor WidgetPromoModel::frameColor() const
{
    return design().colorSwitch(DesignColor::secondary, DesignColor::secondary, DesignColor::basic_2);
}

QColor WidgetPromoModel::toneWashColor() const
{
    QColor color = design().isDark() ? key(DesignColor::plain_1) : key(DesignColor::basic_1);
    color.setAlphaF(0.3f);
    return color;
}

QColor WidgetPromoModel::toneGradientColor() const
{
    return design().isDark() ? key(DesignColor::basic_3) : key(DesignColor::basic_1);
}

QUrl WidgetPromoModel::stubSource() const
{
    if (const auto configured = design().designConfig().promotionBannerPlaceholder()) {
        return ToolsDesignImage::resolve(*configured).url;
    }
    // `stubTopColor` builds the same path to measure this picture, so the two must change
    // together.
    return QUrl(AppAssets::url(QStringLiteral("assets/%1/image_promo.png").arg(design().presetName())));
}

QColor WidgetPromoModel::nameSurface() const
{
    // Only basic draws its stub bare under the name: classic lays its tone over it, modern its
    // dark top.
    return layout() == Layout::Basic && imageUrl().isEmpty() ? stubTopColor() : QColor();
}

QColor WidgetPromoModel::stubTopColor() const
{
    if (design().designConfig().promotionBannerPlaceholder()) {
        return {};
    }
    const QString path = QStringLiteral("assets/%1/image_promo.png").arg(design().presetName());
    // Shared by every card in the process and keyed by path, so a preset's picture is decoded once
    // and another preset gets its own entry. There is no lock: calls belong on one thread.
    static QHash<QString, QColor> known;
    if (const auto it = known.constFind(path); it != known.cend()) {
        return *it;
    }
    QColor colour;
    if (const auto bytes = AppAssets::read(path)) {
        const QImage image = QImage::fromData(*bytes).convertToFormat(QImage::Format_ARGB32);
        if (!image.isNull()) {
            double r = 0, g = 0, b = 0;
            qint64 count = 0;
            // Samples a grid instead of every pixel: a picture 640 wide gives a step of 10 and 64
            // samples to a row, while one narrower than 128 is read pixel by pixel.
            const int step = std::max(1, image.width() / 64);
            for (int y = 0; y < image.height() / 2; y += step) {
                for (int x = 0; x < image.width(); x += step) {
                    const QColor pixel = image.pixelColor(x, y);
                    r += pixel.redF();
                    g += pixel.greenF();
                    b += pixel.blueF();
                    ++count;
                }
            }
            if (count > 0) {
                colour = QColor::fromRgbF(float(r / count), float(g / count), float(b / count));
            }
        }
    }
    // An invalid colour is stored as well, so a picture that cannot be read is not tried again on
    // each call.
    known.insert(path, colour);
    return colour;
}

bool WidgetPromoModel::stubIsSvg() const
{
    const auto configured = design().designConfig().promotionBannerPlaceholder();
    return configured && configured->endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

void WidgetPromoModel::imageFailed(const QString &error, bool fromPlaceholder)
{
    const QString url = imageUrl();
    logE((fromPlaceholder ? QStringLiteral("errorWidget ") : QStringLiteral("Failed show ")) + url, error);
    // The timer's lambda holds this copy and not the model, which the redraw may destroy; the
    // service stays alive until the announcement is made.
    auto contexts = m_contextService;
    // An address already listed ends here; otherwise a redraw that failed again would announce yet
    // another one.
    if (!contexts->addFailedImageUrl(url)) {
        return;
    }
    // Announced from the event loop: the redraw rebuilds the bar, and with it the view that is
    // reporting this failure.
    QTimer::singleShot(0, contexts.get(), [contexts] { contexts->notifyChanged(); });
}
