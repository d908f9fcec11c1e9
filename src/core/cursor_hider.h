#pragma once

#include "support/time/timer.h"

#include <QObject>

// Hides the mouse cursor over the program's windows after 3 seconds without pointer movement,
// and shows it again at the next movement: a guest screen is looked at, not pointed at.
class CursorHider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kIdle{3};

    explicit CursorHider(QObject *parent = nullptr);
    ~CursorHider() override;

    bool isHidden() const { return m_hidden; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hide();
    void show();

    Timer m_idle;
    bool m_hidden = false;
};
