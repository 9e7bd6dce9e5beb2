// Whole dialogues at a real terminal: typed a line at a time as a person
// would, each line only once its prompt is on the screen; and at a terminal
// left non-blocking, typed after a pause.
#include "dialogue_text.h"
#include "run_libro.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
// forkpty's header: Linux's, FreeBSD's, then that of macOS and the other BSDs.
#if __has_include(<pty.h>)
#include <pty.h>
#elif __has_include(<libutil.h>)
#include <libutil.h>
#else
#include <util.h>
#endif
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The program at a pseudo-terminal of its own, which echoes what is typed
// unless told not to, its standard input left non-blocking where asked; -1
// where there is no pseudo-terminal.
pid_t start_at_terminal(int &terminal, bool echo = true, bool nonblocking = false)
{
    const char *const program = libro_program();
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        termios settings{};
        tcgetattr(STDIN_FILENO, &settings);
        if (!echo)
            settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &settings);
        if (nonblocking)
            fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    return pid;
}

// A container may have no /dev/pts: said and skipped, unless the caller (CI)
// asks for the terminal with LIBRO_REQUIRE_PTY.
void no_terminal(int error)
{
    const std::string reason = std::string("forkpty found no pseudo-terminal (")
                               + std::strerror(error) + "): is /dev/pts mounted?";
    if (std::getenv("LIBRO_REQUIRE_PTY") != nullptr)
        FAIL() << reason << " LIBRO_REQUIRE_PTY asks for the terminal";
    GTEST_SKIP() << reason;
}

// The terminal turns each line break the program writes into a carriage
// return and a line feed.
std::string at_terminal(const std::string &text)
{
    std::string shown;
    for (const char byte : text)
        shown += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
    return shown;
}

TEST(Terminal, WholeDialogueAsAPersonTypesIt)
{
    int terminal = -1;
    const pid_t pid = start_at_terminal(terminal);
    if (pid < 0)
        return no_terminal(errno);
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

struct Typed {
    int error; // why there was no terminal, or 0
    std::string screen;
    int status;
    double cpu_seconds; // the user and system time the program used
};

// Lines of an ordinary record, and the screen once they are typed at a
// terminal that echoes nothing.
const std::string record_lines = "88-04\nTitolo\nAutore\nCasa\n12,50\n300\n";
const std::string record_screen = at_terminal(
    reading + isbn + title + author + publisher + price + pages + writing
    + "Isbn: 88-04\nTitolo: Titolo\nAutore: Autore\nCasa Editrice: Casa\nPrezzo: 12.50\n"
      "Pagine: 300\n\n");

// The whole record typed at once, `pause` after the first prompt, with the
// program's input left non-blocking, as a program run before it at the same
// terminal may leave it.
Typed typed_after(std::chrono::milliseconds pause)
{
    Typed typed{};
    int terminal = -1;
    const pid_t pid = start_at_terminal(terminal, false, true);
    if (pid < 0) {
        typed.error = errno;
        return typed;
    }
    read_until(terminal, typed.screen, at_terminal(reading + isbn));
    std::this_thread::sleep_for(pause);
    if (write(terminal, record_lines.data(), record_lines.size())
        == static_cast<ssize_t>(record_lines.size()))
        read_until(terminal, typed.screen, record_screen);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    typed.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const timeval &user = usage.ru_utime;
    const timeval &system = usage.ru_stime;
    typed.cpu_seconds = static_cast<double>(user.tv_sec + system.tv_sec)
                        + static_cast<double>(user.tv_usec + system.tv_usec) / 1e6;
    close(terminal);
    return typed;
}

// A read retried at once would burn the whole pause; the run typed at once
// is what starting and answering costs here (much more under valgrind).
TEST(Terminal, NonBlockingInputWaitsWithoutSpinning)
{
    constexpr std::chrono::milliseconds pause = 2s;
    const Typed at_once = typed_after(0ms);
    if (at_once.error != 0)
        return no_terminal(at_once.error);
    const Typed waited = typed_after(pause);
    EXPECT_EQ(waited.screen, record_screen);
    EXPECT_EQ(waited.status, 0);
    const double allowed = at_once.cpu_seconds + std::chrono::duration<double>(pause).count() / 10;
    EXPECT_LT(waited.cpu_seconds, allowed);
}

} // namespace
