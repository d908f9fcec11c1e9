#pragma once

#include "quorel/models/localization.h"

// Supplies the active localization. This product selects none: the localization is always an
// empty one (no name, server URL "/", default design, no brands), so its design layers add
// nothing. A registry singleton.
class ServiceQuorelBaseUrl {
public:
    Localization getLocalization() const { return Localization(); }
};
