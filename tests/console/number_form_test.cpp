#include "console/console.h"
#include "console/scripted_device.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace sprite {
namespace {

// ---------------------------------------------------------------------------------------
// A slow, obviously right reference: the exact decimal expansion of the float as a
// digit string, computed in base 10^9 (m × 2^q, or m × 5^k / 10^k for negative q), then
// the printed form built digit by digit from the text of that expansion.

struct Decimal {
    std::string digits; // no leading zeros
    int exponent;       // value = digits × 10^exponent
};

using BigDecimal = std::vector<std::uint32_t>; // base 10^9, least significant first

void multiply(BigDecimal& number, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : number) {
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product % 1000000000u);
        carry = product / 1000000000u;
    }
    while (carry != 0) {
        number.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
        carry /= 1000000000u;
    }
}

std::string toText(const BigDecimal& number)
{
    std::string text = std::to_string(number.back());
    for (std::size_t i = number.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(number[i]);
        text += std::string(9 - limb.size(), '0') + limb;
    }
    return text;
}

Decimal exactExpansion(float magnitude)
{
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const int biased = static_cast<int>(bits >> 23);
    std::uint32_t m = bits & 0x7FFFFF;
    int q = -149;
    if (biased != 0) {
        m |= 0x800000;
        q = biased - 150;
    }
    BigDecimal number{m};
    int exponent = 0;
    // Powers in chunks that keep every limb product within 64 bits.
    auto multiplyByPower = [&number](std::uint32_t base, int count, int chunk) {
        std::uint32_t chunkFactor = 1;
        for (int i = 0; i < chunk; ++i)
            chunkFactor *= base;
        for (; count >= chunk; count -= chunk)
            multiply(number, chunkFactor);
        for (; count > 0; --count)
            multiply(number, base);
    };
    if (q >= 0) {
        multiplyByPower(2, q, 29);
    } else {
        multiplyByPower(5, -q, 12);
        exponent = q;
    }
    return {toText(number), exponent};
}

std::string referenceForm(float value)
{
    std::string sign = std::signbit(value) && value != 0.0f ? "-" : " ";
    if (value == 0.0f)
        return " 0 ";
    const Decimal exact = exactExpansion(std::fabs(value));

    // Seven digits, rounded up by the eighth, the carry running left on the text.
    std::string eight = exact.digits.substr(0, 8);
    const int firstExponent = exact.exponent + static_cast<int>(exact.digits.size()) - 1;
    eight.resize(8, '0');
    std::string seven = eight.substr(0, 7);
    int exponent = firstExponent - 6;
    if (eight[7] >= '5') {
        int i = 6;
        while (i >= 0 && seven[static_cast<std::size_t>(i)] == '9')
            seven[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            seven = "1000000";
            ++exponent;
        } else {
            ++seven[static_cast<std::size_t>(i)];
        }
    }
    while (seven.size() > 1 && seven.back() == '0') {
        seven.pop_back();
        ++exponent;
    }
    const int n = static_cast<int>(seven.size());
    const int k = n + exponent;
    std::string body;
    if (exponent > 7 || exponent < -7 || k > 7) {
        body = seven.substr(0, 1);
        if (n > 1)
            body += "." + seven.substr(1);
        const int x = exponent + n - 1;
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", x < 0 ? '-' : '+', x < 0 ? -x : x);
        body += tail;
    } else if (k <= 0) {
        body = "." + std::string(static_cast<std::size_t>(-k), '0') + seven;
    } else if (k < n) {
        body = seven.substr(0, static_cast<std::size_t>(k)) + "." + seven.substr(static_cast<std::size_t>(k));
    } else {
        body = seven + std::string(static_cast<std::size_t>(k - n), '0');
    }
    return sign + body + " ";
}

float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// ---------------------------------------------------------------------------------------

TEST(NumberForm, ReferenceExpansionMatchesTheCLibrary)
{
    // The C library prints the exact expansion when asked for enough digits, which
    // checks the reference itself on the awkward ends of the range.
    for (float v : {1.0f, 0.1f, 1e-45f, 1.17549435e-38f, 3.40282347e38f, 16777215.0f, 0.00001f}) {
        const Decimal exact = exactExpansion(v);
        char text[256];
        std::snprintf(text, sizeof text, "%.*e", static_cast<int>(exact.digits.size()) - 1, static_cast<double>(v));
        std::string mantissa(text, std::string(text).find('e'));
        mantissa.erase(1, 1);
        EXPECT_EQ(mantissa, exact.digits) << v;
        EXPECT_EQ(std::atoi(std::string(text).substr(std::string(text).find('e') + 1).c_str()),
                  exact.exponent + static_cast<int>(exact.digits.size()) - 1)
            << v;
    }
}

