// What every test that starts the program takes from the harness for
// granted: each child holds its own pipes alone, so that one sees the end of
// its input however many others run.
#include "run_libro.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

TEST(Harness, AChildHoldsNoOtherChildsPipe)
{
    Child first = start_libro();
    const std::string fds = std::to_string(first.in) + " " + std::to_string(first.out) + " "
                            + std::to_string(first.err);
    const Finished second = run_shell(
        "for fd in " + fds + R"(; do { : >&"$fd"; } 2> /dev/null && echo "$fd"; done; true)");
    EXPECT_EQ(second.out, "") << "open in the second child, of the first's " << fds;
    EXPECT_EQ(second.status, 0);
    // Holding its own input's write end too, it would wait for more forever.
    if (!second.out.empty())
        kill(first.pid, SIGKILL);
    finish(first);
}

} // namespace
