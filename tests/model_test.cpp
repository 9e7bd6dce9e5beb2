// Thousands of hostile inputs, each run through the built program and
// compared byte for byte with a model of the dialogue that works on the whole
// input string at once and shares nothing with the program's readers, nor
// its table: the model's limits are its own, held to the table by one test.
#include "book.h"
#include "dialogue_text.h"
#include "run_libro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace {

const std::string prompts[] = {isbn, title, author, publisher, price, pages};
const std::size_t limits[] = {10, 100, 50, 50};
const float price_above = 0;
const double price_most = 999.99;
const long long pages_least = 1;
const long long pages_most = 9999;
const char *const spaces = " \t\n\v\f\r";
const char *const digits = "0123456789";

// A number as it is written shortest, reading back as the same double.
std::string shortest(double value)
{
    char text[64];
    return {text, std::to_chars(std::begin(text), std::end(text), value).ptr};
}

// A double's exact decimal value, every digit written out.
std::string exact(double value)
{
    char text[1500];
    std::string out(
        text,
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 1074).ptr);
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.')
        out.pop_back();
    return out;
}

// A digit past the cents of the most price: refused, though it prints as
// the most.
std::string just_past(double most)
{
    std::string numeral = shortest(most);
    if (numeral.find('.') == std::string::npos)
        numeral += '.';
    while (numeral.size() - numeral.find('.') < 3)
        numeral += '0';
    return numeral + "1";
}

// Halfway between the largest float that the most price keeps and the next
// float up.
std::string halfway_past(double most)
{
    const float infinity = std::numeric_limits<float>::infinity();
    float kept = static_cast<float>(most);
    if (static_cast<double>(kept) > most)
        kept = std::nextafter(kept, -infinity);
    const float refused = std::nextafter(kept, infinity);
    return exact((static_cast<double>(kept) + static_cast<double>(refused)) / 2);
}

// Entries that break programs like this one; and those at and past the
// model's most price and most pages.
const char *const oddities[]
    = {"inf",         "nan",        "abc",      "-",     "+",     ".",
       ",",           "e5",         "0x1p3",    "1e+x",  "12,50", "4294967297",
       "-2147483648", "2147483648", "1.234,56", "12,5.", "+0,.0"};
const std::string oddities_at_limits[]
    = {shortest(price_most), just_past(price_most), std::to_string(pages_most),
       std::to_string(pages_most + 1)};
const std::string halfway_past_most = halfway_past(price_most);

struct Expected {
    std::string out;
    int status;
};

std::size_t after_line(const std::string &in, std::size_t from)
{
    const std::size_t end = in.find('\n', from);
    return end == std::string::npos ? in.size() : end + 1;
}

std::size_t digits_at(const std::string &in, std::size_t from)
{
    const std::size_t end = in.find_first_not_of(digits, std::min(from, in.size()));
    return (end == std::string::npos ? in.size() : end) - std::min(from, in.size());
}

bool has(const std::string &in, std::size_t at, const char *set)
{
    return at < in.size() && in[at] != '\0' && std::strchr(set, in[at]) != nullptr;
}

// The length of the price numeral at `from`, 0 when there is none.
std::size_t price_numeral(const std::string &in, std::size_t from)
{
    std::size_t at = from + (has(in, from, "+-") ? 1 : 0);
    const std::size_t whole = digits_at(in, at);
    at += whole;
    if (has(in, at, ".,") && (whole > 0 || digits_at(in, at + 1) > 0))
        at += 1 + digits_at(in, at + 1);
    else if (whole == 0)
        return 0;
    if (has(in, at, "eE")) {
        const std::size_t mark = at + 1 + (has(in, at + 1, "+-") ? 1 : 0);
        if (digits_at(in, mark) > 0)
            at = mark + digits_at(in, mark);
    }
    return at - from;
}

