// Each case is one run of the program: the bytes typed, and the exact bytes it
// must print, its exit status and its silence on standard error. The limits
// come from the program's field table, so that the cases at and past them
// stay there; what it prints is dialogue_text.h's own.
#include "book.h"
#include "dialogue_text.h"
#include "named_cases.h"
#include "run_libro.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using named_cases::PrintTo;

using namespace std::string_literals;

const std::string text_prompts = reading + isbn + title + author + publisher;

std::string echo(const std::string &price_text, const std::string &pages_text,
                 const std::string &isbn_text = "88-04", const std::string &title_text = "Titolo")
{
    return writing + "Isbn: " + isbn_text + "\nTitolo: " + title_text
           + "\nAutore: Autore\nCasa Editrice: Casa\nPrezzo: " + price_text
           + "\nPagine: " + pages_text + "\n\n";
}

const std::string isbn_at_limit(field::isbn.limit, 'i');
const std::string title_at_limit(field::title.limit, 't');

std::string numeral(double value, const char *format)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const std::string price_most = numeral(field::price_most, "%.2f");
const std::string pages_most = std::to_string(field::pages_most);

std::string repeat(const std::string &text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

struct Transcript {
    const char *name;
    std::string input;
    std::string output;
    int status;
};

class Dialogue : public testing::TestWithParam<Transcript> {};

TEST_P(Dialogue, PrintsExactly)
{
    const Finished run = run_libro(GetParam().input);
    EXPECT_EQ(run.out, as_written(GetParam().output));
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, "");
}

TEST_P(Dialogue, PrintsTheSameWhenTypedOneByteAtATime)
{
    const Finished run = run_libro_bytewise(GetParam().input);
    EXPECT_EQ(run.out, as_written(GetParam().output));
    EXPECT_EQ(run.status, GetParam().status);
}

const std::string ok_numbers = price + pages + echo("12.50", "300");

INSTANTIATE_TEST_SUITE_P(
    MainPath, Dialogue,
    testing::Values(
        Transcript{"OneRecord", texts + "12.50\n300\n", text_prompts + ok_numbers, 0},
        Transcript{"DecimalComma", texts + "12,50\n300\n", text_prompts + ok_numbers, 0},
        Transcript{"PriceAndPagesOnOneLine", texts + "12,50 300\n", text_prompts + ok_numbers, 0},
        Transcript{"CarriageReturnLineEnds", "88-04\r\nTitolo\r\nAutore\r\nCasa\r\n12.5\r\n300\r\n",
                   text_prompts + ok_numbers, 0},
        Transcript{"LastLineWithoutBreak", texts + "12.5 300", text_prompts + ok_numbers, 0},
        Transcript{"RestOfInputIsNeverRead", texts + "12.5 300 garbage\nmore\n",
                   text_prompts + ok_numbers, 0},
        Transcript{"SpacesAndTabsStay", " 88 \n\tT \nAutore\nCasa\n1 1\n",
                   text_prompts + price + pages + echo("1.00", "1", " 88 ", "\tT "), 0},
        // Neither ends the input nor the line, as a text-mode reader would.
        Transcript{
            "SubstituteAndCarriageReturnAreData", "88-04\x1a\nTi\rtolo\nAutore\nCasa\n12.5 300\n",
            text_prompts + price + pages + echo("12.50", "300", "88-04\x1a", "Ti\rtolo"), 0}),
    named_cases::by_name);

