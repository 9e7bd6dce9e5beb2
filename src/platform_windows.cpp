#include "platform.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string_view>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void prepare_streams(int input_fd, int output_fd)
{
    // The C runtime's text mode would end a file at a 0x1A byte and take
    // CR CR LF for CR LF. At the console it stays on, so that Ctrl-Z then
    // Enter ends the input there, as it does in every console program.
    if (!_isatty(input_fd))
        _setmode(input_fd, _O_BINARY);
    // Line breaks are made CR LF by write_all alone.
    _setmode(output_fd, _O_BINARY);
}

std::size_t read_some(int fd, char *into, std::size_t room)
{
    const int got = _read(fd, into, static_cast<unsigned>(std::min<std::size_t>(room, INT_MAX)));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

namespace {

bool write_bytes(int fd, const char *bytes, std::size_t count)
{
    while (count > 0) {
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX));
        const int written = _write(fd, bytes, chunk);
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

// Every line break goes out as CR LF, the platform's text convention; the
// bytes between are written as they are, through a buffer so that a line
// break costs no write of its own.
bool write_all(int fd, const char *bytes, std::size_t count)
{
    char translated[1 << 14];
    std::size_t length = 0;
    for (const char next : std::string_view(bytes, count)) {
        if (length + 2 > sizeof translated) {
            if (!write_bytes(fd, translated, length))
                return false;
            length = 0;
        }
        if (next == '\n')
            translated[length++] = '\r';
        translated[length++] = next;
    }
    return write_bytes(fd, translated, length);
}

void give_back(int fd, std::size_t unread)
{
    // Only a file on disk can be moved back; a pipe or the console cannot.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (unread > 0 && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK)
        _lseeki64(fd, -static_cast<long long>(unread), SEEK_CUR);
}
