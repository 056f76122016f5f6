// The browser tests type and click tests/web/painted-sprite.keys into the web page and
// compare the download with tests/web/painted-sprite.bas; here the same input goes to the
// program on this host, which must write exactly those bytes.
#include "console/console.h"
#include "console/scripted_device.h"
#include "flow/run_sequence.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace sprite {
namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The mouse events of one action of the script: "click", "rightclick", "drag", "wheelup"
// or "wheeldown" at the frame pixels that follow it.
std::vector<InputEvent> mouseInput(const std::string& action, const std::string& numbers)
{
    using Kind = MouseEvent::Kind;
    using Button = MouseEvent::Button;
    std::vector<int> at;
    std::istringstream list(numbers);
    for (std::string number; std::getline(list, number, ',');)
        at.push_back(std::stoi(number));
    if (action == "drag" && at.size() == 4)
        return {MouseEvent{Kind::Press, Button::Left, at[0], at[1]}, MouseEvent{Kind::Move, Button::None, at[2], at[3]},
                MouseEvent{Kind::Release, Button::Left, at[2], at[3]}};
    EXPECT_EQ(at.size(), 2u) << action << ":" << numbers;
    if (at.size() != 2)
        return {};
    if (action == "click" || action == "rightclick") {
        const Button button = action == "click" ? Button::Left : Button::Right;
        return {MouseEvent{Kind::Press, button, at[0], at[1]}, MouseEvent{Kind::Release, button, at[0], at[1]}};
    }
    if (action == "wheelup" || action == "wheeldown")
        return {MouseEvent{action == "wheelup" ? Kind::WheelUp : Kind::WheelDown, Button::None, at[0], at[1]}};
    ADD_FAILURE() << "no mouse action " << action;
    return {};
}

// One key or mouse action a word, as the browser test reads the file.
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
            if (const auto colon = word.find(':'); colon != std::string::npos) {
                // One event a wait, as a page hands them over.
                for (const InputEvent& input : mouseInput(word.substr(0, colon), word.substr(colon + 1))) {
                    const MouseEvent& m = std::get<MouseEvent>(input);
                    device.mouse(m.kind, m.button, m.xPx, m.yPx);
                }
                continue;
            }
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
