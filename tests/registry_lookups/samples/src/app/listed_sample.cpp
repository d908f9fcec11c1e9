// A file on the samples' allow-list that still looks up: allowed.
#include "listed_sample.h"

void ListedSample::lookUp()
{
    di::get<ToolsNavigator>()->clearBackStack(); // expect: lookup
}
