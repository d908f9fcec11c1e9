#pragma once

#include <QAnimationDriver>

// A clock for QML animations that moves only when it is stepped: a scene drawn offscreen shows
// a counter's roll or a dialog's fade-in at a chosen moment, the same on every run, and
// finishes it at will. Like the standard driver, its time counts from when animations start
// running. Install it before the scene is built.
class SteppedAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return m_elapsed; }
    // Moves every running animation forward by `ms`, in frames of 16 ms.
    void step(int ms);

protected:
    void start() override;

private:
    qint64 m_elapsed = 0;
};
