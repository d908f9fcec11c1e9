/*
 * Drives the debug icon: when it shows, its colours, and what a tap or a long press opens. The
 * services must be attached before the getters are used, since these dereference them. A tap needs
 * a payload from the current source, a long press does not; both then start a detached coroutine
 * that passes the access gate before showing its screen.
 */
#include "views/debug/debug_overlay_model.h"

#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_design.h"
#include "views/debug/screen_debug_data_state.h"
#include "views/debug/screen_debug_state.h"
#include "views/service/service_access_gate.h"
#include "support/async/run_detached.h"
#include "support/debug/debug_payload_source.h"

DebugOverlayModel::DebugOverlayModel(QObject *parent) : QmlViewModel(parent) {}

DebugOverlayModel::DebugOverlayModel(const ViewServices &services, QObject *parent) : DebugOverlayModel(parent)
{
    attach(services);
}

void DebugOverlayModel::attach(const ViewServices &services)
{
    m_services = services;
    m_debug = services.debug();
    m_design = services.design();
    connect(m_debug.get(), &ServiceQuorelDebug::debugEnabledChanged, this, &DebugOverlayModel::changed);
    connect(m_design.get(), &ServiceQuorelDesign::designChanged, this, &DebugOverlayModel::changed);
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

QColor DebugOverlayModel::iconBackground() const
{
    // The colour of the icon itself at 12 % opacity, so the two must switch on the same condition.
    QColor color = m_design->isBasic() ? QColor(Qt::black) : QColor(Qt::white);
    color.setAlphaF(0.12f);
    return color;
}

QColor DebugOverlayModel::iconColor() const
{
    return m_design->isBasic() ? QColor(Qt::black) : QColor(Qt::white);
}

bool DebugOverlayModel::onTap()
{
    // A cast across to an interface that the source may not implement; a null source gives null
    // here too.
    const auto *provider = dynamic_cast<const DebugPayloadSource *>(m_source.data());
    if (!provider) {
        return false;
    }
    // Read before the gate is asked, so the screen shows the data as it was at the tap, even if
    // the source changes during unlocking.
    std::optional<DebugPayload> payload = provider->debugPayload();
    if (!payload) {
        return false;
    }
    runDetached(openData(m_services, std::move(*payload)), QStringLiteral("ScreenDebugDataState.show"));
    // True means that opening has begun; the gate can still refuse afterwards.
    return true;
}

void DebugOverlayModel::onLongPress()
{
    runDetached(openDebug(m_services), QStringLiteral("ScreenDebugState.show"));
}

// Both parameters are taken by value so that the coroutine frame owns them while suspended;
// references could dangle once onTap has returned.
QCoro::Task<> DebugOverlayModel::openData(ViewServices services, DebugPayload payload)
{
    // A named task: GCC 12 mishandles a co_await on a temporary inside a condition.
    auto unlocking = ServiceAccessGate::unlock(services);
    if (co_await unlocking) {
        co_await ScreenDebugDataState::show(services, std::move(payload));
    }
}

QCoro::Task<> DebugOverlayModel::openDebug(ViewServices services)
{
    // A named task: GCC 12 mishandles a co_await on a temporary inside a condition.
    auto unlocking = ServiceAccessGate::unlock(services);
    if (co_await unlocking) {
        co_await ScreenDebugState::show(services);
    }
}

void DebugOverlayModel::onDragStarted()
{
    // Only the drag that hides the icon signals a change; later ones find the flag set.
    if (!m_hidden) {
        m_hidden = true;
        emit changed();
    }
}