TEST(NumberForm, Examples)
{
    struct Case {
        float value;
        const char* form;
    };
    const Case cases[] = {
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {5.0f, " 5 "},
        {-5.0f, "-5 "},
        {255.0f, " 255 "},
        {0.5f, " .5 "},
        {-0.25f, "-.25 "},
        {123.456f, " 123.456 "},
        {1234567.0f, " 1234567 "},
        {1000000.0f, " 1000000 "},
        {10000000.0f, " 1E+07 "},
        {12345678.0f, " 1.234568E+07 "},
        {0.0001f, " .0001 "},
        {0.0000001f, " .0000001 "},
        {0.00000015f, " 1.5E-07 "},
        {0.00000001f, " 1E-08 "},
        {2.0f / 3.0f, " .6666667 "},
        {0.1f, " .1 "},
        {100.0f, " 100 "},
        {1.9999999f, " 2 "},
        {0.00001f, " .00001 "},
        // An exact half at the eighth digit rounds up, where round-half-even would not.
        {12345665.0f, " 1.234567E+07 "},
        {9999999.0f, " 9999999 "},
        // The carry runs through every digit and out of the first one.
        {99999.99609375f, " 100000 "},
        {8388607.5f, " 8388608 "},
        {100000000.0f, " 1E+08 "},
        {16777216.0f, " 1.677722E+07 "},
        {-1.5f, "-1.5 "},
        {55.0f, " 55 "},
        {1e-45f, " 1.401298E-45 "},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
        {std::numeric_limits<float>::min(), " 1.175494E-38 "},
        {std::numeric_limits<float>::max(), " 3.402823E+38 "},
        {-std::numeric_limits<float>::max(), "-3.402823E+38 "},
        {1e38f, " 1E+38 "},
        {0.125f, " .125 "},
        {1234567.5f, " 1234568 "},
        {std::numeric_limits<float>::infinity(), " INF "},
        {-std::numeric_limits<float>::infinity(), "-INF "},
        {std::numeric_limits<float>::quiet_NaN(), " NAN "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value), c.form) << "value " << c.value;
}

// Deterministic sweeps over the whole range, each value checked against the reference.
class NumberFormSweep : public ::testing::Test {
protected:
    void check(float value)
    {
        for (float v : {value, -value}) {
            const std::string got = formatNumber(v);
            if (got != referenceForm(v) && ++m_failures <= 20)
                ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(v) << ": " << got << " expected "
                              << referenceForm(v);
        }
    }
    void around(float centre, int ulps)
    {
        const auto bits = std::bit_cast<std::uint32_t>(centre);
        for (int d = -ulps; d <= ulps; ++d) {
            const std::int64_t b = static_cast<std::int64_t>(bits) + d;
            if (b >= 0 && b < 0x7F800000)
                check(fromBits(static_cast<std::uint32_t>(b)));
        }
    }
    int m_failures = 0;
};

TEST_F(NumberFormSweep, EveryPartOfTheRange)
{
    for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 1999)
        check(fromBits(bits));
}

TEST_F(NumberFormSweep, DenormalsAndTheLargestFloats)
{
    for (std::uint32_t bits = 0; bits < 4096; ++bits)
        check(fromBits(bits));
    for (std::uint32_t bits = 0x007FF000u; bits < 0x00801000u; ++bits)
        check(fromBits(bits));
    for (std::uint32_t bits = 0x7F7FF000u; bits < 0x7F800000u; ++bits)
        check(fromBits(bits));
}

TEST_F(NumberFormSweep, PowersOfTenAndTheRoundingBoundary)
{
    for (int p = -45; p <= 38; ++p) {
        const double power = std::pow(10.0, p);
        around(static_cast<float>(power), 300);
        // 9.9999995 × 10^p: where the eighth digit starts to carry into a new digit.
        around(static_cast<float>(9.9999995 * power), 300);
        // 1.0000005 × 10^p: the eighth digit's half just past a power of ten.
        around(static_cast<float>(1.0000005 * power), 300);
    }
}

TEST_F(NumberFormSweep, WholeNumbers)
{
    for (int i = 0; i <= 200000; ++i)
        check(static_cast<float>(i));
    // Eight-digit whole numbers: every one below 2^24 is exact, so exact halves occur.
    for (int i = 10000000; i <= 16777216; i += 7)
        check(static_cast<float>(i));
}

TEST(NumberForm, PrintNumberIsOneItemWithItsFitTest)
{
    ScriptedDevice device;
    Console console(device);
    console.setMode(ScreenMode::Screen13);
    console.setTextPosition(3, 38);
    console.printNumber(12.0f);
    // " 12 " does not fit into the three cells left, so it starts the next row.
    EXPECT_EQ(console.textRow(), 4);
    EXPECT_EQ(console.textColumn(), 5);
    console.setTextPosition(5, 36);
    console.printNumber(255.0f, true);
    EXPECT_EQ(console.textRow(), 6);
    EXPECT_EQ(console.textColumn(), 1);
}

} // namespace
} // namespace sprite
