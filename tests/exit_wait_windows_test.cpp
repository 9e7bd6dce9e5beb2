// When libro.exe asks for Enter before it ends: in a console of its own
// alone, reading and writing there, and never where a shell shares the
// console or a stream is a file or a pipe.
#include "platform_windows.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Started {
    const char *name;
    unsigned long console_processes; // attached to its console, itself included; 0: none
    bool input_at_console;
    bool output_at_console;
    bool waits;
};

void PrintTo(const Started &started, std::ostream *out)
{
    *out << started.name;
}

class ExitWait : public testing::TestWithParam<Started> {};

TEST_P(ExitWait, OnlyInAConsoleOfItsOwn)
{
    const Started &started = GetParam();
    EXPECT_EQ(waits_before_exit(started.console_processes, started.input_at_console,
                                started.output_at_console),
              started.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Started, ExitWait,
    testing::Values(Started{"FromExplorer", 1, true, true, true},
                    Started{"FromCmd", 2, true, true, false},
                    Started{"FromPowerShellInWindowsTerminal", 3, true, true, false},
                    Started{"InputFromAFile", 1, false, true, false},
                    Started{"OutputToAFile", 1, true, false, false},
                    Started{"BothPipes", 1, false, false, false},
                    Started{"PipesInASharedConsole", 2, false, false, false},
                    Started{"NoConsole", 0, false, false, false}),
    [](const testing::TestParamInfo<Started> &case_info) { return case_info.param.name; });

} // namespace
