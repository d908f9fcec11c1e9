#pragma once

#include "support/ui/alert_presenter.h"
#include "support/ui/flushbar_presenter.h"
#include "support/ui/progress_presenter.h"

#include <QList>
#include <QStringList>

#include <functional>

// Alerts as the views would show them.
class RecordingAlertPresenter : public AlertPresenter {
public:
    void showAlert(const AlertRequest &alert) override { alerts.append(alert); }
    QList<AlertRequest> alerts;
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
