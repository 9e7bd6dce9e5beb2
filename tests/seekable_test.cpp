// A file as standard input, read on by someone else from where the program
// stops: `{ libro; cat; } < file` hands cat what the record did not use.
#include "dialogue_text.h"
#include "named_cases.h"
#include "run_libro.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using named_cases::PrintTo;

struct Leftover {
    const char *name;
    std::string input;
    std::string rest; // what a reader after the program still finds
    int status;
};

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
const std::string record_end = "12,50 300";
// Empty lines, each asked again, so that the record's last byte is the one
// just before `offset` in the file, which is read 65536 bytes at a time.
std::string lines_until(std::size_t offset)
{
    return std::string(offset - texts.size() - record_end.size(), '\n');
}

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
                    Leftover{"AtTheEndOfInput", texts + "12,50 0", "", 1},
                    Leftover{"NothingLeft", texts + record_end, "", 0},
                    Leftover{"OneByteLeft", texts + record_end + "\n", "\n", 0},
                    Leftover{"TwoBytesLeft", texts + record_end + "\r\n", "\r\n", 0},
                    Leftover{"ThreeBytesLeft", texts + record_end + " x\n", " x\n", 0},
                    Leftover{"OneByteLeftAtTheEndOfTheFirstLoad",
                             lines_until(65'535) + texts + record_end + "\n", "\n", 0},
                    Leftover{"OneByteLeftInTheNextLoad",
                             lines_until(65'536) + texts + record_end + "\n", "\n", 0},
                    Leftover{"NothingLeftAtTheEndOfTheFirstLoad",
                             lines_until(65'536) + texts + record_end, "", 0}),
    named_cases::by_name);

} // namespace
