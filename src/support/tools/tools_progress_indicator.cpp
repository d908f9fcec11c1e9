/*
 * Keeps the list of open requests and derives from it whether the overlay is shown. A request
 * enters the list at once but leaves it through a delayed hide, so a new request made within the
 * delay keeps the overlay up without a change signal. Cancelling uses the same delayed hide and
 * then tells the requester.
 */
#include "support/tools/tools_progress_indicator.h"

ToolsProgressIndicator::ToolsProgressIndicator(QObject *parent) : QObject(parent) {}

QString ToolsProgressIndicator::show(bool isCancelable, std::function<void()> onCancel)
{
    // The counter never goes back, so a late hide with an old key cannot close a newer request.
    const QString key = QStringLiteral("progress-%1").arg(++m_nextKey);
    m_requests.append(DialogParams{key, isCancelable, std::move(onCancel)});
    update();
    return key;
}

void ToolsProgressIndicator::hide(const QString &key)
{
    // The timers are owned by this object, so its destruction cancels pending hides, whose
    // callbacks use `this`.
    Timer &timer = m_hideTimers.emplace_back();
    timer.startOnce(hideDelay, [this, key] {
        removeRequest(key);
        update();
        // A timer cannot be dropped while its callback runs: fired ones go once this returns.
        QMetaObject::invokeMethod(this, [this] { dropFiredTimers(); }, Qt::QueuedConnection);
    });
}

void ToolsProgressIndicator::cancel()
{
    if (m_requests.isEmpty() || !m_requests.first().isCancelable) {
        return;
    }
    // The copy keeps the key and callback usable after the entry is changed and whatever the
    // callback does to the list. If the callback hides the same key again, the later timer finds
    // no request and removes nothing.
    const DialogParams first = m_requests.first();
    // It stays open for the hide delay: a second back action in that time cancels nothing.
    m_requests.first().isCancelable = false;
    m_requests.first().onCancel = nullptr;
    hide(first.key);
    if (first.onCancel) {
        first.onCancel();
    }
}

QList<DialogParams> ToolsProgressIndicator::openRequests() const
{
    return m_requests;
}

void ToolsProgressIndicator::setBuilder(const QUrl &contentSource)
{
    if (m_contentSource != contentSource) {
        m_contentSource = contentSource;
        emit contentSourceChanged();
    }
}

void ToolsProgressIndicator::attachView()
{
    if (++m_attachedViews == 1) {
        emit hasContextChanged();
    }
}

void ToolsProgressIndicator::detachView()
{
    if (m_attachedViews > 0 && --m_attachedViews == 0) {
        emit hasContextChanged();
    }
}

void ToolsProgressIndicator::update()
{
    // Without its view there is nothing to show the overlay on.
    if (!hasContext()) {
        return;
    }
    const bool shown = !m_requests.isEmpty();
    // Closing one of two open requests changes nothing here; only the first opening and the last
    // closing are signalled.
    if (shown != m_shown) {
        m_shown = shown;
        emit shownChanged();
    }
}

void ToolsProgressIndicator::dropFiredTimers()
{
    // A one-shot timer that has fired is inactive, while pending hides are still active and stay.
    m_hideTimers.remove_if([](const Timer &timer) { return !timer.isActive(); });
}

void ToolsProgressIndicator::removeRequest(const QString &key)
{
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        if (m_requests[i].key == key) {
            m_requests.removeAt(i);
            return;
        }
    }
}
