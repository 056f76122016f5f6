/*
 * Checks and takes apart file names as text alone, without asking the host about any file. The
 * check looks for device names and refused characters in the raw name first, then resolves it and
 * measures the components that remain, so a part cancelled by ".." does not count towards the
 * limits. Joining goes the other way and builds a path from a resolved name.
 */
#include "console/file_names.h"

#include "console/host/name_limits.h"

#include <array>
#include <cctype>

namespace sprite {

namespace {

// The devices of the system the program was made for; "NAME:" names one of them.
constexpr std::array<std::string_view, 9> kDeviceNames = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                          "LPT1", "LPT2", "LPT3", "PIPE"};
constexpr std::string_view kRefusedCharacters = "\"+,:;<=>[]|*?";

} // namespace

bool hasDrive(std::string_view name)
{
    // std::isalpha is undefined for negative values, which a plain char above 127 can have, hence
    // the cast.
    return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

LexicalPath resolveLexically(std::string_view name)
{
    LexicalPath path;
    if (hasDrive(name)) {
        path.drive = std::string(name.substr(0, 2));
        name.remove_prefix(2);
    }
    // Judged after the drive is gone, so "C:\A" is absolute and "C:A" is not.
    path.absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    path.endsInSeparator = !name.empty() && (name.back() == '/' || name.back() == '\\');
    std::string component;
    auto finish = [&] {
        if (component == "..") {
            // A ".." takes away the component before it. When none is left, a relative name keeps
            // it and an absolute one drops it: "A/../../B" becomes "..", "B", while "/../B"
            // becomes "B".
            if (!path.components.empty() && path.components.back() != "..")
                path.components.pop_back();
            else if (!path.absolute)
                path.components.push_back(component);
        } else if (!component.empty() && component != ".") {
            path.components.push_back(component);
        }
        component.clear();
    };
    for (char c : name) {
        // "\" separates directories in the names the program's users know; a file name
        // with a backslash in it is so unusual here that serving the familiar meaning wins.
        if (c == '/' || c == '\\')
            finish();
        else
            component.push_back(c);
    }
    // A last component of "." or ".." names a directory, like a trailing separator.
    if (component == "." || component == "..")
        path.endsInSeparator = true;
    // The last component has no separator after it. This must follow the test above, since
    // finishing clears the component.
    finish();
    return path;
}

std::string joinComponents(const LexicalPath& path, std::size_t count)
{
    std::string text = path.drive;
    if (path.absolute)
        text.push_back('/');
    // The count must not exceed the number of components, as the index is not checked.
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text.push_back('/');
        text.append(path.components[i]);
    }
    if (text.size() == path.drive.size())
        text.push_back('.');
    return text;
}

std::optional<ErrorNumber> checkOutputFileName(std::string_view name)
{
    if (name.empty())
        return errors::BadFileNameOrNumber;
    // Comes before the character check, which would refuse the colon with a different error.
    // Letter case does not matter: "lpt1:" is found as "LPT1".
    if (name.size() >= 5 && name[4] == ':') {
        std::string device;
        for (char c : name.substr(0, 4))
            device.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        for (std::string_view known : kDeviceNames)
            if (device == known)
                return errors::DeviceUnavailable;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c >= 127)
            return errors::BadFileName;
        if (c == ':' && i == 1 && hasDrive(name))
            continue;
        if (kRefusedCharacters.find(static_cast<char>(c)) != std::string_view::npos)
            return errors::BadFileName;
    }
    const LexicalPath path = resolveLexically(name);
    std::size_t length = path.absolute ? 1 : 0;
    for (const std::string& component : path.components) {
        // The two searches differ only when there are at least two dots: "A.B.C" is refused, while
        // "A.B" and "README" pass.
        if (component != ".." && component.find('.') != component.rfind('.'))
            return errors::BadFileName;
        if (component.size() > host::longestNameBytes())
            return errors::BadFileName;
        length += component.size() + 1;
    }
    if (length >= host::longestPathBytes())
        return errors::BadFileName;
    return std::nullopt;
}

} // namespace sprite
