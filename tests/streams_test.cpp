// Standard streams as a parent may hand them over: closed, failing, left
// non-blocking, read a line at a time, or a file that someone else reads on
// from where the program stops.
#include "dialogue_text.h"
#include "named_cases.h"
#include "run_libro.h"
#include "scratch_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using named_cases::PrintTo;

using namespace std::chrono_literals;

const std::string prompts = isbn + title + author + publisher + price + pages;
const std::string record = writing
                           + "Isbn: 88-04\nTitolo: Titolo\nAutore: Autore\nCasa Editrice: Casa\n"
                             "Prezzo: 12.50\nPagine: 300\n\n";
const std::string lines[] = {"88-04\n", "Titolo\n", "Autore\n", "Casa\n", "12,50\n", "300\n"};

// A run whose record cannot be written does not claim success.
TEST(Output, FullDiskFailsTheRun)
{
    const Finished run = run_libro_to("/dev/full", texts + "12.5 300\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
}

struct Fault {
    const char *name;
    const char *script;
    int status;
    std::string out;
};

class Faults : public testing::TestWithParam<Fault> {};

// Each ends at once, non-zero and silent; `timeout` turns a loop into 124.
TEST_P(Faults, EndPromptlyAndSilently)
{
    const Finished run = run_shell(GetParam().script);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, Faults,
    testing::Values(
        Fault{"InputClosed", R"(timeout 60 "$0" <&-)", 1, reading + isbn + "\n"},
        Fault{"InputUnreadable", R"(timeout 60 "$0" < /)", 1, reading + isbn + "\n"},
        Fault{"OutputClosed", R"(printf '88-04\n' | timeout 60 "$0" >&-)", 1, ""},
        Fault{"ReaderGone",
              R"(yes | timeout 60 "$0" | head -c 100 > /dev/null; exit "${PIPESTATUS[1]}")",
              reader_gone_status, ""},
        Fault{"EndlessInputIntoFullDisk",
              R"(yes | timeout 60 "$0" > /dev/full; exit "${PIPESTATUS[1]}")", 1, ""}),
    named_cases::by_name);

TEST(Output, EachPromptArrivesBeforeTheNextLineIsTyped)
{
    const std::string typed[]
        = {"88-04\n", "\n", "Titolo\n", "Autore\n", "Casa\n", "abc\n", "12.5\n", "300\n"};
    const std::string asked[] = {isbn, title, title, author, publisher, price, price, pages};
    Child child = start_libro();
    std::string seen;
    std::string expected = reading;
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        expected += asked[i];
        read_until(child.out, seen, expected);
        ASSERT_EQ(seen, expected) << "before typing line " << i;
        ASSERT_EQ(write(child.in, typed[i].data(), typed[i].size()),
                  static_cast<ssize_t>(typed[i].size()));
    }
    const Finished run = finish(child, seen);
    EXPECT_EQ(run.out, expected + record);
    EXPECT_EQ(run.status, 0);
}

TEST(NonBlockingInput, WaitsForEachLine)
{
    Child child = start_libro({}, Streams{.nonblocking_in = true});
    for (const std::string &line : lines) {
        std::this_thread::sleep_for(150ms);
        ASSERT_EQ(write(child.in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    const Finished run = finish(child);
    EXPECT_EQ(run.out, reading + prompts + record);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

// A loop that retried the read at once would burn the whole second on top
// of what a run that never waits costs (much more under valgrind).
TEST(NonBlockingInput, WaitsWithoutSpinning)
{
    std::string record_lines;
    for (const std::string &line : lines)
        record_lines += line;
    const Finished at_once = run_libro(record_lines);
    Child child = start_libro({}, Streams{.nonblocking_in = true});
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(write(child.in, record_lines.data(), record_lines.size()),
              static_cast<ssize_t>(record_lines.size()));
    const Finished waited = finish(child);
    EXPECT_EQ(waited.status, 0);
    EXPECT_LT(waited.cpu_seconds, at_once.cpu_seconds + 0.5);
}

// Far more than a pipe holds is written while nobody reads it.
TEST(NonBlockingOutput, EveryByteReachesASlowReader)
{
    constexpr std::size_t empty_titles = 2'000'000;
    const int input = scratch_file("88-04\n" + std::string(empty_titles, '\n')
                                   + "Titolo\nAutore\nCasa\n12,50 300\n");
    Child child = start_libro({}, Streams{.in = input, .nonblocking_out = true});
    close_file(input);
    std::this_thread::sleep_for(500ms);
    const Finished run = finish(child);
    std::string expected = reading + isbn;
    for (std::size_t i = 0; i <= empty_titles; ++i)
        expected += title;
    expected += author + publisher + price + pages + record;
    EXPECT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected) << "the output differs from what was written";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

TEST(NonBlockingOutput, AWriteErrorStillEndsTheRun)
{
    const int full = unwritable_file();
    const int input = scratch_file(texts + "12,50 300\n");
    Child child = start_libro({}, Streams{.in = input, .out = full, .nonblocking_out = true});
    close_file(input);
    close_file(full);
    const Finished run = finish(child);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
}

#if SIZE_MAX <= UINT32_MAX || defined(LIBRO_SIZE_OF_32_BITS)
// Where a size is 32 bits (here, or in the program these tests start), a
// line past 4 GiB must not be counted as the few bytes beyond: it is too
// long, and the file, now past any 32-bit offset, is still given back to its
// next reader.
TEST(LongInput, ALineBeyondFourGibibytesIsTooLong)
{
    const int input = scratch_file();
    constexpr off_t zeros = off_t{1} << 32;
    const std::string after = "abcde\n" + texts + "12,50 300\nrest\n";
    ASSERT_EQ(ftruncate(input, zeros), 0);
    ASSERT_EQ(pwrite(input, after.data(), after.size(), zeros), static_cast<ssize_t>(after.size()));
    const Finished run = run_libro_reading(input);
    EXPECT_EQ(run.out, reading + isbn + prompts + record);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(rest_of(input), "\nrest\n");
    close_file(input);
}
#endif

// Output fails at the first prompt, before anything is read.
TEST(SeekableInput, IsLeftWholeWhenNothingCouldBeWritten)
{
    const int full = unwritable_file();
    const std::string bytes = texts + "12,50 300\n";
    const int input = scratch_file(bytes);
    Child child = start_libro({}, Streams{.in = input, .out = full});
    close_file(full);
    const Finished run = finish(child);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(rest_of(input), bytes);
    close_file(input);
}

} // namespace
