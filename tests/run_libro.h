// Runs the built program as a separate process, the way a shell would.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Finished {
    std::string out;
    std::string err;
    int status;         // the exit status, or 128 + the signal that ended it
    double cpu_seconds; // user and system time the program used
};

// The bytes the program writes for `text`: the same, with every line break
// in the platform's text convention (CR LF on Windows).
std::string as_written(std::string_view text);

// Feeds `input` through a pipe and closes it; collects both output streams.
Finished run_libro(std::string_view input, const std::vector<std::string> &args = {});

// Like run_libro, but the reader goes away once `bytes` of the output have
// come, as `libro | head -c 100` does.
Finished run_libro_until_read(std::string_view input, std::size_t bytes);

// The exit status of a program whose reader went away: the signal SIGPIPE,
// where there is one.
extern const int reader_gone_status;

// Like run_libro, but each byte is written only once the program has read
// the one before, so every read it makes returns a single byte.
Finished run_libro_bytewise(std::string_view input);

// Standard input is the open file `fd` instead of a pipe, its offset shared
// with the test, which sees afterwards where the program left it.
Finished run_libro_reading(int fd);

// What follows is built on POSIX systems alone, for the tests that need
// their descriptor flags, signals and shell.

// The program the tests run: the one LIBRO_PROGRAM names in the environment,
// where the suite runs against another build of it (the static one), else
// the one built beside the tests.
const char *libro_program();

// Standard output goes to the file at `path`; input as in run_libro.
Finished run_libro_to(const char *path, std::string_view input);

// Runs a bash script in which "$0" is the program, with no input.
Finished run_shell(const std::string &script);

// The status, stdout and stderr of a running program, collected until it ends.
struct Child {
    int pid;
    int in;  // write end of its standard input
    int out; // read end of its standard output
    int err; // read end of its standard error
};

// Where the program's standard streams lead when a pipe from the test is not
// what the test needs.
struct Streams {
    int in = -1;                 // read this descriptor (a file, say) instead of a pipe
    int out = -1;                // write to this descriptor instead of a pipe
    bool nonblocking_in = false; // standard input left O_NONBLOCK, as a parent may
    bool nonblocking_out = false;
};

Child start_libro(const std::vector<std::string> &args = {}, const Streams &streams = {});

// Reads `fd` onto `so_far` until it holds as many bytes as `expected`, or a
// byte differs from it, or the stream ends: never on a clock, so that a slow
// machine cannot fail the comparison that follows. A program that stops
// short and waits is ended by the test's own timeout.
void read_until(int fd, std::string &so_far, std::string_view expected);

Finished finish(Child &child, const std::string &out = {});
