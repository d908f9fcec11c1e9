#pragma once

#include "support/events/tools_event_bus.h"

#include <QString>

// A new display context was stored, or the shown one must be rebuilt (an image failed to load).
class EventAppContextChanged final : public Event {};

// The colour of a newly downloaded dish image was cached.
class EventDishImageLoaded final : public Event {
public:
    explicit EventDishImageLoaded(QString url) : url(std::move(url)) {}
    QString url;
};
