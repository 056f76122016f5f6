// The browser tests type tests/web/painted-sprite.keys into the web page and compare the
// download with tests/web/painted-sprite.bas; here the same keys go to the program on
// this host, which must write exactly those bytes.
#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/run_sequence.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace sprite {
namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One key a word, as the browser test reads the file.
void typeKeyScript(ScriptedDevice& device, const std::string& script)
{
    const std::map<std::string, KeyString> named = {
        {"ArrowUp", keys::kUp},
        {"ArrowDown", keys::kDown},
        {"ArrowLeft", keys::kLeft},
        {"ArrowRight", keys::kRight},
        {"Enter", keys::kEnter},
        {"Escape", keys::kEsc},
        {"Space", " "},
    };
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (const auto key = named.find(word); key != named.end())
                device.type(key->second);
            else
                device.typeText(word);
        }
    }
}

TEST(BrowserKeys, TheLinuxBuildWritesTheBytesThatThePageMustDownload)
{
    const std::string keys = fileText(SPRITE_WEB_TESTS_DIR "/painted-sprite.keys");
    const std::string expected = fileText(SPRITE_WEB_TESTS_DIR "/painted-sprite.bas");
    ASSERT_FALSE(keys.empty());
    ASSERT_FALSE(expected.empty());
    const test::TemporaryDirectory directory;
    ScriptedDevice device;
    Console console(device);
    typeKeyScript(device, keys);
    EXPECT_THROW(runSpriteEditor(console), ScriptEnded);
    EXPECT_EQ(fileText("painted.bas"), expected);
}

} // namespace
} // namespace sprite
