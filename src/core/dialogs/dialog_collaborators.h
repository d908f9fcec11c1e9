#pragma once

#include <memory>

class ServiceAppContext;
class ToolsEventBus;
class ToolsNavigator;

// What a modal dialog needs of the program: the navigator that shows it as a route and closes
// it, and for an alert the event bus (a design change redraws it; an arriving context closes a
// retry alert) and the display context.
struct DialogCollaborators {
    std::shared_ptr<ToolsNavigator> navigator;
    std::shared_ptr<ToolsEventBus> events;
    std::shared_ptr<ServiceAppContext> context;
};
