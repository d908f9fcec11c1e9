/*
 * Keeps the display context beside a list of failed image addresses; the image and promotion
 * getters filter through that list on each call, so no filtered copy can go stale. Setting or
 * dropping the context changes the state first and then runs one shared announcement, while
 * recording a failed address stays silent.
 */
#include "core/services/service_app_context.h"

#include "core/models/events.h"
#include "support/events/tools_event_bus.h"

ServiceAppContext::ServiceAppContext(std::shared_ptr<ToolsEventBus> eventBus, QObject *parent)
    : QObject(parent), m_eventBus(std::move(eventBus))
{
}

void ServiceAppContext::setContext(AppContext context)
{
    m_appContext = std::move(context);
    notifyChanged();
}

void ServiceAppContext::clear()
{
    // A repeated clear announces nothing, because listeners already saw the empty state.
    if (!m_appContext) {
        return;
    }
    m_appContext.reset();
    notifyChanged();
}

bool ServiceAppContext::addFailedImageUrl(const QString &url)
{
    // An empty address names no image; listing it would hide every promotion without one.
    if (url.isEmpty() || m_failedImageUrls.contains(url)) {
        return false;
    }
    m_failedImageUrls.append(url);
    return true;
}

QStringList ServiceAppContext::getGreetingPromoImages() const
{
    QStringList images;
    if (!m_appContext) {
        return images;
    }
    for (const QString &url : m_appContext->greetingPromoImages) {
        if (!m_failedImageUrls.contains(url)) {
            images.append(url);
        }
    }
    return images;
}

QList<Promotion> ServiceAppContext::getPromotions() const
{
    QList<Promotion> promotions;
    if (!m_appContext || !m_appContext->order) {
        return promotions;
    }
    for (const Promotion &promotion : m_appContext->order->loyalty.promotions) {
        if (!m_failedImageUrls.contains(promotion.imageUrl)) {
            promotions.append(promotion);
        }
    }
    return promotions;
}

// The signal goes out before the bus post, so directly connected slots run first; without a bus
// the signal is the whole announcement.
void ServiceAppContext::notifyChanged()
{
    emit contextChanged();
    if (m_eventBus) {
        m_eventBus->post(EventAppContextChanged());
    }
}
