#include "book.h"
#include "named_cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using named_cases::PrintTo;

// Entries at a field's limit and one byte past it, whatever the table says.
std::string at_limit(const TextField &field, char byte)
{
    return std::string(field.limit, byte);
}

std::string past_limit(const TextField &field, char byte)
{
    return std::string(field.limit + 1, byte);
}

// "é" is two bytes in UTF-8: as many as fill the field (and one ASCII byte
// where its limit is odd), then as many plus one, which do not fit.
std::string two_byte_letters(std::size_t count)
{
    std::string letters;
    for (std::size_t i = 0; i < count; ++i)
        letters += "é";
    return letters;
}

struct TextCase {
    const char *name;
    const TextField *field;
    std::string entry;
    bool accepted;
};

// Names the case in test listings, in place of its raw bytes.
class TextRule : public testing::TestWithParam<TextCase> {};

TEST_P(TextRule, JudgesEntry)
{
    EXPECT_EQ(text_accepted(*GetParam().field, GetParam().entry), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TextRule,
    testing::Values(
        TextCase{"IsbnEmpty", &field::isbn, "", false},
        TextCase{"IsbnOneByte", &field::isbn, "a", true},
        TextCase{"IsbnAtLimit", &field::isbn, at_limit(field::isbn, '9'), true},
        TextCase{"IsbnPastLimit", &field::isbn, past_limit(field::isbn, '9'), false},
        TextCase{"IsbnThirteenDigits", &field::isbn, "9788804668237", false},
        TextCase{"IsbnTenDigitsWithHyphens", &field::isbn, "88-04-66823-7", false},
        TextCase{"IsbnLetters", &field::isbn, "abc", true},
        TextCase{"TitleAtLimit", &field::title, at_limit(field::title, 't'), true},
        TextCase{"TitlePastLimit", &field::title, past_limit(field::title, 't'), false},
        TextCase{"AuthorAtLimit", &field::author, at_limit(field::author, 'a'), true},
        TextCase{"AuthorPastLimit", &field::author, past_limit(field::author, 'a'), false},
        TextCase{"PublisherAtLimit", &field::publisher, at_limit(field::publisher, 'c'), true},
        TextCase{"PublisherPastLimit", &field::publisher, past_limit(field::publisher, 'c'), false},
        TextCase{"OnlySpaces", &field::title, "   ", true},
        TextCase{"TwoByteLettersCountTwice", &field::isbn,
                 two_byte_letters(field::isbn.limit / 2) + std::string(field::isbn.limit % 2, 'x'),
                 true},
        TextCase{"TwoByteLettersPastLimit", &field::isbn,
                 two_byte_letters(field::isbn.limit / 2 + 1), false},
        TextCase{"ZeroByteInside", &field::title, std::string("ab\0cd", 5), false},
        TextCase{"ZeroByteFirst", &field::title, std::string("\0", 1), false}),
    named_cases::by_name);

struct PriceCase {
    const char *name;
    float price;
    bool accepted;
};

class PriceRule : public testing::TestWithParam<PriceCase> {};

TEST_P(PriceRule, JudgesHeldValue)
{
    EXPECT_EQ(price_accepted(GetParam().price), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PriceRule,
    testing::Values(PriceCase{"Zero", 0.0F, false}, PriceCase{"NegativeZero", -0.0F, false},
                    PriceCase{"Negative", -1.0F, false},
                    PriceCase{"SmallestPositive", std::numeric_limits<float>::denorm_min(), true},
                    PriceCase{"Tiny", 0.001F, true}, PriceCase{"Ordinary", 12.5F, true},
                    PriceCase{"UpperLimitTyped", static_cast<float>(field::price_most), true},
                    // The float of the limit typed lies just below it, the next one above.
                    PriceCase{"JustPastLimit",
                              std::nextafter(static_cast<float>(field::price_most),
                                             std::numeric_limits<float>::infinity()),
                              false},
                    PriceCase{"OnePastLimit", static_cast<float>(field::price_most + 1), false},
                    PriceCase{"Infinite", std::numeric_limits<float>::infinity(), false},
                    PriceCase{"NegativeInfinite", -std::numeric_limits<float>::infinity(), false},
                    PriceCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), false}),
    named_cases::by_name);

struct PagesCase {
    const char *name;
    int pages;
    bool accepted;
};

class PagesRule : public testing::TestWithParam<PagesCase> {};

TEST_P(PagesRule, JudgesHeldValue)
{
    EXPECT_EQ(pages_accepted(GetParam().pages), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PagesRule,
    testing::Values(PagesCase{"Lowest", std::numeric_limits<int>::min(), false},
                    PagesCase{"Negative", -1, false},
                    PagesCase{"BelowLowerLimit", field::pages_least - 1, false},
                    PagesCase{"LowerLimit", field::pages_least, true},
                    PagesCase{"UpperLimit", field::pages_most, true},
                    PagesCase{"PastLimit", field::pages_most + 1, false},
                    PagesCase{"Highest", std::numeric_limits<int>::max(), false}),
    named_cases::by_name);

std::string echoed(const Book &book)
{
    char text[echo_room];
    return {text, echo(book, text)};
}

Book sample_book(float price, int pages)
{
    Book book{"88-04", "Il nome della rosa", "Umberto Eco", "Bompiani", price, pages};
    return book;
}

TEST(Echo, PrintsEveryFieldInTableOrderAndEndsWithAnEmptyLine)
{
    EXPECT_EQ(echoed(sample_book(12.5F, 300)), "Isbn: 88-04\n"
                                               "Titolo: Il nome della rosa\n"
                                               "Autore: Umberto Eco\n"
                                               "Casa Editrice: Bompiani\n"
                                               "Prezzo: 12.50\n"
                                               "Pagine: 300\n\n");
}

struct PriceText {
    float price;
    const char *printed;
};

void PrintTo(const PriceText &c, std::ostream *os)
{
    *os << c.printed;
}

class EchoPrice : public testing::TestWithParam<PriceText> {};

TEST_P(EchoPrice, RoundsTheHeldValueToTwoPlaces)
{
    const std::string line = std::string("Prezzo: ") + GetParam().printed + "\n";
    EXPECT_NE(echoed(sample_book(GetParam().price, 1)).find(line), std::string::npos);
}

// 12.345 is held just above 12.345, so it prints as 12.35.
INSTANTIATE_TEST_SUITE_P(Rounding, EchoPrice,
                         testing::Values(PriceText{999.99F, "999.99"}, PriceText{0.001F, "0.00"},
                                         PriceText{12.345F, "12.35"}, PriceText{7.0F, "7.00"}));

TEST(Echo, HoldsTheLongestNumbers)
{
    const std::string printed
        = echoed(sample_book(std::numeric_limits<float>::max(), std::numeric_limits<int>::min()));
    EXPECT_TRUE(printed.ends_with("Prezzo: 340282346638528859811704183484516925440.00\n"
                                  "Pagine: -2147483648\n\n"))
        << printed;
}

TEST(Echo, KeepsSpacesAndLongestTexts)
{
    Book book{};
    const std::string title = at_limit(field::title, 'T');
    std::snprintf(book.isbn, sizeof book.isbn, "%s", "  ");
    std::snprintf(book.title, sizeof book.title, "%s", title.c_str());
    book.price = 1.0F;
    book.pages = field::pages_most;
    EXPECT_EQ(echoed(book), "Isbn:   \nTitolo: " + title
                                + "\nAutore: \nCasa Editrice: \nPrezzo: 1.00\nPagine: "
                                + std::to_string(field::pages_most) + "\n\n");
}

} // namespace
