/*
 * Reads COMSPEC and treats an empty value as unset, so callers test one case.
 */
#include "console/host/environment.h"

namespace sprite::host {

std::optional<std::string> commandInterpreter()
{
    std::optional<std::string> comspec = environmentVariable("COMSPEC");
    if (comspec && comspec->empty())
        return std::nullopt;
    return comspec;
}

} // namespace sprite::host