INSTANTIATE_TEST_SUITE_P(
    TextRejections, Dialogue,
    testing::Values(
        Transcript{"EmptyLineAtEveryTextPrompt", "\n88-04\n\nTitolo\n\nAutore\n\nCasa\n12.5 300\n",
                   reading + isbn + isbn + title + title + author + author + publisher + publisher
                       + ok_numbers,
                   0},
        Transcript{"IsbnOneBytePastLimitThenRetyped",
                   isbn_at_limit + "1\n88-04\nTitolo\nAutore\nCasa\n12.5 300\n",
                   reading + isbn + text_prompts.substr(reading.size()) + ok_numbers, 0},
        Transcript{
            "TextsAtTheirLimits",
            isbn_at_limit + "\n" + title_at_limit + "\nAutore\nCasa\n12.5 300\n",
            text_prompts + price + pages + echo("12.50", "300", isbn_at_limit, title_at_limit), 0},
        Transcript{"TitleOneBytePastLimit",
                   "88-04\n" + title_at_limit + "t\nTitolo\nAutore\nCasa\n12.5 300\n",
                   reading + isbn + title + title + author + publisher + ok_numbers, 0},
        Transcript{"ZeroByteInATitle", "88-04\nTi\0tolo\nTitolo\nAutore\nCasa\n12.5 300\n"s,
                   reading + isbn + title + title + author + publisher + ok_numbers, 0},
        Transcript{"CarriageReturnCountsWhenNotAtTheEnd",
                   isbn_at_limit + "\r\r\n88-04\nTitolo\nAutore\nCasa\n12.5 300\n",
                   reading + isbn + text_prompts.substr(reading.size()) + ok_numbers, 0}),
    named_cases::by_name);

INSTANTIATE_TEST_SUITE_P(
    NumberRejections, Dialogue,
    testing::Values(
        Transcript{"EmptyLinesAtNumberPromptsWriteNothing", texts + "\n\n\n12.5\n\n\n300\n",
                   text_prompts + ok_numbers, 0},
        Transcript{"PriceOutOfRange",
                   texts + "0\n-0\n-1\n" + numeral(field::price_most + 1, "%.2f") + "\n"
                       + price_most + "1\n1e39\n1e-50\n" + price_most + "\n300\n",
                   text_prompts + repeat(price, 8) + pages + echo(price_most, "300"), 0},
        Transcript{"TinyPriceIsKeptAndPrintsAsZero", texts + "0.001\n300\n",
                   text_prompts + price + pages + echo("0.00", "300"), 0},
        Transcript{"PriceRoundsWhenPrinted", texts + "12.345\n300\n",
                   text_prompts + price + pages + echo("12.35", "300"), 0},
        Transcript{"NonNumeralsAtPriceDropTheirLine",
                   texts + "abc 5\ninf\nnan\n-\n.\n,x\n12.5\n300\n",
                   text_prompts + repeat(price, 7) + pages + echo("12.50", "300"), 0},
        Transcript{"HexadecimalIsNotANumeral", texts + "0x10\n12.5\n300\n",
                   text_prompts + repeat(price, 3) + pages + echo("12.50", "300"), 0},
        Transcript{"IncompleteExponentStaysForPages", texts + "1e+x\n7\n",
                   text_prompts + price + pages + pages + echo("1.00", "7"), 0},
        Transcript{"PagesOutOfRange",
                   texts + "12.5\n" + std::to_string(field::pages_least - 1) + "\n-5\n"
                       + std::to_string(field::pages_most + 1) + "\n" + pages_most + "\n",
                   text_prompts + price + repeat(pages, 4) + echo("12.50", pages_most), 0},
        Transcript{"PagesBeyond32BitsNeverWrap", texts + "12.5\n4294967297\n2147483648\n1\n",
                   text_prompts + price + repeat(pages, 3) + echo("12.50", "1"), 0},
        Transcript{"GroupedNumbersAreNoPrices",
                   texts + "1.234,56\n1,234.56 7\n1.234.567\n+0,.0\n12,5.\n300\n",
                   text_prompts + repeat(price, 5) + pages + pages + echo("12.50", "300"), 0},
        Transcript{"PagesEndAtThePoint", texts + "12.5\n12.7\n",
                   text_prompts + price + pages + echo("12.50", "12"), 0},
        Transcript{"PagesEndAtTheComma", texts + "12.5\n12,7\n",
                   text_prompts + price + pages + echo("12.50", "12"), 0},
        Transcript{"NonNumeralAtPagesDropsItsLine", texts + "12.5\nx 5\n7\n",
                   text_prompts + price + pages + pages + echo("12.50", "7"), 0},
        Transcript{"SeveralRejectedNumeralsOnOneLine", texts + "0 -1 2000 12.5 0 -3 20000 44\n",
                   text_prompts + repeat(price, 4) + repeat(pages, 4) + echo("12.50", "44"), 0}),
    named_cases::by_name);

