#include "named_cases.h"
#include "numerals.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using named_cases::PrintTo;

// A reader over the given bytes, held in a memory file; what it flushes
// before each read lands in another memory file.
class Reader : public testing::Test {
  protected:
    void SetUp() override
    {
        output->fd = scratch_file();
        input->flush_first = output.get();
    }

    void TearDown() override
    {
        close_file(output->fd);
        if (input->fd >= 0)
            close_file(input->fd);
    }

    Input &over(const std::string &bytes)
    {
        if (input->fd >= 0)
            close_file(input->fd);
        *input = Input{.fd = scratch_file(bytes), .flush_first = output.get()};
        return *input;
    }

    // What is left unread up to the next line break, or "<end>".
    std::string rest_of_line()
    {
        char keep[64];
        std::size_t length = 0;
        return read_line(*input, keep, length) ? std::string(keep, std::min(length, sizeof keep))
                                               : "<end>";
    }

    std::string written() { return contents(output->fd); }

    std::unique_ptr<Output> output = std::make_unique<Output>(Output{.fd = -1});
    std::unique_ptr<Input> input = std::make_unique<Input>(Input{.fd = -1, .flush_first = nullptr});
};

using LineReader = Reader;

TEST_F(LineReader, TakesLinesWithoutTheirBreaks)
{
    over("one\n\n  two\t \nlast");
    EXPECT_EQ(rest_of_line(), "one");
    EXPECT_EQ(rest_of_line(), "");
    EXPECT_EQ(rest_of_line(), "  two\t ");
    EXPECT_EQ(rest_of_line(), "last");
    EXPECT_EQ(rest_of_line(), "<end>");
    EXPECT_EQ(rest_of_line(), "<end>");
}

TEST_F(LineReader, DropsOneCarriageReturnBeforeTheBreak)
{
    over("a\r\nb\r\r\n\r\nc\rd\ne\r");
    EXPECT_EQ(rest_of_line(), "a");
    EXPECT_EQ(rest_of_line(), "b\r");
    EXPECT_EQ(rest_of_line(), "");
    EXPECT_EQ(rest_of_line(), "c\rd");
    EXPECT_EQ(rest_of_line(), "e");
}

TEST_F(LineReader, CountsALongLineWholeButKeepsOnlyItsStart)
{
    // Longer than the reader's buffer, so the line straddles several reads.
    const std::string line(200'000, 'x');
    Input &in = over(line + "y\r\nnext\n");
    char keep[11];
    std::size_t length = 0;
    EXPECT_TRUE(read_line(in, keep, length));
    EXPECT_EQ(length, line.size() + 1);
    EXPECT_EQ(std::string(keep, sizeof keep), line.substr(0, sizeof keep));
    EXPECT_EQ(rest_of_line(), "next");
}

TEST_F(LineReader, DropsACarriageReturnThatEndsOneBufferLoad)
{
    const std::string line(sizeof input->buffer - 1, 'x');
    Input &in = over(line + "\r\nnext\n");
    char keep[4];
    std::size_t length = 0;
    EXPECT_TRUE(read_line(in, keep, length));
    EXPECT_EQ(length, line.size());
    EXPECT_EQ(rest_of_line(), "next");
}

TEST_F(LineReader, FlushesWhatWasWrittenBeforeItReads)
{
    Input &in = over("x\n");
    ASSERT_TRUE(write_out(*output, "Inserisci Isbn: "));
    EXPECT_EQ(written(), "");
    char keep[4];
    std::size_t length = 0;
    read_line(in, keep, length);
    EXPECT_EQ(written(), "Inserisci Isbn: ");
}

TEST_F(LineReader, ReadsNothingOnceOutputHasFailed)
{
    Input &in = over("x\n");
    close_file(output->fd);
    output->fd = unwritable_file();
    ASSERT_GE(output->fd, 0);
    ASSERT_TRUE(write_out(*output, "prompt"));
    char keep[4];
    std::size_t length = 0;
    EXPECT_FALSE(read_line(in, keep, length));
    EXPECT_FALSE(write_out(*output, "more"));
}

struct PriceCase {
    const char *name;
    const char *input;
    Scan scan;
    float price;      // when a value was read
    const char *left; // the rest of the line after the reading
};

// Names the case in test listings, in place of its raw bytes.
class PriceReader : public Reader, public testing::WithParamInterface<PriceCase> {};

TEST_P(PriceReader, TakesTheLongestNumeral)
{
    const PriceCase &c = GetParam();
    float price = -123.0F;
    EXPECT_EQ(read_price(over(c.input), price), c.scan);
    if (c.scan == Scan::value)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(price), std::bit_cast<std::uint32_t>(c.price))
            << price << " != " << c.price;
    else
        EXPECT_EQ(price, -123.0F);
    EXPECT_EQ(rest_of_line(), c.left);
}

