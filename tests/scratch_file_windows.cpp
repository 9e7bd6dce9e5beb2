#include "scratch_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

int scratch_file(std::string_view bytes)
{
    // A name from _tempnam is free when given, not when opened: another test
    // process may take it in between, so a name found taken is given up for
    // the next. Deleted by the system when its last descriptor closes.
    int fd = -1;
    while (fd < 0) {
        char *const path = _tempnam(nullptr, "libro");
        if (path == nullptr)
            std::abort();
        fd = _open(path, _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                   _S_IREAD | _S_IWRITE);
        const int error = errno;
        std::free(path);
        if (fd < 0 && error != EEXIST)
            std::abort();
    }
    const auto size = static_cast<unsigned>(bytes.size());
    if (_write(fd, bytes.data(), size) != static_cast<int>(size))
        std::abort();
    _lseeki64(fd, 0, SEEK_SET);
    return fd;
}

std::string contents(int fd)
{
    const long long offset = _telli64(fd);
    std::string bytes(static_cast<std::size_t>(_lseeki64(fd, 0, SEEK_END)), '\0');
    _lseeki64(fd, 0, SEEK_SET);
    const auto size = static_cast<unsigned>(bytes.size());
    if (_read(fd, bytes.data(), size) != static_cast<int>(size))
        std::abort();
    _lseeki64(fd, offset, SEEK_SET);
    return bytes;
}

std::string rest_of(int fd)
{
    std::string rest;
    char chunk[4096];
    for (int got = 0; (got = _read(fd, chunk, sizeof chunk)) > 0;)
        rest.append(chunk, static_cast<std::size_t>(got));
    return rest;
}

int unwritable_file()
{
    return _open("NUL", _O_RDONLY | _O_BINARY);
}

void close_file(int fd)
{
    _close(fd);
}
