#pragma once

#include "support/events/tools_event_bus.h"

// The design overlay's state changed: its switch, link, image, error or loading.
class EventFigmaUpdate final : public Event {};
