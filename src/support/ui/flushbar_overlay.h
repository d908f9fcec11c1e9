#pragma once

#include "support/time/timer.h"
#include "support/ui/flushbar_presenter.h"

#include <QColor>
#include <QObject>
#include <QString>

// The message bar the views show at the top of the screen: one notification at a time, for its
// duration; a newer one replaces the one shown.
class FlushbarOverlay : public QObject, public FlushbarPresenter {
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(int textAlignment READ textAlignment NOTIFY changed)

public:
    explicit FlushbarOverlay(QObject *parent = nullptr);

    void present(const FlushbarMessage &message) override;
    // The user swiped or tapped it away.
    Q_INVOKABLE void dismiss();

    bool isShown() const { return m_shown; }
    QString text() const { return m_message.text; }
    QColor color() const { return m_message.color; }
    int textAlignment() const { return int(m_message.textAlignment); }

signals:
    void changed();

private:
    FlushbarMessage m_message;
    bool m_shown = false;
    Timer m_timer;
};
