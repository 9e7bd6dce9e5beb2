#include "scratch_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Linux's memory files and /dev/full, unless LIBRO_HARNESS_FALLBACKS asks for
// what other systems use, to test that here.
#if defined(__linux__) && !defined(LIBRO_HARNESS_FALLBACKS)
#define LIBRO_MEMORY_FILES
#endif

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
#elif defined(LIBRO_MEMORY_FILES)
#include <sys/mman.h>
#else
#include <string>

namespace {

// Elsewhere there is no memory file and no /dev/full: a file made in the
// temporary folder, opened as asked and removed at once.
int unnamed_file(int flags)
{
    const char *const folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp")
                       + "/libro-scratch-XXXXXX";
    const int made = mkstemp(path.data());
    if (made < 0)
        return -1;
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    unlink(path.c_str());
    close(made);
    return fd;
}

} // namespace
#endif

int scratch_file(std::string_view bytes)
{
#if defined(LIBRO_MEMORY_FILES)
    const int fd = memfd_create("scratch", 0);
#else
    const int fd = unnamed_file(O_RDWR);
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
#if defined(LIBRO_MEMORY_FILES)
    return open("/dev/full", O_WRONLY | O_CLOEXEC);
#else
    // Opened for reading alone, it refuses every write.
    return unnamed_file(O_RDONLY);
#endif
}

void close_file(int fd)
{
    close(fd);
}
