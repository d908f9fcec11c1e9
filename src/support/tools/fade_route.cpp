/*
 * Builds a fading page route and leaves the other settings at their defaults; the returned route
 * has no parent yet.
 */
#include "support/tools/fade_route.h"

NavigatorRoute *FadeRoute::create(const QUrl &screen, const QString &name, QObject *viewModel)
{
    NavigatorRoute::Settings settings;
    settings.name = name;
    settings.kind = NavigatorRoute::Kind::Page;
    settings.transition = NavigatorRoute::Transition::Fade;
    settings.source = screen;
    return new NavigatorRoute(settings, viewModel);
}
