#include "platform.h"

#include "console_text.h"
#include "platform_windows.h"

#include <algorithm>
#include <climits>
#include <cstdio> // SEEK_CUR, for _lseeki64
#include <fcntl.h>
#include <io.h>
#include <iterator>
#include <span>
#include <string_view>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The console hands ReadFile and takes from WriteFile text in its code page,
// which holds few of Unicode's characters: at the console the dialogue's
// UTF-8 goes through the console's own UTF-16 calls instead. Files and pipes
// carry bytes, untouched.
int console_input_fd = -1;
int console_output_fd = -1;

HANDLE handle_of(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool is_console(int fd)
{
    DWORD mode = 0;
    return GetConsoleMode(handle_of(fd), &mode) != 0;
}

ConsoleInput console_in;
ConsoleOutput console_out;

// The console's own calls, which take UTF-16 units in any buffer.
std::size_t read_units(int fd, std::span<char16_t> units)
{
    DWORD got = 0;
    const bool read = ReadConsoleW(handle_of(fd), units.data(), static_cast<DWORD>(units.size()),
                                   &got, nullptr);
    return read ? got : 0;
}

bool write_units(int fd, std::span<const char16_t> units)
{
    const HANDLE console = handle_of(fd);
    while (!units.empty()) {
        DWORD written = 0;
        if (!WriteConsoleW(console, units.data(), static_cast<DWORD>(units.size()), &written,
                           nullptr)
            || written == 0)
            return false;
        units = units.subspan(written);
    }
    return true;
}

} // namespace

void prepare_streams(int input_fd, int output_fd)
{
    // The C runtime's text mode would end a file at a 0x1A byte and take
    // CR CR LF for CR LF; line breaks are made CR LF by write_all alone.
    _setmode(input_fd, _O_BINARY);
    _setmode(output_fd, _O_BINARY);
    console_input_fd = is_console(input_fd) ? input_fd : -1;
    console_output_fd = is_console(output_fd) ? output_fd : -1;
    console_in = {};
    console_out = {};
}

std::size_t read_some(int fd, char *into, std::size_t room)
{
    if (fd == console_input_fd)
        return read_console(console_in, fd, std::span(into, room), read_units);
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
    if (fd == console_output_fd)
        return write_console(console_out, fd, std::string_view(bytes, count), write_units);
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
    const HANDLE handle = handle_of(fd);
    if (unread > 0 && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK)
        _lseeki64(fd, -static_cast<long long>(unread), SEEK_CUR);
}

bool waits_before_exit(unsigned long console_processes, bool input_at_console,
                       bool output_at_console)
{
    return console_processes == 1 && input_at_console && output_at_console;
}

void hold_own_console(int input_fd, int output_fd)
{
    // The count includes this process; 0 means it has no console.
    DWORD attached[2];
    const DWORD console_processes = GetConsoleProcessList(attached, 2);
    if (!waits_before_exit(console_processes, is_console(input_fd), is_console(output_fd)))
        return;
    // Keys typed before the question are not its answer.
    const HANDLE input = handle_of(input_fd);
    FlushConsoleInputBuffer(input);
    constexpr std::string_view close_line = "Premi Invio per chiudere / Press Enter to close";
    if (!write_all(output_fd, close_line.data(), close_line.size()))
        return;
    // Enter ends the wait, and so does a console that can no longer be read.
    char16_t typed[64];
    DWORD got = 0;
    while (ReadConsoleW(input, typed, std::size(typed), &got, nullptr) && got > 0) {
        if (std::u16string_view(typed, got).find_first_of(u"\r\n") != std::u16string_view::npos)
            return;
    }
}
