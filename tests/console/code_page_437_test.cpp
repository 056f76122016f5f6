#include "console/code_page_437.h"

#include <gtest/gtest.h>

namespace sprite {
namespace {

TEST(CodePage437Text, ShowsWhatTheCodePageHasAndAQuestionMarkForTheRest)
{
    const struct {
        std::string_view utf8;
        std::string_view shown;
    } cases[] = {
        {"C:\\Tools", "C:\\Tools"},
        {"C:\\Users\\Jos\xc3\xa9\\Donn\xc3\xa9"
         "es",
         "C:\\Users\\Jos\x82\\Donn\x82"
         "es"},
        {"\xc3\x84rger \xc2\xbd \xe2\x96\x91", "\x8erger \xab \xb0"}, // two- and three-byte characters
        {"/home/\xe5\xb1\xb1\xe7\x94\xb0", "/home/??"},               // CJK: not in the code page
        {"\xf0\x9f\x98\x80.", "?."},                                  // outside the BMP
        {"a\xe9z", "a?z"},                                            // Latin-1, not UTF-8
        {"a\xc3", "a?"},                                              // cut short at the end
        {"\xc0\xaf", "?"},                                            // overlong
        {"tab\there", "tab\there"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textInCodePage437(c.utf8), c.shown) << c.utf8;
}

} // namespace
} // namespace sprite
