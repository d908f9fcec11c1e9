/*
 * Stores the settings and becomes the view model's parent, so both are deleted together.
 */
#include "support/tools/navigator_route.h"

NavigatorRoute::NavigatorRoute(Settings settings, QObject *viewModel, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_viewModel(viewModel)
{
    if (viewModel) {
        viewModel->setParent(this);
    }
}
