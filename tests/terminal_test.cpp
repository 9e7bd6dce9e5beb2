// One whole dialogue at a real terminal, typed a line at a time as a person
// would, each line only once its prompt is on the screen.
#include "dialogue_text.h"
#include "run_libro.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
// forkpty's header: Linux's, FreeBSD's, then that of macOS and the other BSDs.
#if __has_include(<pty.h>)
#include <pty.h>
#elif __has_include(<libutil.h>)
#include <libutil.h>
#else
#include <util.h>
#endif
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

TEST(Terminal, WholeDialogueAsAPersonTypesIt)
{
    const char *const program = libro_program();
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) {
        // A container may have no /dev/pts: said and skipped, unless the
        // caller (CI) asks for the terminal with LIBRO_REQUIRE_PTY.
        const std::string reason = std::string("forkpty found no pseudo-terminal (")
                                   + std::strerror(errno) + "): is /dev/pts mounted?";
        if (std::getenv("LIBRO_REQUIRE_PTY") != nullptr)
            FAIL() << reason << " LIBRO_REQUIRE_PTY asks for the terminal";
        GTEST_SKIP() << reason;
    }
    if (pid == 0) {
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    // The terminal echoes what is typed and turns each line break the program
    // writes into a carriage return and a line feed.
    const auto at_terminal = [](const std::string &text) {
        std::string shown;
        for (const char byte : text)
            shown += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
        return shown;
    };
    const std::pair<std::string, const char *> steps[] = {{isbn, "88-04"},
                                                          {title, ""},
                                                          {title, "Il nome della rosa"},
                                                          {author, "Umberto Eco"},
                                                          {publisher, "Bompiani"},
                                                          {price, "12,50"},
                                                          {pages, "503"}};
    std::string screen;
    std::string expected = at_terminal(reading);
    for (const auto &[prompt, typed] : steps) {
        expected += prompt;
        read_until(terminal, screen, expected);
        ASSERT_EQ(screen, expected);
        const std::string line = std::string(typed) + "\r";
        ASSERT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        expected += std::string(typed) + "\r\n";
    }
    expected += at_terminal(writing
                            + "Isbn: 88-04\nTitolo: Il nome della rosa\nAutore: Umberto Eco\n"
                              "Casa Editrice: Bompiani\nPrezzo: 12.50\nPagine: 503\n\n");
    read_until(terminal, screen, expected);
    EXPECT_EQ(screen, expected);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(terminal);
}

} // namespace
