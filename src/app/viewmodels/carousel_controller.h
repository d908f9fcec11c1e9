#pragma once

#include "support/time/timer.h"

#include <QObject>
#include <QQmlEngine>

#include <chrono>

// Drives an endless carousel view: the auto-advance every 6 seconds on the program's clock,
// restarted by every page change (swiped or animated) at the moment the view passes half-way to
// the new page, as the promotion bar does, and the item index that its indicator shows. The view reports its settled page and scroll position and moves as told: `jumpTo`
// without animation, `animateTo` in `animationMs` with an ease-in-out curve.
class CarouselController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a view model")

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int animationMs READ animationMs CONSTANT)

public:
    static constexpr Clock::Duration advancePeriod = std::chrono::seconds(6);

    explicit CarouselController(QObject *parent = nullptr);

    int count() const { return m_count; }
    int currentIndex() const { return m_currentIndex; }
    int page() const { return m_page; }
    static int animationMs() { return 500; }
    bool isRunning() const { return m_timer.isActive(); }

    // The number of items; the index stays within it.
    void setCount(int count);
    // Starts at `page` with the auto-advance running.
    void start(int page = 0);
    void stop();

    // The view settled on `page` (after a swipe, an animation or a jump): the wait starts over
    // when that is another page than the one the view last passed.
    Q_INVOKABLE void pageSettled(int page);
    // The view scrolled to `position`, in pages: past half-way to another page, that page is
    // the current one and the wait starts over.
    Q_INVOKABLE void positionMoved(double position);

signals:
    void countChanged();
    void currentIndexChanged();
    void jumpTo(int page);
    void animateTo(int page);

private:
    void tick();
    void restartTimer();
    // The view's page is now `page`: the wait starts over when it changed.
    void changePage(int page);
    void setCurrentIndex(int index);

    int m_count = 0;
    int m_page = 0;
    int m_currentIndex = 0;
    Timer m_timer;
};
