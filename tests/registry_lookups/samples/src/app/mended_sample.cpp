// A file on the samples' allow-list that no longer looks anything up: the list must lose it.
#include "mended_sample.h"

MendedSample::MendedSample(std::shared_ptr<ToolsNavigator> navigator) : m_navigator(std::move(navigator)) {}
