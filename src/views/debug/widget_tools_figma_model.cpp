/*
 * Mirrors the state of the shared ToolsFigma for one page and keeps that page's own offset, alpha
 * and panel state. attach() subscribes to EventFigmaUpdate, and each event refreshes the picture
 * if needed and emits changed(). Button presses run through two timers that end in moveBy(), whose
 * result setOffset() clamps.
 */
#include "views/debug/widget_tools_figma_model.h"

#include "views/view_services.h"
#include "support/figma/figma_events.h"
#include "support/figma/tools_figma.h"

#include <algorithm>

WidgetToolsFigmaModel::WidgetToolsFigmaModel(QObject *parent) : QmlViewModel(parent) {}

WidgetToolsFigmaModel::WidgetToolsFigmaModel(const ViewServices &services, QObject *parent) : WidgetToolsFigmaModel(parent)
{
    attach(services);
}

void WidgetToolsFigmaModel::attach(const ViewServices &services)
{
    m_figma = services.figma();
    m_subscription = EventSubscription(
        services.events()->subscribe<EventFigmaUpdate>([this](const EventFigmaUpdate &) { onFigmaUpdate(); }));
    // Run once by hand, since an image loaded before the subscription would otherwise stay unseen
    // until the next event.
    onFigmaUpdate();
}

WidgetToolsFigmaModel::~WidgetToolsFigmaModel()
{
    // Both timers' callbacks capture `this`, so neither may fire once destruction has begun.
    m_pressTimer.cancel();
    m_repeatTimer.cancel();
}

void WidgetToolsFigmaModel::onFigmaUpdate()
{
    const QByteArray image = m_figma->image() ? *m_figma->image() : QByteArray();
    // Every page has this model: the picture is encoded again only when it changed, not on each
    // switch or loading change.
    if (image.constData() != m_imageBytes.constData() || image.size() != m_imageBytes.size()) {
        m_imageBytes = image;
        m_imageSource = image.isEmpty()
            ? QUrl()
            : QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(image.toBase64()));
    }
    emit changed();
}

bool WidgetToolsFigmaModel::overlayOn() const
{
    return m_figma->isFigmaEnabled();
}

bool WidgetToolsFigmaModel::loading() const
{
    return m_figma->isLoading();
}

bool WidgetToolsFigmaModel::hasImage() const
{
    return !m_imageSource.isEmpty();
}

QString WidgetToolsFigmaModel::errorText() const
{
    return m_figma->error() ? *m_figma->error() : QString();
}

void WidgetToolsFigmaModel::setOffset(double value)
{
    const double clamped = std::clamp(value, offsetMin(), offsetMax());
    if (clamped != m_offset) {
        m_offset = clamped;
        emit offsetChanged();
    }
}

void WidgetToolsFigmaModel::setAlpha(double value)
{
    const double clamped = std::clamp(value, 0.0, 1.0);
    if (clamped != m_alpha) {
        m_alpha = clamped;
        emit alphaChanged();
    }
}

void WidgetToolsFigmaModel::moveBy(double delta)
{
    setOffset(m_offset + delta);
}

void WidgetToolsFigmaModel::onPress(int direction)
{
    // Zero counts as plus, so a press never leaves the 0 that onRelease() takes as "no press".
    m_direction = direction < 0 ? -1 : 1;
    m_repeating = false;
    m_repeatTimer.cancel();
    m_pressTimer.startOnce(pressDelay, [this] {
        m_repeating = true;
        // Four periods of holding move the image by 4 × 0.2 = 0.8.
        m_repeatTimer.startPeriodic(repeatPeriod, [this] { moveBy(0.2 * m_direction); });
    });
}

void WidgetToolsFigmaModel::onRelease()
{
    m_pressTimer.cancel();
    // A release before pressDelay finds m_repeating false and moves one 0.1 step; after a hold, or
    // on a second release, nothing is added.
    if (!m_repeating && m_direction != 0) {
        moveBy(0.1 * m_direction);
    }
    m_repeatTimer.cancel();
    m_repeating = false;
    m_direction = 0;
}

void WidgetToolsFigmaModel::showPanel()
{
    if (!m_panelShown) {
        m_panelShown = true;
        emit panelChanged();
    }
}

void WidgetToolsFigmaModel::hidePanel()
{
    if (m_panelShown) {
        m_panelShown = false;
        emit panelChanged();
    }
}

void WidgetToolsFigmaModel::setPanelHeight(double height)
{
    if (height != m_panelHeight) {
        m_panelHeight = height;
        emit panelChanged();
    }
}
