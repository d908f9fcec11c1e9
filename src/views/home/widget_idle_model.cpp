/*
 * Feeds the idle carousel with the context's greeting images. Each context change leads to
 * refresh(), which requests new images for the cache, rebuilds the source list and passes the
 * count to the carousel. A load failure goes back to the context service, so the image list
 * changes there and not in this model.
 */
#include "views/home/widget_idle_model.h"

#include "core/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "views/view_design.h"
#include "views/view_services.h"
#include "support/images/base_cache_manager.h"
#include "support/images/cached_image_provider.h"
#include "support/logger/logger_extension.h"

using namespace view_design;

WidgetIdleModel::WidgetIdleModel(QObject *parent)
    : QmlViewModel(parent),
      m_carousel(new CarouselController(this))
{
}

WidgetIdleModel::WidgetIdleModel(const ViewServices &services, QObject *parent) : WidgetIdleModel(parent)
{
    attach(services);
}

void WidgetIdleModel::attach(const ViewServices &services)
{
    setDesign(services.design());
    connect(designService(), &ServiceQuorelDesign::designChanged, this, &WidgetIdleModel::changed);
    connect(services.scale().get(), &ServiceDisplayScale::scaleChanged, this, &WidgetIdleModel::changed);
    m_contextService = services.context();
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &WidgetIdleModel::refresh);
    refresh();
    // Started after refresh(), so that the carousel already has its count when there are images.
    m_carousel->start(0);
}

WidgetIdleModel::~WidgetIdleModel()
{
    // Stops the carousel while this object is still whole; as a child object it is deleted later,
    // by the QObject base.
    m_carousel->stop();
}

QColor WidgetIdleModel::backgroundColor() const
{
    return design().colorSwitch(DesignColor::plain_1, DesignColor::basic_3, DesignColor::general);
}

void WidgetIdleModel::refresh()
{
    const QStringList images = m_contextService->getGreetingPromoImages();
    preCache(images);
    // The comparison includes the order: a, b becoming b, a counts as a change. An equal list
    // leaves the carousel undisturbed.
    if (images == m_images) {
        return;
    }
    m_images = images;
    m_sources.clear();
    for (const QString &image : m_images) {
        m_sources.append(CachedImageProvider::sourceFor(image));
    }
    // The carousel gets the new count before the view is told to read the sources again.
    m_carousel->setCount(count());
    emit changed();
}

void WidgetIdleModel::imageFailed(const QUrl &source, const QString &error)
{
    // Undoes sourceFor(): the path without its leading slash is turned back into the image's
    // address.
    const QString url = CachedImageProvider::addressOf(source.path().mid(1));
    logE(QStringLiteral("Failed show ") + url, error);
    // Every view redraws without the image at once: the carousel drops it, and when it was the
    // last one the home screen leaves the idle mode instead of showing an empty page.
    if (m_contextService && m_contextService->addFailedImageUrl(url)) {
        m_contextService->notifyChanged();
    }
}

void WidgetIdleModel::preCache(const QStringList &images)
{
    auto cache = BaseCacheManager::defaultManager();
    for (const QString &image : images) {
        // Each address is requested once per model, even if it is listed twice or comes back in a
        // later context.
        if (!m_preCached.contains(image)) {
            m_preCached.insert(image);
            if (cache) {
                cache->preCache(QUrl(image));
            }
        }
    }
}