constexpr float infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Numerals, PriceReader,
    testing::Values(PriceCase{"Integer", "7\n", Scan::value, 7.0F, ""},
                    PriceCase{"TrailingPoint", "7.x", Scan::value, 7.0F, "x"},
                    PriceCase{"Fraction", "7.5", Scan::value, 7.5F, "<end>"},
                    PriceCase{"LeadingPoint", ".5 9", Scan::value, 0.5F, " 9"},
                    PriceCase{"Comma", "12,50 300", Scan::value, 12.5F, " 300"},
                    PriceCase{"LeadingComma", ",25", Scan::value, 0.25F, "<end>"},
                    PriceCase{"SecondSeparatorStays", "1,2,x", Scan::value, 1.2F, ",x"},
                    PriceCase{"PointAfterDecimalsStays", "12,5.\n", Scan::value, 12.5F, "."},
                    PriceCase{"GroupedThousands", "1.234,56 9\n5", Scan::rejected, 0, "5"},
                    PriceCase{"GroupedTheEnglishWay", "1,234.56\n", Scan::rejected, 0, "<end>"},
                    PriceCase{"GroupedMillions", "1.234.567", Scan::rejected, 0, "<end>"},
                    PriceCase{"TwoSeparatorsInARow", "+0,.0\n5", Scan::rejected, 0, "5"},
                    PriceCase{"GroupedAfterExponent", "1e2,5\n", Scan::rejected, 0, "<end>"},
                    PriceCase{"SkipsWhiteSpace", " \t\r\n\v\f\n  3", Scan::value, 3.0F, "<end>"},
                    PriceCase{"Signs", "+4 -4", Scan::value, 4.0F, " -4"},
                    PriceCase{"NegativeZero", "-0", Scan::value, -0.0F, "<end>"},
                    PriceCase{"Exponent", "1.5e2x", Scan::value, 150.0F, "x"},
                    PriceCase{"SignedExponent", "15E-1", Scan::value, 1.5F, "<end>"},
                    PriceCase{"IncompleteExponent", "1e+x", Scan::value, 1.0F, "e+x"},
                    PriceCase{"BareExponentMark", "2e", Scan::value, 2.0F, "e"},
                    PriceCase{"HexStopsAtX", "0x10", Scan::value, 0.0F, "x10"},
                    PriceCase{"PastFloatRange", "1e39", Scan::value, infinity, "<end>"},
                    PriceCase{"BelowFloatRange", "1e-50", Scan::value, 0.0F, "<end>"},
                    PriceCase{"RoundsCorrectly", "999.99", Scan::value, 999.99F, "<end>"},
                    PriceCase{"Letters", "abc def\n5", Scan::rejected, 0, "5"},
                    PriceCase{"LoneSign", "-\n5", Scan::rejected, 0, "5"},
                    PriceCase{"LonePoint", ". 5\n6", Scan::rejected, 0, "6"},
                    PriceCase{"SignAndComma", "+,x\n", Scan::rejected, 0, "<end>"},
                    PriceCase{"Infinity", "inf\n", Scan::rejected, 0, "<end>"},
                    PriceCase{"NotANumber", "nan\n", Scan::rejected, 0, "<end>"},
                    PriceCase{"OnlySpace", " \n\n\t", Scan::end, 0, "<end>"},
                    PriceCase{"Empty", "", Scan::end, 0, "<end>"}),
    named_cases::by_name);

TEST_F(Reader, PriceOfAnyLengthRoundsAsTheWholeNumeral)
{
    // 1 + 2^-24 lies halfway between two floats: typed exactly it rounds to
    // even, and any later non-zero digit, however far, tips it up.
    const std::string halfway = "1.000000059604644775390625";
    const std::string zeros(1'000'000, '0');
    float price = 0;
    EXPECT_EQ(read_price(over(halfway + zeros + " "), price), Scan::value);
    EXPECT_EQ(price, 1.0F);
    EXPECT_EQ(read_price(over(halfway + zeros + "1 "), price), Scan::value);
    EXPECT_EQ(price, std::nextafter(1.0F, 2.0F));
    EXPECT_EQ(read_price(over("1" + zeros), price), Scan::value);
    EXPECT_EQ(price, infinity);
    EXPECT_EQ(read_price(over(zeros + "12.5"), price), Scan::value);
    EXPECT_EQ(price, 12.5F);
    EXPECT_EQ(read_price(over("0." + zeros + "25e1000000"), price), Scan::value);
    EXPECT_EQ(price, 0.25F);
    EXPECT_EQ(read_price(over("1e" + zeros + "2"), price), Scan::value);
    EXPECT_EQ(price, 100.0F);
    EXPECT_EQ(read_price(over("1e99999999999999999999999999"), price), Scan::value);
    EXPECT_EQ(price, infinity);
    EXPECT_EQ(read_price(over("0e99999999999999999999999999"), price), Scan::value);
    EXPECT_EQ(price, 0.0F);
}

