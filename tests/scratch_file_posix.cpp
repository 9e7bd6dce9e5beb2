#include "scratch_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

int scratch_file(std::string_view bytes)
{
    const int fd = memfd_create("scratch", 0);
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
    return open("/dev/full", O_WRONLY | O_CLOEXEC);
}

void close_file(int fd)
{
    close(fd);
}
