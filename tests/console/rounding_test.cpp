/*
 * Checks two integer helpers against tables of inputs and expected results. toInteger rounds to
 * the nearest integer, sends halves to the even neighbour and gives the same answer under other
 * rounding modes; floorDiv rounds its quotient down whatever the signs, in int and in 64-bit
 * arithmetic.
 */
#include "console/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

namespace sprite {
namespace {

TEST(ToIntegerTest, RoundsHalvesToTheEvenNeighbour)
{
    // 2.5 goes down to 2 while 3.5 goes up to 4, so neither rounding halves up nor cutting off the
    // fraction passes.
    const struct {
        float value;
        int expected;
    } cases[] = {{0.0f, 0},  {12.0f, 12}, {255.0f, 255}, {2.5f, 2},    {3.5f, 4},  {-2.5f, -2},
                 {-0.5f, 0}, {20.5f, 20}, {21.5f, 22},   {1.4999f, 1}, {-7.0f, -7}};
    for (const auto& c : cases)
        EXPECT_EQ(toInteger(c.value), c.expected) << c.value;
}

// The rule is the program's own: a library call that follows the floating-point
// environment would round these the other way under an upward or downward mode.
TEST(ToIntegerTest, DoesNotDependOnTheRoundingMode)
{
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        const int previous = std::fegetround();
        ASSERT_EQ(std::fesetround(mode), 0);
        // All results are taken before the mode is restored, so the expectations below run under
        // the previous mode.
        const int results[] = {toInteger(2.5f), toInteger(3.5f),  toInteger(-2.5f),
                               toInteger(2.4f), toInteger(-2.6f), toInteger(16777215.0f)};
        std::fesetround(previous);
        EXPECT_EQ(results[0], 2) << mode;
        EXPECT_EQ(results[1], 4) << mode;
        EXPECT_EQ(results[2], -2) << mode;
        EXPECT_EQ(results[3], 2) << mode;
        EXPECT_EQ(results[4], -3) << mode;
        EXPECT_EQ(results[5], 16777215) << mode;
    }
}

TEST(FloorDivTest, RoundsTowardsMinusInfinityForEverySign)
{
    const struct {
        int a, b, expected;
    } cases[] = {{7, 5, 1},   {5, 5, 1},   {0, 5, 0},   {4, 5, 0},   {-1, 5, -1}, {-5, 5, -1},
                 {-6, 5, -2}, {7, -5, -2}, {5, -5, -1}, {-7, -5, 1}, {-5, -5, 1}, {-4, -5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(floorDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
        // Shifting both operands by 32 bits keeps the quotient but empties their low halves, so
        // narrowing to 32 bits would divide by zero.
        EXPECT_EQ(floorDiv(std::int64_t{c.a} << 32, std::int64_t{c.b} << 32), c.expected) << c.a << " / " << c.b;
    }
}

} // namespace
} // namespace sprite
