#pragma once

#include "support/time/timer.h"
#include "support/ui/progress_presenter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <list>

// One request for the blocking progress overlay.
struct DialogParams {
    QString key;
    bool isCancelable = true;
    std::function<void()> onCancel;
};

// The blocking progress overlay that requests show while they run. Every `show` opens one
// request; the overlay is up while any request is open and drawn above everything else, on a
// layer of its own (its own navigator). `hide` closes a request after a short delay, so that
// requests that follow one another do not make the overlay flicker.
//
// The overlay's content is the view at `contentSource`: start-up sets the application's
// progress dialog; until then the overlay view draws its own plain veil with an indicator.
class ToolsProgressIndicator : public QObject, public ProgressPresenter {
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_PROPERTY(QUrl contentSource READ contentSource NOTIFY contentSourceChanged)
    Q_PROPERTY(bool hasContext READ hasContext NOTIFY hasContextChanged)

public:
    static constexpr Clock::Duration hideDelay{100};

    explicit ToolsProgressIndicator(QObject *parent = nullptr);

    QString show(bool isCancelable, std::function<void()> onCancel) override;
    void hide(const QString &key) override;

    // The back action on the overlay: the first open request is hidden and cancelled when it is
    // cancelable. The overlay itself never goes away by the back action.
    Q_INVOKABLE void cancel();

    bool isShown() const { return m_shown; }
    QList<DialogParams> openRequests() const;

    // The view the overlay shows (the builder of its content).
    QUrl contentSource() const { return m_contentSource; }
    void setBuilder(const QUrl &contentSource);

    // The overlay's own view (its navigator) attaches itself when it is created.
    bool hasContext() const { return m_attachedViews > 0; }
    Q_INVOKABLE void attachView();
    Q_INVOKABLE void detachView();

signals:
    void shownChanged();
    void contentSourceChanged();
    void hasContextChanged();

private:
    void update();
    void removeRequest(const QString &key);
    void dropFiredTimers();

    QList<DialogParams> m_requests;
    // Pending hides; each removes its request when its delay has passed. Fired ones are dropped
    // after their callback.
    std::list<Timer> m_hideTimers;
    bool m_shown = false;
    QUrl m_contentSource;
    int m_attachedViews = 0;
    quint64 m_nextKey = 0;
};
