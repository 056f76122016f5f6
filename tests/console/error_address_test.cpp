#include "console/console.h"
#include "console/scripted_device.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace sprite {
namespace {

// The error stop's address names the program's statement that failed: each statement
// below shows the place of its own line, not a place inside the console.
TEST(ErrorAddressTest, POSIX_ONLY_IsThePlaceOfTheFailingStatement)
{
    const test::TemporaryDirectory directory;
    ScriptedDevice device;
    Console console(device);
    console.setMode(ScreenMode::Screen13);
    struct Case {
        std::function<void()> statement;
        unsigned line;
    };
    // Each failing statement stands on the line that its __LINE__ names.
    // clang-format off
    const Case cases[] = {
        {[&] { console.openOutputFile("nodir/x.bas", 1); }, __LINE__},
        {[&] { console.openOutputFile("a*b", 1); }, __LINE__},
        {[&] { console.writeNumber(9, 1.0f, true); }, __LINE__},
        {[&] {
             console.openOutputFile("/dev/full", 2);
             console.writeText(2, std::string(600, 'x'), true); }, __LINE__},
        {[&] {
             console.openOutputFile("/dev/full", 3);
             console.writeText(3, "x", true);
             console.closeFile(3); }, __LINE__},
        {[&] { console.setTextColour(300); }, __LINE__},
        {[&] { console.setPixel(1.0e10f, 0, 1); }, __LINE__},
        {[&] { console.drawCircle(10, 10, -1); }, __LINE__},
        {[&] { console.runCommand(std::string(125, 'x')); }, __LINE__},
    };
    // clang-format on
    for (const Case& c : cases) {
        try {
            c.statement();
            ADD_FAILURE() << "no error on line " << c.line;
        } catch (const RunTimeError& error) {
            const RunTimeError expected(static_cast<ErrorNumber>(error.number()), SourcePlace{__FILE__, c.line});
            EXPECT_EQ(error.address(), expected.address()) << "line " << c.line;
        }
    }

    Console withoutMode(device);
    const unsigned line = __LINE__ + 2;
    try {
        withoutMode.printText("x");
        ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
        EXPECT_EQ(error.address(), RunTimeError(errors::IllegalFunctionCall, SourcePlace{__FILE__, line}).address());
    }
}

} // namespace
} // namespace sprite
