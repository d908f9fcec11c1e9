/*
 * Keeps an endless carousel's page, item index and auto-advance timer in step. The view reports
 * through pageSettled and positionMoved, and the timer's tick answers with jumpTo and animateTo.
 * The page counts on without wrapping, while the index is derived from it and the item count.
 */
#include "app/viewmodels/carousel_controller.h"

#include "app/viewmodels/carousel_pages.h"

#include <cmath>

CarouselController::CarouselController(QObject *parent) : QObject(parent) {}

void CarouselController::setCount(int count)
{
    if (count == m_count) {
        return;
    }
    m_count = count;
    emit countChanged();
    // The index follows the shorter list; with no items it stays where it was.
    if (const auto index = CarouselPages::indexAt(m_page, m_count)) {
        setCurrentIndex(*index);
    }
}

void CarouselController::start(int page)
{
    m_page = page;
    if (const auto index = CarouselPages::indexAt(page, m_count)) {
        setCurrentIndex(*index);
    }
    restartTimer();
}

void CarouselController::stop()
{
    m_timer.cancel();
}

void CarouselController::pageSettled(int page)
{
    changePage(page);
}

void CarouselController::positionMoved(double position)
{
    if (const auto index = CarouselPages::indexAt(position, m_count)) {
        setCurrentIndex(*index);
    }
    // A fraction of exactly one half still belongs to the page before.
    changePage(int(std::ceil(position - 0.5)));
}

void CarouselController::changePage(int page)
{
    // Repeated reports of the same page must not restart the timer, or a stream of scroll
    // positions would keep postponing the advance.
    if (page != m_page) {
        m_page = page;
        restartTimer();
    }
}

void CarouselController::tick()
{
    const auto advance = CarouselPages::tick(m_page, m_count);
    if (!advance) {
        return;
    }
    if (advance->jumpTo) {
        // Stored before the signal, so that the view reporting this page back does not count as a
        // page change. The animation's target is not stored: the page follows once the view passes
        // half-way.
        m_page = *advance->jumpTo;
        emit jumpTo(m_page);
    }
    emit animateTo(advance->animateTo);
}

void CarouselController::restartTimer()
{
    m_timer.startPeriodic(advancePeriod, [this] { tick(); });
}

void CarouselController::setCurrentIndex(int index)
{
    if (index != m_currentIndex) {
        m_currentIndex = index;
        emit currentIndexChanged();
    }
}
