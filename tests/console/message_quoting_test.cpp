#include "console/message_quoting.h"

#include <gtest/gtest.h>

namespace sprite {
namespace {

TEST(MessageQuotingTest, QuotesAndEscapesAsTheShellReadsThem)
{
    const struct {
        std::string_view text;
        const char* ifNeeded;
        const char* always;
    } cases[] = {
        {"sword.bas", "sword.bas", "'sword.bas'"},
        {"dir/a-b_c,1+2:3%.bas", "dir/a-b_c,1+2:3%.bas", "'dir/a-b_c,1+2:3%.bas'"},
        {"", "''", "''"},
        {"my sword.bas", "'my sword.bas'", "'my sword.bas'"},
        {"~x", "'~x'", "'~x'"},
        {"a~x#", "a~x#", "'a~x#'"},
        {"it's", "'it'\\''s'", "'it'\\''s'"},
        {"$HOME", "'$HOME'", "'$HOME'"},
        {"épée.bas", "épée.bas", "'épée.bas'"},
        // A terminal's escape sequences and a forged second line.
        {"x\x1b[2J\x1b]0;owned\a.bas", "'x'$'\\033''[2J'$'\\033'']0;owned'$'\\a''.bas'",
         "'x'$'\\033''[2J'$'\\033'']0;owned'$'\\a''.bas'"},
        {"a\nsprite-editor: b", "'a'$'\\n''sprite-editor: b'", "'a'$'\\n''sprite-editor: b'"},
        {"\t\r", "$'\\t\\r'", "$'\\t\\r'"},
        {"del\x7f", "'del'$'\\177'", "'del'$'\\177'"},
        // A C1 control is valid UTF-8 that a terminal obeys: CSI, U+009B.
        {"\xc2\x9b" "2J", "$'\\302\\233''2J'", "$'\\302\\233''2J'"},
        // Bytes that are not UTF-8: a lone continuation byte, a cut sequence, an overlong
        // slash, a surrogate, past U+10FFFF.
        {"a\x80", "'a'$'\\200'", "'a'$'\\200'"},
        {"\xe2\x82", "$'\\342\\202'", "$'\\342\\202'"},
        {"\xc0\xaf", "$'\\300\\257'", "$'\\300\\257'"},
        {"\xed\xa0\x80", "$'\\355\\240\\200'", "$'\\355\\240\\200'"},
        {"\xf4\x90\x80\x80", "$'\\364\\220\\200\\200'", "$'\\364\\220\\200\\200'"},
        {"\xf0\x9f\x97\xa1", "\xf0\x9f\x97\xa1", "'\xf0\x9f\x97\xa1'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedForMessage(c.text, Quotes::IfNeeded), c.ifNeeded) << c.text;
        EXPECT_EQ(quotedForMessage(c.text, Quotes::Always), c.always) << c.text;
    }
}

// A backslash is an ordinary character of a POSIX name, which a shell would read as an
// escape; on Windows it separates the parts of a path and needs no quotes.
TEST(MessageQuotingTest, ABackslashIsQuotedWhereTheShellReadsIt)
{
#ifdef _WIN32
    EXPECT_EQ(quotedForMessage("C:\\sprites\\pic.bas", Quotes::IfNeeded), "C:\\sprites\\pic.bas");
#else
    EXPECT_EQ(quotedForMessage("a\\b.bas", Quotes::IfNeeded), "'a\\b.bas'");
#endif
}

// Whatever the bytes, what comes out is printable ASCII or valid UTF-8 without controls.
TEST(MessageQuotingTest, NoByteValueReachesTheTerminalRaw)
{
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every.push_back(static_cast<char>(byte));
    const std::string quoted = quotedForMessage(every, Quotes::IfNeeded);
    for (char c : quoted) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << int(byte);
    }
}

} // namespace
} // namespace sprite