Expected model(const std::string &in)
{
    std::string out = reading;
    std::size_t at = 0;
    std::string entries[4];
    for (int field = 0; field < 4; ++field) {
        for (;;) {
            out += prompts[field];
            if (at >= in.size())
                return {out + "\n", 1};
            const std::size_t next = after_line(in, at);
            std::string line = in.substr(at, next - at);
            at = next;
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line.size() <= limits[field]
                && line.find('\0') == std::string::npos) {
                entries[field] = line;
                break;
            }
        }
    }
    float held_price = 0;
    for (;;) {
        out += prompts[4];
        at = in.find_first_not_of(spaces, at);
        if (at == std::string::npos)
            return {out + "\n", 1};
        const std::size_t length = price_numeral(in, at);
        const bool grouped = has(in, at + length, ".,") && digits_at(in, at + length + 1) > 0;
        if (length == 0 || grouped) {
            at = after_line(in, at);
            continue;
        }
        std::string numeral = in.substr(at, length);
        at += length;
        std::replace(numeral.begin(), numeral.end(), ',', '.');
        held_price = std::strtof(numeral.c_str(), nullptr);
        if (held_price > price_above && static_cast<double>(held_price) <= price_most)
            break;
    }
    long long page_count = 0;
    for (;;) {
        out += prompts[5];
        at = in.find_first_not_of(spaces, at);
        if (at == std::string::npos)
            return {out + "\n", 1};
        const std::size_t sign = has(in, at, "+-") ? 1 : 0;
        const std::size_t length = digits_at(in, at + sign);
        if (length == 0) {
            at = after_line(in, at);
            continue;
        }
        std::string numeral = in.substr(at, sign + length);
        at += sign + length;
        const std::size_t first = numeral.find_first_not_of("+-0");
        if (first != std::string::npos && numeral.size() - first > 10)
            continue; // far past any 32-bit value
        page_count = std::strtoll(numeral.c_str(), nullptr, 10);
        if (page_count >= pages_least && page_count <= pages_most)
            break;
    }
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "Prezzo: %.2f\nPagine: %lld\n\n",
                  static_cast<double>(held_price), page_count);
    return {out + writing + "Isbn: " + entries[0] + "\nTitolo: " + entries[1]
                + "\nAutore: " + entries[2] + "\nCasa Editrice: " + entries[3] + "\n" + numbers,
            0};
}

// Inputs built from the pieces that break programs like this one.
class Hostile {
  public:
    explicit Hostile(std::uint64_t seed) : random(seed) {}

