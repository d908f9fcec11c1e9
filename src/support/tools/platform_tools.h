#pragma once

// Tools registered for the support library's callers that this program never calls; they keep
// the registry complete for shared code.
class ToolsDelay {};
class ToolsDate {};
class ToolsVersionChecker {};
class WrapperPlatform {};
