#include "console/number_form.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sprite {

namespace {

__extension__ typedef unsigned __int128 Uint128;

// A float's magnitude as m × 2^q with m below 2^24.
struct BinaryValue {
    std::uint32_t mantissa;
    int exponent2;
};

BinaryValue decompose(float magnitude)
{
    // memcpy rather than std::bit_cast, which not every standard library in use has.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const auto biased = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0)
        return {fraction, -149};
    return {fraction | 0x800000u, biased - 150};
}

std::uint64_t powerOfTen(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// An unsigned integer of up to 256 bits, enough for m × 10^s with the largest s that a
// denormal needs (about 2^200). Limbs are 32 bits, least significant first.
class Wide {
public:
    explicit Wide(std::uint32_t value) { m_limbs[0] = value; }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < m_used; ++i) {
            const std::uint64_t product = static_cast<std::uint64_t>(m_limbs[i]) * factor + carry;
            m_limbs[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            m_limbs[m_used++] = static_cast<std::uint32_t>(carry);
    }

    void multiplyByPowerOfTen(int n)
    {
        for (; n >= 9; n -= 9)
            multiply(1000000000u);
        if (n > 0)
            multiply(static_cast<std::uint32_t>(powerOfTen(n)));
    }

    // The value shifted right by the given number of bits, where the result is known
    // to fit into 64 bits.
    std::uint64_t shiftedRight(int bits) const
    {
        const int limb = bits / 32;
        const int within = bits % 32;
        std::uint64_t result = 0;
        for (int i = 0; i < 3; ++i) {
            const int at = limb + i;
            const std::uint64_t value = at < m_used ? m_limbs[at] : 0;
            const int shift = 32 * i - within;
            if (shift >= 64)
                break;
            result |= shift >= 0 ? value << shift : value >> -shift;
        }
        return result;
    }

private:
    std::array<std::uint32_t, 8> m_limbs{};
    int m_used = 1;
};

// floor(magnitude × 10^scale), exactly, where the result is known to be below 10^9.
std::uint64_t scaledFloor(BinaryValue value, int scale)
{
    const auto [m, q] = value;
    if (scale >= 0) {
        if (q >= 0)
            return (static_cast<std::uint64_t>(m) << q) * powerOfTen(scale);
        Wide wide(m);
        wide.multiplyByPowerOfTen(scale);
        return wide.shiftedRight(-q);
    }
    // A negative scale means a magnitude of at least 10^8, so q is positive and m × 2^q
    // stays below 2^128.
    Uint128 divisor = 1;
    for (int i = 0; i < -scale; ++i)
        divisor *= 10;
    return static_cast<std::uint64_t>((static_cast<Uint128>(m) << q) / divisor);
}

// The first eight significant digits of the exact decimal expansion, cut off rather
// than rounded, with the decimal exponent of the first digit.
struct EightDigits {
    std::uint64_t digits; // 10^7 to 10^8 - 1
    int firstDigitExponent;
};

EightDigits firstEightDigits(float magnitude)
{
    const BinaryValue value = decompose(magnitude);
    // The logarithm only estimates the exponent; the exact check below corrects it when
    // the magnitude lies next to a power of ten.
    int exponent = static_cast<int>(std::floor(std::log10(static_cast<double>(magnitude))));
    for (;;) {
        const std::uint64_t digits = scaledFloor(value, 7 - exponent);
        if (digits >= 100000000u)
            ++exponent;
        else if (digits < 10000000u)
            --exponent;
        else
            return {digits, exponent};
    }
}

void appendDigits(std::string& text, std::uint64_t value, int width = 1)
{
    char buffer[24];
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = length; i < width; ++i)
        text.push_back('0');
    while (length > 0)
        text.push_back(buffer[--length]);
}

} // namespace

std::string formatNumber(float value)
{
    std::string text;
    text.reserve(16);
    text.push_back(std::signbit(value) && value != 0.0f ? '-' : ' ');

    // Infinity and NaN never arise from the program's whole numbers; they get a word in
    // the number's place rather than a digit string that would look like a real value.
    if (std::isinf(value)) {
        text += "INF ";
        return text;
    }
    if (std::isnan(value)) {
        text[0] = ' ';
        text += "NAN ";
        return text;
    }
    if (value == 0.0f) {
        text += "0 ";
        return text;
    }

    // The program's numbers are whole and small; for them the form is just the digits.
    const float magnitude = std::fabs(value);
    if (magnitude < 10000000.0f && magnitude == std::floor(magnitude)) {
        appendDigits(text, static_cast<std::uint64_t>(magnitude));
        text.push_back(' ');
        return text;
    }

    // The eighth digit alone decides the rounding, so the digits after it must not be
    // allowed to round it first: they are cut off, not rounded.
    const EightDigits eight = firstEightDigits(magnitude);
    std::uint64_t digits = eight.digits / 10;
    if (eight.digits % 10 >= 5)
        ++digits;
    int exponent = eight.firstDigitExponent - 6; // magnitude = digits × 10^exponent
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    int count = 1;
    for (std::uint64_t rest = digits / 10; rest != 0; rest /= 10)
        ++count;
    const int beforePoint = count + exponent;

    if (exponent > 7 || exponent < -7 || beforePoint > 7) {
        const std::uint64_t scale = powerOfTen(count - 1);
        appendDigits(text, digits / scale);
        if (count > 1) {
            text.push_back('.');
            appendDigits(text, digits % scale, count - 1);
        }
        const int shown = exponent + count - 1;
        text.push_back('E');
        text.push_back(shown < 0 ? '-' : '+');
        appendDigits(text, static_cast<std::uint64_t>(shown < 0 ? -shown : shown), 2);
    } else if (beforePoint <= 0) {
        text.push_back('.');
        text.append(static_cast<std::size_t>(-beforePoint), '0');
        appendDigits(text, digits);
    } else if (beforePoint < count) {
        const std::uint64_t scale = powerOfTen(count - beforePoint);
        appendDigits(text, digits / scale);
        text.push_back('.');
        appendDigits(text, digits % scale, count - beforePoint);
    } else {
        appendDigits(text, digits);
        text.append(static_cast<std::size_t>(beforePoint - count), '0');
    }
    text.push_back(' ');
    return text;
}

bool parseWholeNumber(std::string_view text, int least, int most, int& number)
{
    if (text.empty() || text.size() > std::to_string(most).size())
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most)
        return false;
    number = value;
    return true;
}

} // namespace sprite
