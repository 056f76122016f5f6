/*
 * Builds the names of temporary files and recognises them again. The reader takes the process and
 * serial numbers out of a name, then rebuilds the name with temporaryNameFor and accepts only an
 * exact match, so a change to the format must be made in both functions.
 */
#include "console/host/temporary_name.h"

#include "console/host/name_limits.h"

#include <limits>

namespace sprite::host {

std::string temporaryNameFor(std::string_view target, long processId, unsigned serial)
{
    const std::string suffix = ".sprite-" + std::to_string(processId) + "-" + std::to_string(serial) + ".tmp";
    // Only the target is cut, never the numbers. With a limit of 255, ".sprite-4711-0.tmp" takes
    // 18 bytes and the leading dot 1, which leaves 236.
    const std::size_t room = longestNameBytes() - 1 - suffix.size();
    return "." + std::string(target.substr(0, room)) + suffix;
}

std::optional<long> makerOfTemporaryName(std::string_view name, std::string_view target)
{
    const std::string_view whole = name;
    constexpr std::string_view kMarker = ".sprite-";
    constexpr std::string_view kEnd = ".tmp";
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(kEnd))
        return std::nullopt;
    name.remove_suffix(kEnd.size());
    // The last marker counts, because the target's own name may contain ".sprite-" too.
    const auto marker = name.rfind(kMarker);
    // A marker at 0 has taken the leading dot for itself, as in ".sprite-9-0.tmp"; even an empty
    // target would give two dots.
    if (marker == std::string_view::npos || marker == 0)
        return std::nullopt;
    std::string_view numbers = name.substr(marker + kMarker.size());
    const auto dash = numbers.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view pid = numbers.substr(0, dash);
    const std::string_view serial = numbers.substr(dash + 1);
    const auto allDigits = [](std::string_view text) {
        return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!allDigits(pid) || !allDigits(serial))
        return std::nullopt;
    const long maker = std::stol(std::string(pid));
    const unsigned long long number = std::stoull(std::string(serial));
    // Without the upper bound the cast below would wrap, turning 4294967296 into serial 0 where
    // unsigned has 32 bits. Leading zeros get past here, but "007" is rebuilt as "7" and fails the
    // comparison.
    if (maker <= 0 || number > std::numeric_limits<unsigned>::max())
        return std::nullopt;
    // Named as this program names the temporary files of this very target, and of no
    // other: ".notes.txt.sprite-9-0.tmp" is never a leftover of a save of "pic.bas".
    if (temporaryNameFor(target, maker, static_cast<unsigned>(number)) != whole)
        return std::nullopt;
    return maker;
}

} // namespace sprite::host
