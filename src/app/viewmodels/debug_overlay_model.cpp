/*
 * Backs the floating debug icon: when it shows, its colours, and what a tap, long press or drag
 * does. A tap opens the payload of the current source object and a long press opens the debug
 * screen, both only after ServiceAccessGate has let the user through. Starting a drag hides the
 * icon.
 */
#include "app/viewmodels/debug_overlay_model.h"

#include "app/libs/quorel_core/services/service_quorel_debug.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/viewmodels/screen_debug_data_state.h"
#include "app/viewmodels/screen_debug_state.h"
#include "app/viewmodels/service_access_gate.h"
#include "support/async/run_detached.h"
#include "support/debug/debug_payload_source.h"
#include "support/di/service_registry.h"

DebugOverlayModel::DebugOverlayModel(QObject *parent) : QObject(parent), m_debug(di::get<ServiceQuorelDebug>())
{
    // Visibility depends on the debug switch and the colours on the design preset, so both
    // services feed the one `changed` signal.
    connect(m_debug.get(), &ServiceQuorelDebug::debugEnabledChanged, this, &DebugOverlayModel::changed);
    connect(di::get<ServiceQuorelDesign>().get(), &ServiceQuorelDesign::designChanged, this, &DebugOverlayModel::changed);
}

void DebugOverlayModel::setSource(QObject *source)
{
    if (m_source == source) {
        return;
    }
    m_source = source;
    emit sourceChanged();
}

bool DebugOverlayModel::iconShown() const
{
    return m_debug->isDebugEnabled() && !m_hidden;
}

static bool overlayOnBasicPreset()
{
    return di::get<ServiceQuorelDesign>()->isBasic();
}

QColor DebugOverlayModel::iconBackground() const
{
    QColor color = overlayOnBasicPreset() ? QColor(Qt::black) : QColor(Qt::white);
    // The same black or white as the icon itself, at 12% opacity.
    color.setAlphaF(0.12f);
    return color;
}

QColor DebugOverlayModel::iconColor() const
{
    return overlayOnBasicPreset() ? QColor(Qt::black) : QColor(Qt::white);
}

bool DebugOverlayModel::onTap()
{
    // The source is a plain QObject, so the cast finds out whether it also offers a payload; with
    // no source, or one of another kind, the tap is reported as not handled.
    const auto *provider = dynamic_cast<const DebugPayloadSource *>(m_source.data());
    if (!provider) {
        return false;
    }
    std::optional<DebugPayload> payload = provider->debugPayload();
    if (!payload) {
        return false;
    }
    runDetached(openData(std::move(*payload)), QStringLiteral("ScreenDebugDataState.show"));
    // True means that opening has begun, not that the data is on screen: the gate may still
    // refuse.
    return true;
}

void DebugOverlayModel::onLongPress()
{
    runDetached(openDebug(), QStringLiteral("ScreenDebugState.show"));
}

// Takes the payload by value so that the coroutine owns it while the gate is waiting; a reference
// to onTap's local would dangle by then.
QCoro::Task<> DebugOverlayModel::openData(DebugPayload payload)
{
    // A named task: GCC 12 mishandles a co_await on a temporary inside a condition.
    auto unlocking = ServiceAccessGate::unlock();
    if (co_await unlocking) {
        co_await ScreenDebugDataState::show(std::move(payload));
    }
}

QCoro::Task<> DebugOverlayModel::openDebug()
{
    // A named task: GCC 12 mishandles a co_await on a temporary inside a condition.
    auto unlocking = ServiceAccessGate::unlock();
    if (co_await unlocking) {
        co_await ScreenDebugState::show();
    }
}

// Only the first drag emits `changed`; from then on iconShown is false even with debugging
// enabled.
void DebugOverlayModel::onDragStarted()
{
    if (!m_hidden) {
        m_hidden = true;
        emit changed();
    }
}
