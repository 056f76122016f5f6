#pragma once

#include <optional>
#include <string>

namespace sprite::host {

// The value of an environment variable, or nullopt when it is not set.
std::optional<std::string> environmentVariable(const std::string& name);

// The command interpreter that COMSPEC names, or nullopt when it names none.
std::optional<std::string> commandInterpreter();

} // namespace sprite::host
