#include "console/host/temporary_name.h"

#include "console/host/name_limits.h"

namespace sprite::host {

std::string temporaryNameFor(std::string_view target, long processId, unsigned serial)
{
    const std::string suffix = ".sprite-" + std::to_string(processId) + "-" + std::to_string(serial) + ".tmp";
    const std::size_t room = longestNameBytes() - 1 - suffix.size();
    return "." + std::string(target.substr(0, room)) + suffix;
}

} // namespace sprite::host
