// A file as standard input, read on by someone else from where the program
// stops: `{ libro; cat; } < file` hands cat what the record did not use.
#include "dialogue_text.h"
#include "run_libro.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Leftover {
    const char *name;
    std::string input;
    std::string rest; // what a reader after the program still finds
    int status;
};

void PrintTo(const Leftover &leftover, std::ostream *os)
{
    *os << leftover.name;
}

class SeekableInput : public testing::TestWithParam<Leftover> {};

TEST_P(SeekableInput, IsLeftJustPastTheLastByteUsed)
{
    const int input = scratch_file(GetParam().input);
    const Finished run = run_libro_reading(input);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(rest_of(input), GetParam().rest);
    close_file(input);
}

const std::string long_line(100'000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, SeekableInput,
    testing::Values(Leftover{"AfterARecord", texts + "12,50\n300\nmore\n", "\nmore\n", 0},
                    Leftover{"AfterPriceAndPagesOnOneLine", texts + "12,50 300 tail\nmore\n",
                             " tail\nmore\n", 0},
                    Leftover{"WhereThePagesNumeralStops", texts + "12,50\n300e5\n", "e5\n", 0},
                    Leftover{"PastTheFirstBufferLoad",
                             long_line + "\n" + texts + "12,50 300 tail\n", " tail\n", 0},
                    Leftover{"RecordStraddlingTwoLoads",
                             std::string(65'530, '\n') + texts + "12,50 300\n" + long_line,
                             "\n" + long_line, 0},
                    Leftover{"AtTheEndOfInput", texts + "12,50 0", "", 1}),
    [](const auto &test) { return std::string(test.param.name); });

} // namespace
