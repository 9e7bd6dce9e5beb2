#include "scratch_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#if defined(__wasi__)
#include <string>

namespace {

// WASI has no memory files and no /dev: the runner gives every run a folder
// of its own at /tmp, where a file is made, opened and removed at once.
int unnamed_file(int flags)
{
    static int made = 0;
    const std::string path = "/tmp/scratch-" + std::to_string(made++);
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | flags, 0600);
    unlink(path.c_str());
    return fd;
}

} // namespace
#else
#include <sys/mman.h>
#endif

int scratch_file(std::string_view bytes)
{
#if defined(__wasi__)
    const int fd = unnamed_file(O_RDWR);
#else
    const int fd = memfd_create("scratch", 0);
#endif
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string contents(int fd)
{
    std::string bytes(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
    if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    return bytes;
}

std::string rest_of(int fd)
{
    std::string rest;
    char chunk[4096];
    for (ssize_t got = 0; (got = read(fd, chunk, sizeof chunk)) > 0;)
        rest.append(chunk, static_cast<std::size_t>(got));
    return rest;
}

int unwritable_file()
{
#if defined(__wasi__)
    // Opened for reading alone, it refuses every write.
    return unnamed_file(O_RDONLY);
#else
    return open("/dev/full", O_WRONLY | O_CLOEXEC);
#endif
}

void close_file(int fd)
{
    close(fd);
}
