#pragma once

#include "scenario/restaurant.h"

#include <QImage>
#include <QString>

#include <optional>

// Draws the pictures the scenarios point at, from the restaurant's own data, so that nothing
// is downloaded: the greeting slides of the idle carousel, the restaurant logo, promotion
// pictures, dish photographs (a plate seen from above, its corners in one flat colour for the
// dish cards that take their colour from them) and client avatars. The same key always gives
// the same picture.
class ImageGenerator {
public:
    explicit ImageGenerator(Restaurant restaurant);

    // Kinds: "greeting", "logo" (key ignored), "promo", "dish", "avatar". Nothing for an
    // unknown kind or key.
    std::optional<QImage> draw(const QString &kind, const QString &key) const;

    static QSize sizeOf(const QString &kind);

private:
    QImage greeting(const GreetingSlide &slide) const;
    QImage logo() const;
    QImage promotion(const PromotionOffer &offer) const;
    QImage dish(const MenuDish &dish) const;
    QImage avatar(const QString &key, const Client &client) const;

    Restaurant m_restaurant;
};
