#pragma once

#include "support/events/tools_event_bus.h"

// The design preset, colour theme or design options changed.
class EventDesignUpdate final : public Event {};
