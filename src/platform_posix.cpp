#include "platform.h"

#include <cerrno>
#include <poll.h>
#include <sys/select.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Waits for what poll was asked, `waited.events` POLLIN or POLLOUT, with
// select, which waits on a terminal everywhere.
bool select_until_ready(const pollfd &waited)
{
    const int fd = waited.fd;
    if (fd >= FD_SETSIZE)
        return false;
    fd_set ready;
    for (;;) {
        FD_ZERO(&ready);
        // musl's FD_SET divides the descriptor by an unsigned size: the
        // conversion it warns of is the macro's, and fd is below FD_SETSIZE.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
        FD_SET(fd, &ready);
#pragma GCC diagnostic pop
        fd_set *const reads = waited.events == POLLIN ? &ready : nullptr;
        fd_set *const writes = waited.events == POLLIN ? nullptr : &ready;
        if (select(fd + 1, reads, writes, nullptr, nullptr) >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// A descriptor that whoever started the program left non-blocking answers
// EAGAIN instead of waiting; poll then waits for it, at no cost in CPU.
// macOS's poll does not support devices: for a terminal it answers POLLNVAL
// at once, of a descriptor that has just answered the read or write, and
// retrying would spin until the user types.
bool wait_if_not_ready(int fd, short event)
{
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return false;
    pollfd ready{.fd = fd, .events = event, .revents = 0};
#if defined(LIBRO_WAIT_IN_SELECT)
    // A build of the tests' alone, in which every wait takes macOS's way at
    // a terminal, so that it runs here too.
    ready.revents = POLLNVAL;
#else
    while (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR)
            return false;
    }
#endif
    if ((ready.revents & POLLNVAL) != 0)
        return select_until_ready(ready);
    return true;
}

} // namespace

// A descriptor carries bytes as they are, and a line break is LF alone.
void prepare_streams(int /*input_fd*/, int /*output_fd*/) {}

std::size_t read_some(int fd, char *into, std::size_t room)
{
    for (;;) {
        const ssize_t got = read(fd, into, room);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR && !wait_if_not_ready(fd, POLLIN))
            return 0;
    }
}

bool write_all(int fd, const char *bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written > 0) {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        } else if (written == 0 || (errno != EINTR && !wait_if_not_ready(fd, POLLOUT))) {
            return false;
        }
    }
    return true;
}

// Offsets of 64 bits on every system, so that a file past 2 GiB is given
// back too (the build asks for them where off_t is 32 bits by default).
static_assert(sizeof(off_t) >= 8, "64-bit file offsets");

void give_back(int fd, std::size_t unread)
{
    // A pipe or a terminal refuses, and then nothing was there to give back.
    if (unread > 0)
        lseek(fd, -static_cast<off_t>(unread), SEEK_CUR);
}

// A terminal outlives the programs run in it.
void hold_own_console(int /*input_fd*/, int /*output_fd*/) {}
