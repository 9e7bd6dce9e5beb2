#include "numerals.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool is_digit(int byte)
{
    return byte >= '0' && byte <= '9';
}

bool is_space(int byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// Skips white space, line breaks included; false if the input ends first.
bool skip_space(Input &in)
{
    for (int byte = peek(in); byte != -1; byte = peek(in)) {
        if (!is_space(byte))
            return true;
        ++in.next;
    }
    return false;
}

void drop_line(Input &in)
{
    std::size_t length = 0;
    read_line(in, {}, length);
}

bool take_sign(Input &in)
{
    const int byte = peek(in);
    if (byte == '+' || byte == '-')
        ++in.next;
    return byte == '-';
}

// The significant digits of a numeral, scaled so that its value is
// 0.digits × 10^exponent. Only the first max_digits are kept, with one more
// that is non-zero when any later digit is: the halfway point between two
// floats never has more than 113 significant digits, so this rounds as the
// whole numeral would, however long it is.
struct Decimal {
    static constexpr std::size_t max_digits = 120;
    char digits[max_digits + 1];
    std::size_t count = 0;
    std::int64_t exponent = 0;

    void add(int digit, bool before_point)
    {
        if (count == 0 && digit == '0') {
            if (!before_point)
                --exponent;
            return;
        }
        if (before_point)
            ++exponent;
        if (count < max_digits) {
            digits[count++] = static_cast<char>(digit);
        } else if (digit != '0') {
            digits[max_digits] = '1';
            count = max_digits + 1;
        }
    }
};

// Digits of an exponent, held no larger than any float exponent can use.
std::int64_t take_exponent_digits(Input &in)
{
    constexpr std::int64_t ceiling = 1'000'000'000;
    std::int64_t value = 0;
    for (int byte = peek(in); is_digit(byte); byte = peek(in)) {
        value = std::min(ceiling, value * 10 + (byte - '0'));
        ++in.next;
    }
    return value;
}

// "e5", "E-5", "e+5": taken only when complete, so "1e+x" leaves "e+x".
std::int64_t take_exponent(Input &in)
{
    const int mark = peek(in);
    if (mark != 'e' && mark != 'E')
        return 0;
    const int after = peek(in, 1);
    const bool signed_exponent = after == '+' || after == '-';
    if (!is_digit(peek(in, signed_exponent ? 2 : 1)))
        return 0;
    in.next += signed_exponent ? 2 : 1;
    const std::int64_t digits = take_exponent_digits(in);
    return after == '-' ? -digits : digits;
}

// A float result held in a float, whatever width the processor computed it
// in: GCC may otherwise carry a wider value on, past where it is stored.
float stored_as_float(float value)
{
    if constexpr (FLT_EVAL_METHOD == 0)
        return value;
    volatile float stored = value;
    return stored;
}

// The float nearest to 0.digits × 10^exponent. Seven digits and a power of
// ten up to 10^10 are both exact floats, so for them, which are prices as
// people type them, one float multiplication or division rounds correctly;
// anything else goes through strtof. Where float arithmetic runs wider (the
// x87 of i686 computes with 64-bit significands) the result is rounded
// twice, first to the wide format and then to float, and is still the
// nearest float: a product of two 24-bit significands is exact in 64 bits,
// and a quotient rounded first to 2 × 24 + 2 bits or more then rounds to the
// float it would have rounded to at once.
float nearest_float(const Decimal &decimal, std::int64_t exponent)
{
    static_assert(FLT_EVAL_METHOD >= 0 && FLT_EVAL_METHOD <= 2, "float arithmetic of known width");
    constexpr float powers_of_ten[]
        = {1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F, 1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
    const std::int64_t scale = exponent - static_cast<std::int64_t>(decimal.count);
    if (decimal.count <= 7 && scale >= -10 && scale <= 10) {
        float digits = 0;
        for (std::size_t i = 0; i < decimal.count; ++i)
            digits = digits * 10 + static_cast<float>(decimal.digits[i] - '0');
        return stored_as_float(scale < 0 ? digits / powers_of_ten[-scale]
                                         : digits * powers_of_ten[scale]);
    }
    // A short decimal text, which strtof in the C locale rounds correctly.
    char text[Decimal::max_digits + 16];
    std::snprintf(text, sizeof text, "0.%.*se%lld", static_cast<int>(decimal.count), decimal.digits,
                  static_cast<long long>(exponent));
    return std::strtof(text, nullptr);
}

bool is_separator(int byte)
{
    return byte == '.' || byte == ',';
}

} // namespace

Scan read_price(Input &in, float &price)
{
    if (!skip_space(in))
        return Scan::end;
    const bool negative = take_sign(in);
    Decimal decimal;
    bool any_digit = false;
    for (int byte = peek(in); is_digit(byte); byte = peek(in)) {
        decimal.add(byte, true);
        any_digit = true;
        ++in.next;
    }
    if (is_separator(peek(in)) && (any_digit || is_digit(peek(in, 1)))) {
        ++in.next;
        for (int byte = peek(in); is_digit(byte); byte = peek(in)) {
            decimal.add(byte, false);
            any_digit = true;
            ++in.next;
        }
    }
    if (!any_digit) {
        drop_line(in);
        return Scan::rejected;
    }
    const std::int64_t exponent
        = std::clamp<std::int64_t>(decimal.exponent + take_exponent(in), -99'999, 99'999);
    // A second separator with a digit after it, as in 1.234,56, groups
    // thousands: cutting the number there would keep a price nobody typed.
    if (is_separator(peek(in)) && is_digit(peek(in, 1))) {
        drop_line(in);
        return Scan::rejected;
    }
    const float magnitude = nearest_float(decimal, exponent);
    price = negative ? -magnitude : magnitude;
    return Scan::value;
}

Scan read_pages(Input &in, int &pages)
{
    if (!skip_space(in))
        return Scan::end;
    const bool negative = take_sign(in);
    if (!is_digit(peek(in))) {
        drop_line(in);
        return Scan::rejected;
    }
    // Held one past the 32-bit range at most, so that it never wraps.
    constexpr std::int64_t past_range = std::int64_t{INT_MAX} + 2;
    std::int64_t magnitude = 0;
    for (int byte = peek(in); is_digit(byte); byte = peek(in)) {
        magnitude = std::min(past_range, magnitude * 10 + (byte - '0'));
        ++in.next;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX)
        return Scan::rejected;
    pages = static_cast<int>(value);
    return Scan::value;
}