// The input ends before each prompt is answered, and once right after a rejection.
INSTANTIATE_TEST_SUITE_P(
    EndOfInput, Dialogue,
    testing::Values(
        Transcript{"AtIsbn", "", reading + isbn + "\n", 1},
        Transcript{"AtTitle", "88-04\n", reading + isbn + title + "\n", 1},
        Transcript{"AtAuthor", "88-04\nTitolo\n", reading + isbn + title + author + "\n", 1},
        Transcript{"AtPublisher", "88-04\nTitolo\nAutore",
                   reading + isbn + title + author + publisher + "\n", 1},
        Transcript{"AtPrice", texts, text_prompts + price + "\n", 1},
        Transcript{"AtPriceAfterBlankLines", texts + "\n \n\t", text_prompts + price + "\n", 1},
        Transcript{"AtPages", texts + "12.5", text_prompts + price + pages + "\n", 1},
        Transcript{"AfterARejectedIsbn", "\n", reading + isbn + isbn + "\n", 1},
        Transcript{"AfterARejectedPrice", texts + "abc\n", text_prompts + price + price + "\n", 1},
        Transcript{"AfterARejectedPages", texts + "1 0",
                   text_prompts + price + pages + pages + "\n", 1}),
    named_cases::by_name);

// Too long to type a byte at a time, so outside the table.
TEST(LongLine, LongerThanTheReadersBufferIsDroppedWhole)
{
    const Finished run
        = run_libro(std::string(100'000, 'x') + "\n88-04\nTitolo\nAutore\nCasa\n12.5 300\n");
    EXPECT_EQ(run.out,
              as_written(reading + isbn + text_prompts.substr(reading.size()) + ok_numbers));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

TEST(Arguments, ChangeNothing)
{
    const Finished run = run_libro(texts + "12.5 300\n", {"--help", "-v", "x"});
    EXPECT_EQ(run.out, as_written(text_prompts + ok_numbers));
    EXPECT_EQ(run.status, 0);
}

// Far more prompts than a pipe holds, and nobody reads them after the first
// hundred bytes: the record that follows must not be reported as written.
TEST(Output, AReaderGoneEndsTheRun)
{
    const std::string input
        = "88-04\n" + std::string(1'000'000, '\n') + "Titolo\nAutore\nCasa\n12.5 300\n";
    const Finished run = run_libro_until_read(input, 100);
    EXPECT_EQ(run.status, reader_gone_status);
    EXPECT_EQ(run.err, "");
}

#if defined(LIBRO_RECORD)
std::string contents(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The one record that the README and the manual pages show, and the
// packages' checks type: its transcript is what the program prints for it.
TEST(Record, PrintsTheTranscriptOfTestsRecord)
{
    const std::string transcript = contents(LIBRO_RECORD "/transcript");
    ASSERT_FALSE(transcript.empty()) << LIBRO_RECORD "/transcript";
    const Finished run = run_libro(contents(LIBRO_RECORD "/input"));
    EXPECT_EQ(run.out, as_written(transcript))
        << "tests/record/transcript is not what the program prints for tests/record/input";
    EXPECT_EQ(run.status, 0);
}
#endif

// The prompts these cases expect are written out apart from the program's
// table, so that a wrong one there shows; when the two differ, this names
// which copy to change with it.
TEST(DialogueText, HoldsTheFieldTablesPrompts)
{
    const std::string_view table[]
        = {field::isbn.prompt,      field::title.prompt, field::author.prompt,
           field::publisher.prompt, field::price.prompt, field::pages.prompt};
    const std::string copies[] = {isbn, title, author, publisher, price, pages};
    for (std::size_t i = 0; i < std::size(copies); ++i)
        EXPECT_EQ(copies[i], table[i]) << "tests/dialogue_text.h's prompt differs from "
                                          "src/book.h's field table: change it too";
}

} // namespace