    std::string input()
    {
        std::string in;
        for (std::size_t limit : limits) {
            for (int bad = pick(0, 3); bad > 0; --bad)
                in += bad_line(limit);
            if (chance(9, 10))
                in += text(pick(1, static_cast<int>(limit))) + line_end();
        }
        for (int tokens = pick(1, 12); tokens > 0; --tokens)
            in += number_token() + gap();
        if (chance(1, 4))
            in.resize(static_cast<std::size_t>(pick(0, static_cast<int>(in.size()))));
        return in;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(int in, int of) { return pick(1, of) <= in; }
    template <std::size_t N> const char *one_of(const char *const (&options)[N])
    {
        return options[pick(0, N - 1)];
    }
    template <std::size_t N> const std::string &one_of(const std::string (&options)[N])
    {
        return options[pick(0, N - 1)];
    }

    std::string line_end() { return one_of({"\n", "\n", "\n", "\r\n"}); }

    std::string text(int length)
    {
        static const char *const pieces[]
            = {"a", "Z", "7", " ", "\t", "-", "\r", "\xc3\xa9", "\xff", "\x01"};
        std::string out;
        while (static_cast<int>(out.size()) < length)
            out += one_of(pieces);
        out.resize(static_cast<std::size_t>(length));
        if (chance(1, 20))
            out[static_cast<std::size_t>(pick(0, length - 1))] = '\0';
        return out;
    }

    std::string bad_line(std::size_t limit)
    {
        const int over = static_cast<int>(limit) + 1;
        switch (pick(0, 5)) {
        case 0:
            return line_end();
        case 1:
            return "\r\n";
        case 2:
            return text(over) + line_end();
        case 3:
            return text(over + pick(0, 3)) + "\r\n";
        case 4:
            return text(pick(60'000, 140'000)) + line_end();
        default:
            return text(pick(1, over)) + std::string("\0\n", 2);
        }
    }

    std::string digit_run(int low, int high)
    {
        std::string out;
        for (int n = pick(low, high); n > 0; --n)
            out += static_cast<char>('0' + pick(0, 9));
        return out;
    }

    std::string number_token()
    {
        if (chance(1, 4))
            return chance(1, 5) ? one_of(oddities_at_limits) : one_of(oddities);
        if (chance(1, 40))
            return std::string(1, '\0');
        if (chance(1, 10)) {
            // Halfway between the two floats around the most price: only its
            // digits far down decide whether the price is kept.
            return std::string(static_cast<std::size_t>(pick(0, 200)), '0') + halfway_past_most
                   + std::string(static_cast<std::size_t>(pick(0, 300)), '0')
                   + one_of({"", "1", "0"});
        }
        std::string out;
        if (chance(1, 3))
            out += one_of({"+", "-"});
        out += digit_run(0, chance(1, 10) ? 150 : 4);
        if (chance(1, 2))
            out += one_of({".", ","}) + digit_run(0, chance(1, 10) ? 150 : 3);
        if (chance(1, 4))
            out += std::string(one_of({"e", "E"})) + one_of({"", "+", "-"}) + digit_run(0, 3);
        if (chance(1, 8))
            out += one_of({"x", ".", ",", "e", "-"});
        return out;
    }

    std::string gap() { return one_of({" ", "\n", "\t", "\r\n", "  \n\n", ""}); }

    std::mt19937_64 random;
};

bool matches(const std::string &input)
{
    const Expected expected = model(input);
    const Finished run = run_libro(input);
    return run.out == as_written(expected.out) && run.status == expected.status && run.err.empty();
}

// Cuts pieces out of a failing input for as long as it still fails.
std::string smallest_failing(std::string input)
{
    int runs = 0;
    for (std::size_t chunk = input.size() / 2; chunk > 0 && runs < 3000; chunk /= 2) {
        for (std::size_t start = 0; start < input.size() && runs < 3000; ++runs) {
            std::string shorter = input;
            shorter.erase(start, chunk);
            if (!matches(shorter))
                input = shorter;
            else
                start += chunk;
        }
    }
    return input;
}

std::string escaped(const std::string &bytes)
{
    std::string out;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        char code[8];
        std::snprintf(code, sizeof code,
                      c == '\n'             ? "\\n"
                      : (c < 32 || c > 126) ? "\\x%02x"
                                            : "%c",
                      c);
        out += code;
    }
    return out;
}

class AgainstModel : public testing::TestWithParam<std::uint64_t> {};

TEST_P(AgainstModel, HostileInputsPrintWhatTheModelPrints)
{
    Hostile hostile(GetParam());
    for (int n = 0; n < LIBRO_MODEL_RUNS; ++n) {
        const std::string input = hostile.input();
        if (!matches(input)) {
            const std::string small = smallest_failing(input);
            const Expected expected = model(small);
            const Finished run = run_libro(small);
            FAIL() << "seed " << GetParam() << ", case " << n << ", smallest input \""
                   << escaped(small) << "\"\nexpected (" << expected.status << ") \""
                   << escaped(as_written(expected.out)) << "\"\nprinted  (" << run.status << ") \""
                   << escaped(run.out) << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AgainstModel, testing::Values(1, 2, 3, 4));

// The model keeps its own copy of the rules, so that a wrong one in the
// program's table shows as a difference; when the two differ, this names the
// copy to change with it rather than leaving the comparison to find it.
TEST(Model, HoldsTheFieldTablesRules)
{
    const char *const copy = "tests/model_test.cpp's model differs from src/book.h's field table";
    const TextField *text_fields[]
        = {&field::isbn, &field::title, &field::author, &field::publisher};
    for (std::size_t i = 0; i < std::size(text_fields); ++i)
        EXPECT_EQ(limits[i], text_fields[i]->limit) << copy << ": " << prompts[i] << "limit";
    EXPECT_EQ(price_above, field::price_above) << copy << ": the least price";
    EXPECT_EQ(price_most, field::price_most) << copy << ": the most price";
    EXPECT_EQ(pages_least, field::pages_least) << copy << ": the least pages";
    EXPECT_EQ(pages_most, field::pages_most) << copy << ": the most pages";
}

} // namespace