TEST_F(Reader, PriceIsTheFloatNearestToWhatWasTyped)
{
    // Numerals of every shape, short and long, each compared with strtof on
    // the same text.
    std::mt19937 random(7); // NOLINT(cert-msc32-c,cert-msc51-cpp): repeatable on purpose
    const auto digits = [&](int most) {
        std::string run(
            std::uniform_int_distribution<std::size_t>(0, static_cast<std::size_t>(most))(random),
            '0');
        std::generate(run.begin(), run.end(),
                      [&] { return static_cast<char>('0' + random() % 10); });
        return run;
    };
    std::vector<std::string> numerals;
    std::string typed;
    while (numerals.size() < 50'000) {
        const std::string whole = digits(9);
        const std::string fraction = digits(12);
        if (whole.empty() && fraction.empty())
            continue;
        std::string numeral = whole;
        numeral.append(random() % 2 ? "." : ",").append(fraction);
        if (random() % 3 == 0)
            numeral.append("e").append(1, "+-"[random() % 2]).append(digits(2)).append("1");
        numerals.push_back(numeral);
        typed += numeral + " ";
    }
    Input &in = over(typed);
    for (std::string numeral : numerals) {
        float price = 0;
        ASSERT_EQ(read_price(in, price), Scan::value) << numeral;
        std::replace(numeral.begin(), numeral.end(), ',', '.');
        const float expected = std::strtof(numeral.c_str(), nullptr);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(price), std::bit_cast<std::uint32_t>(expected))
            << numeral << ": " << price << " != " << expected;
    }
}

struct PagesCase {
    const char *name;
    const char *input;
    Scan scan;
    int pages;
    const char *left;
};

class PagesReader : public Reader, public testing::WithParamInterface<PagesCase> {};

TEST_P(PagesReader, TakesSignAndDigits)
{
    const PagesCase &c = GetParam();
    int pages = -123;
    EXPECT_EQ(read_pages(over(c.input), pages), c.scan);
    EXPECT_EQ(pages, c.scan == Scan::value ? c.pages : -123);
    EXPECT_EQ(rest_of_line(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Numerals, PagesReader,
    testing::Values(PagesCase{"Digits", "300\n", Scan::value, 300, ""},
                    PagesCase{"StopsAtPoint", "12.7\n", Scan::value, 12, ".7"},
                    PagesCase{"StopsAtComma", "12,7", Scan::value, 12, ",7"},
                    PagesCase{"StopsAtExponent", "1e3", Scan::value, 1, "e3"},
                    PagesCase{"SkipsWhiteSpace", "\n\n \r\t42 x", Scan::value, 42, " x"},
                    PagesCase{"LeadingZeros", "0000000000000000000000007", Scan::value, 7, "<end>"},
                    PagesCase{"Signs", "-5 +5", Scan::value, -5, " +5"},
                    PagesCase{"Highest", "2147483647", Scan::value, 2147483647, "<end>"},
                    PagesCase{"Lowest", "-2147483648", Scan::value, -2147483647 - 1, "<end>"},
                    PagesCase{"PastHighest", "2147483648 9", Scan::rejected, 0, " 9"},
                    PagesCase{"PastLowest", "-2147483649", Scan::rejected, 0, "<end>"},
                    PagesCase{"WouldWrapToOne", "4294967297", Scan::rejected, 0, "<end>"},
                    PagesCase{"Huge", "99999999999999999999999999999999", Scan::rejected, 0,
                              "<end>"},
                    PagesCase{"Letters", "x 5\n6", Scan::rejected, 0, "6"},
                    PagesCase{"LoneSign", "+ 5\n", Scan::rejected, 0, "<end>"},
                    PagesCase{"Point", ".5\n7", Scan::rejected, 0, "7"},
                    PagesCase{"OnlySpace", "\n \n", Scan::end, 0, "<end>"}),
    named_cases::by_name);

TEST_F(Reader, NumeralsStraddlingTheBufferAreReadWhole)
{
    // The exponent mark and its sign fall at the end of one buffer load, its
    // digits at the start of the next.
    const std::size_t load = sizeof input->buffer;
    std::string bytes(load - 4, ' ');
    bytes += "12e+1 7 1e-x";
    Input &in = over(bytes);
    float price = 0;
    EXPECT_EQ(read_price(in, price), Scan::value);
    EXPECT_EQ(price, 120.0F);
    int pages = 0;
    EXPECT_EQ(read_pages(in, pages), Scan::value);
    EXPECT_EQ(pages, 7);
    EXPECT_EQ(read_price(in, price), Scan::value);
    EXPECT_EQ(price, 1.0F);
    EXPECT_EQ(rest_of_line(), "e-x");
}

} // namespace
