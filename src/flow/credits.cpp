#include "flow/credits.h"

namespace sprite {

CreditLines creditLinesOf(BuildKind kind)
{
    // The contact is the package's; the two places are ones that this copy really has.
    constexpr std::string_view kAuthor = "author: sprite-editor@example.org";
    switch (kind) {
    case BuildKind::Package: return {kAuthor, "web: file:/usr/share/doc/sprite-editor", "web: man:sprite-editor(1)"};
    case BuildKind::Windows: return {kAuthor, "web: README.txt in the program's folder", "web: README.txt, Keys"};
    case BuildKind::Source: break;
    }
    return {kAuthor, "web: README.md of the source tree", "web: README.md, Your first sprite"};
}

BuildKind thisBuild()
{
#if defined(SPRITE_EDITOR_PACKAGE_BUILD)
    return BuildKind::Package;
#elif defined(_WIN32)
    return BuildKind::Windows;
#else
    return BuildKind::Source;
#endif
}

} // namespace sprite
