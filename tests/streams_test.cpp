// Standard streams as a parent may hand them over: left non-blocking, or a
// file that someone else reads on from where the program stops.
#include "run_libro.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const std::string reading = "************* Lettura dati del record ***************\n";
const std::string prompts = "Inserisci Isbn: Inserisci Titolo: Inserisci Autore: "
                            "Inserisci Casa Editrice: Inserisci Prezzo: Inserisci pagine: ";
const std::string record = "************* Scrittura dati del record ***************\n"
                           "Isbn: 88-04\nTitolo: Titolo\nAutore: Autore\nCasa Editrice: Casa\n"
                           "Prezzo: 12.50\nPagine: 300\n\n";
const std::string lines[] = {"88-04\n", "Titolo\n", "Autore\n", "Casa\n", "12,50\n", "300\n"};

// An unnamed file holding `bytes`, open for reading from its start.
int file_holding(const std::string &bytes)
{
    char path[] = "/tmp/libro-input-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || unlink(path) != 0)
        std::abort();
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    lseek(fd, 0, SEEK_SET);
    return fd;
}

int full_disk()
{
    const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    return fd;
}

// What is left in the file after the run's offset.
std::string rest_of(int fd)
{
    std::string rest;
    char chunk[4096];
    for (ssize_t got = 0; (got = read(fd, chunk, sizeof chunk)) > 0;)
        rest.append(chunk, static_cast<std::size_t>(got));
    return rest;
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
    const int input = file_holding("88-04\n" + std::string(empty_titles, '\n')
                                   + "Titolo\nAutore\nCasa\n12,50 300\n");
    Child child = start_libro({}, Streams{.in = input, .nonblocking_out = true});
    close(input);
    std::this_thread::sleep_for(500ms);
    const Finished run = finish(child);
    std::string expected = reading + "Inserisci Isbn: ";
    for (std::size_t i = 0; i <= empty_titles; ++i)
        expected += "Inserisci Titolo: ";
    expected += prompts.substr(prompts.find("Inserisci Autore")) + record;
    EXPECT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected) << "the output differs from what was written";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

TEST(NonBlockingOutput, AWriteErrorStillEndsTheRun)
{
    const int full = full_disk();
    const int input = file_holding("88-04\nTitolo\nAutore\nCasa\n12,50 300\n");
    Child child = start_libro({}, Streams{.in = input, .out = full, .nonblocking_out = true});
    close(input);
    close(full);
    const Finished run = finish(child);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
}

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
    const int input = file_holding(GetParam().input);
    Child child = start_libro({}, Streams{.in = input});
    const Finished run = finish(child);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(rest_of(input), GetParam().rest);
    close(input);
}

const std::string texts = "88-04\nTitolo\nAutore\nCasa\n";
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

// Output fails at the first prompt, before anything is read.
TEST(SeekableInput, IsLeftWholeWhenNothingCouldBeWritten)
{
    const int full = full_disk();
    const std::string bytes = texts + "12,50 300\n";
    const int input = file_holding(bytes);
    Child child = start_libro({}, Streams{.in = input, .out = full});
    close(full);
    const Finished run = finish(child);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(rest_of(input), bytes);
    close(input);
}

} // namespace
