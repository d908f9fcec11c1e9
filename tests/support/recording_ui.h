#pragma once

#include "support/ui/alert_presenter.h"
#include "support/ui/flushbar_presenter.h"
#include "support/ui/progress_presenter.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Alerts as the views would show them.
//
// Alerts followed to their close behave as the views' alert does: with `autoTapButtonAfter` the
// button presses itself after that time on the program's clock, and such an alert closes
// without pressing as soon as ServiceAppContext holds a context after EventAppContextChanged.
// Without a page (`hasPage` false) nothing is shown.
class RecordingAlertPresenter : public AlertPresenter {
public:
    RecordingAlertPresenter();
    ~RecordingAlertPresenter() override;

    void showAlert(const AlertRequest &alert) override { alerts.append(alert); }
    QCoro::Task<AlertClosing> showAlertAndWait(AlertRequest alert) override;

    // Alerts shown and not closed yet.
    int openCount() const;
    // Waits that have ended: once it counts a wait, whatever the asker does right after the
    // alert's close has run (it resumes in the same call).
    int endedWaits() const { return m_endedWaits; }
    // The user presses the button of every open alert.
    void pressOpen();

    QList<AlertRequest> alerts;
    // Every alert followed to its close, in the order asked (also those not shown).
    QList<AlertRequest> waitedAlerts;
    bool hasPage = true;

private:
    struct Open;
    void close(const std::shared_ptr<Open> &open, AlertClosing closing);

    std::vector<std::shared_ptr<Open>> m_open;
    int m_endedWaits = 0;
};

// Message-bar notifications as the views would show them.
class RecordingFlushbarPresenter : public FlushbarPresenter {
public:
    void present(const FlushbarMessage &message) override { messages.append(message); }
    QList<FlushbarMessage> messages;
};

// Progress overlay requests; a test cancels an open one as the user would.
class RecordingProgressPresenter : public ProgressPresenter {
public:
    struct Entry {
        QString key;
        bool isCancelable = false;
        std::function<void()> onCancel;
        bool hidden = false;
    };

    QString show(bool isCancelable, std::function<void()> onCancel) override
    {
        const QString key = QStringLiteral("overlay-%1").arg(entries.size() + 1);
        entries.append(Entry{key, isCancelable, std::move(onCancel), false});
        return key;
    }
    void hide(const QString &key) override
    {
        for (auto &entry : entries) {
            if (entry.key == key) {
                entry.hidden = true;
            }
        }
    }
    int openCount() const
    {
        int open = 0;
        for (const auto &entry : entries) {
            open += entry.hidden ? 0 : 1;
        }
        return open;
    }
    // What the user's cancel does on the last open cancelable overlay.
    bool cancelLast()
    {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!it->hidden && it->isCancelable && it->onCancel) {
                it->onCancel();
                return true;
            }
        }
        return false;
    }

    QList<Entry> entries;
};
