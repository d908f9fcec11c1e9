#pragma once

#include <stdexcept>
#include <string>

// A restaurant or scenario file that cannot be used. The message names the file and the
// place in it ("lunch.scenario.json: steps[3].add_line.dish: unknown dish [borshch]").
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
