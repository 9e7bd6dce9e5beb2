#include "run_libro.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Both ends close-on-exec, so that a child holds no other child's pipe open.
// macOS has no pipe2; there each end is marked after the pipe is made, which
// no other thread's fork can come between, as these tests start processes
// from one thread. LIBRO_HARNESS_FALLBACKS chooses that way here too, to
// test it.
void pipe_or_die(int fds[2])
{
#if defined(__APPLE__) || defined(LIBRO_HARNESS_FALLBACKS)
    if (pipe(fds) != 0 || fcntl(fds[0], F_SETFD, FD_CLOEXEC) != 0
        || fcntl(fds[1], F_SETFD, FD_CLOEXEC) != 0)
        std::abort();
#else
    if (pipe2(fds, O_CLOEXEC) != 0)
        std::abort();
#endif
}

void append_available(int fd, std::string &to, bool &open)
{
    char chunk[65536];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got > 0)
        to.append(chunk, static_cast<std::size_t>(got));
    else if (got == 0 || errno != EINTR)
        open = false;
}

double seconds(const timeval &time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

void wait_for(int pid, Finished &done)
{
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    done.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    done.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void set_nonblocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Writes `input` (all at once or a byte at a time) while draining both
// output pipes, so that neither side can block the other.
Finished converse(Child &child, std::string_view input, bool bytewise,
                  std::size_t read_limit = SIZE_MAX)
{
    Finished done{};
    std::size_t sent = 0;
    bool out_open = true;
    bool err_open = true;
    if (input.empty() && child.in >= 0) {
        close(child.in);
        child.in = -1;
    }
    while (out_open || err_open) {
        pollfd fds[3] = {{child.out, static_cast<short>(out_open ? POLLIN : 0), 0},
                         {child.err, static_cast<short>(err_open ? POLLIN : 0), 0},
                         {child.in, POLLOUT, 0}};
        if (bytewise && child.in >= 0) {
            int unread = 0;
            ioctl(child.in, FIONREAD, &unread);
            if (unread > 0)
                fds[2].events = 0;
        }
        const nfds_t count = child.in >= 0 ? 3 : 2;
        if (poll(fds, count, bytewise && child.in >= 0 ? 1 : -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents != 0)
            append_available(child.out, done.out, out_open);
        if (out_open && done.out.size() >= read_limit) {
            close(child.out);
            child.out = -1;
            out_open = false;
        }
        if (fds[1].revents != 0)
            append_available(child.err, done.err, err_open);
        if (child.in >= 0 && (fds[2].revents & (POLLOUT | POLLERR)) != 0) {
            const std::size_t size = bytewise ? 1 : input.size() - sent;
            const ssize_t written = write(child.in, input.data() + sent, size);
            if (written > 0)
                sent += static_cast<std::size_t>(written);
            if (written < 0 && errno != EINTR && errno != EAGAIN)
                sent = input.size(); // the program stopped reading
            if (sent == input.size()) {
                close(child.in);
                child.in = -1;
            }
        }
    }
    if (child.in >= 0)
        close(child.in);
    if (child.out >= 0)
        close(child.out);
    close(child.err);
    wait_for(child.pid, done);
    return done;
}

Child start_process(const std::vector<std::string> &argv, const Streams &streams)
{
    int in[2];
    int out[2];
    int err[2];
    pipe_or_die(in);
    pipe_or_die(out);
    pipe_or_die(err);
    const int pid = fork();
    if (pid == 0) {
        // As a shell starts it, whatever this test process does with SIGPIPE.
        signal(SIGPIPE, SIG_DFL);
        dup2(streams.in >= 0 ? streams.in : in[0], STDIN_FILENO);
        dup2(streams.out >= 0 ? streams.out : out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (streams.nonblocking_in)
            set_nonblocking(STDIN_FILENO);
        if (streams.nonblocking_out)
            set_nonblocking(STDOUT_FILENO);
        std::vector<char *> pointers;
        std::transform(argv.begin(), argv.end(), std::back_inserter(pointers),
                       [](const std::string &arg) { return const_cast<char *>(arg.c_str()); });
        pointers.push_back(nullptr);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    // A program that stops reading makes a write to it fail, not end the test.
    signal(SIGPIPE, SIG_IGN);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    set_nonblocking(in[1]);
    if (streams.in >= 0) {
        close(in[1]);
        in[1] = -1;
    }
    return Child{pid, in[1], out[0], err[0]};
}

} // namespace

#if defined(LIBRO_WITHOUT_SIGNALS)
// WASI has no signals: there a reader gone is a write that fails.
const int reader_gone_status = 1;
#else
const int reader_gone_status = 128 + SIGPIPE;
#endif

std::string as_written(std::string_view text)
{
    return std::string(text);
}

const char *libro_program()
{
    const char *chosen = std::getenv("LIBRO_PROGRAM");
    return chosen != nullptr ? chosen : LIBRO_PATH;
}

Child start_libro(const std::vector<std::string> &args, const Streams &streams)
{
    std::vector<std::string> argv{libro_program()};
    argv.insert(argv.end(), args.begin(), args.end());
    return start_process(argv, streams);
}

void read_until(int fd, std::string &so_far, std::string_view expected)
{
    bool open = true;
    while (open && so_far.size() < expected.size() && expected.starts_with(so_far)) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, -1) > 0)
            append_available(fd, so_far, open);
    }
}

Finished finish(Child &child, const std::string &out)
{
    Finished done = converse(child, {}, false);
    done.out = out + done.out;
    return done;
}

Finished run_libro(std::string_view input, const std::vector<std::string> &args)
{
    Child child = start_libro(args);
    return converse(child, input, false);
}

Finished run_libro_until_read(std::string_view input, std::size_t bytes)
{
    Child child = start_libro();
    return converse(child, input, false, bytes);
}

Finished run_libro_bytewise(std::string_view input)
{
    Child child = start_libro();
    return converse(child, input, true);
}

Finished run_libro_to(const char *path, std::string_view input)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    Child child = start_libro({}, Streams{.out = fd});
    close(fd);
    return converse(child, input, false);
}

Finished run_shell(const std::string &script)
{
    // macOS has no timeout(1): there a script's run is bounded by the test's
    // own time limit alone. bash is where PATH finds it, as FreeBSD's is
    // not in /bin.
    const std::string bounded
        = "command -v timeout > /dev/null || timeout() { shift; \"$@\"; }\n" + script;
    Child child = start_process({"/usr/bin/env", "bash", "-c", bounded, libro_program()}, {});
    return converse(child, {}, false);
}

Finished run_libro_reading(int fd)
{
    Child child = start_libro({}, Streams{.in = fd});
    return finish(child);
}
