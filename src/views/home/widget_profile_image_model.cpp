/*
 * Decides between the client's picture and a placeholder, and how the placeholder is drawn.
 * refresh() takes the picture's address from the context, and imageFailed() marks that address as
 * unusable. The placeholder getters store nothing: they read the design at each call, so a design
 * change needs no more than the changed signal. They share the same conditions and must stay in
 * step, or the source, its kind and its colours would not match.
 */
#include "views/home/widget_profile_image_model.h"

#include "quorel/services/service_quorel_design.h"
#include "quorel/tools/tools_design_image.h"
#include "core/services/service_app_context.h"
#include "views/view_design.h"
#include "views/view_services.h"
#include "support/logger/logger_extension.h"

using namespace view_design;

WidgetProfileImageModel::WidgetProfileImageModel(QObject *parent) : QmlViewModel(parent) {}

WidgetProfileImageModel::WidgetProfileImageModel(const ViewServices &services, QObject *parent) : WidgetProfileImageModel(parent)
{
    attach(services);
}

void WidgetProfileImageModel::attach(const ViewServices &services)
{
    setDesign(services.design());
    m_contextService = services.context();
    connect(designService(), &ServiceQuorelDesign::designChanged, this, &WidgetProfileImageModel::changed);
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &WidgetProfileImageModel::refresh);
    refresh();
}

WidgetProfileImageModel::~WidgetProfileImageModel() = default;

void WidgetProfileImageModel::refresh()
{
    const auto &context = m_contextService->appContext();
    const bool hasClient = context && context->order && context->order->client;
    const QString url = hasClient ? context->order->client->imageUrl : QString();
    // The failure mark belongs to one address. A context change with the same address keeps the
    // placeholder, while a different address gets a fresh try.
    if (url != m_imageUrl) {
        m_imageUrl = url;
        m_imageFailed = false;
    }
    emit changed();
}

void WidgetProfileImageModel::imageFailed(const QString &error)
{
    logE(QStringLiteral("Failed show ") + m_imageUrl, error);
    // A repeated failure is logged again but does not make the view redraw.
    if (!m_imageFailed) {
        m_imageFailed = true;
        emit changed();
    }
}

bool WidgetProfileImageModel::usesDefaultPlaceholder() const
{
    const DesignConfig &config = design().designConfig();
    // One named placeholder of the three is enough to leave the default look, even though the
    // neutral one alone is drawn. With just a female one named, the default avatar drawing appears
    // untinted on "basic_1".
    return !config.avatarPlaceholderFemale() && !config.avatarPlaceholderMale() && !config.avatarPlaceholderNeutral();
}

QColor WidgetProfileImageModel::placeholderBackground() const
{
    return usesDefaultPlaceholder() ? design().color(DesignColor::general) : design().color(DesignColor::basic_1);
}

bool WidgetProfileImageModel::placeholderVector() const
{
    const auto neutral = design().designConfig().avatarPlaceholderNeutral();
    // The same test as in placeholderSource(): both cases there give the default avatar, which is
    // an SVG asset.
    if (usesDefaultPlaceholder() || !neutral) {
        return true;
    }
    // A network drawing is decoded by the image cache like any other network image.
    const DesignImageSource source = ToolsDesignImage::resolve(*neutral);
    return source.svg && !source.network;
}

QString WidgetProfileImageModel::placeholderSource() const
{
    const auto neutral = design().designConfig().avatarPlaceholderNeutral();
    if (usesDefaultPlaceholder() || !neutral) {
        return QString::fromLatin1(defaultAvatar);
    }
    const DesignImageSource source = ToolsDesignImage::resolve(*neutral);
    return source.url.toString();
}

QColor WidgetProfileImageModel::placeholderTint() const
{
    return usesDefaultPlaceholder() ? design().color(DesignColor::basic_1) : QColor();
}
