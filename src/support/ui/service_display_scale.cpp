/*
 * Picks the design size whose aspect ratio is nearer to the window's and derives the width, height
 * and font factors from it. The window overload only unpacks its argument; the other does the
 * arithmetic and signals once everything is stored.
 */
#include "support/ui/service_display_scale.h"

#include "support/logger/logger_extension.h"

#include <QWindow>

#include <cmath>

ServiceDisplayScale::ServiceDisplayScale(QObject *parent) : QObject(parent) {}

void ServiceDisplayScale::init(const QWindow *window)
{
    if (!window) {
        logE(QStringLiteral("Error init context is Null or not mounted"));
        return;
    }
    init(window->size(), window->devicePixelRatio());
}

void ServiceDisplayScale::init(QSizeF logicalSize, double devicePixelRatio)
{
    const QSizeF physical = logicalSize * devicePixelRatio;
    logI(QStringLiteral("Display size h[%1] w[%2]").arg(physical.height()).arg(physical.width()));

    const double ratio = physical.width() / physical.height();
    const double toWide = std::abs(ratio - 4.0 / 3.0);
    const double toSquare = std::abs(ratio - 1.0);
    // A tie, and a ratio that is not a number, choose the wide size.
    m_wide = !(toWide > toSquare);
    // The pixel ratio is in both sizes and cancels out: 1280 × 800 at ratio 2 gives 2560 / 2048 =
    // 1.25 and 1600 / 1536 ≈ 1.04.
    m_defaultSize = (m_wide ? wideDesignSize() : squareDesignSize()) * devicePixelRatio;
    logI(QStringLiteral("Default size Size(%1, %2)").arg(m_defaultSize.width()).arg(m_defaultSize.height()));

    m_widthFactor = physical.width() / m_defaultSize.width();
    m_heightFactor = physical.height() / m_defaultSize.height();
    // A pixel ratio of 0 makes the factors 0 / 0, and the result of std::min with NaN depends on
    // argument order.
    if (std::isnan(m_widthFactor) || std::isnan(m_heightFactor)) {
        m_fontFactor = m_heightFactor;
    } else {
        m_fontFactor = std::min(m_widthFactor, m_heightFactor);
    }
    logI(QStringLiteral("ScaleFactor in app w[%1] h[%2] fs[%3]").arg(m_widthFactor).arg(m_heightFactor).arg(m_fontFactor));

    emit scaleChanged();
}
