#pragma once

#include <cctype>
#include <string_view>

namespace sprite::test {

// Whether the name is one the program gives a recovery file:
// "sprite-recovered-YYYYMMDD-HHMMSS.bas", perhaps with "-N" before the ".bas".
inline bool isRecoveryFileName(std::string_view name)
{
    const auto digits = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.front())))
                return false;
            name.remove_prefix(1);
        }
        return true;
    };
    const auto literal = [&](std::string_view text) {
        if (name.substr(0, text.size()) != text)
            return false;
        name.remove_prefix(text.size());
        return true;
    };
    if (!literal("sprite-recovered-") || !digits(8) || !literal("-") || !digits(6))
        return false;
    if (literal("-")) {
        if (!digits(1))
            return false;
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.front())))
            name.remove_prefix(1);
    }
    return name == ".bas";
}

} // namespace sprite::test
