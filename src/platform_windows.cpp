#include "platform.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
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

constexpr wchar_t ctrl_z = 0x1A;
constexpr DWORD console_read_units = 4096; // UTF-16 units asked of the console at a time

// What the console has given and the dialogue has not yet taken: a line of
// the console may be longer, in UTF-8, than a read asks for. A UTF-16 unit
// (with a held high surrogate, one more) takes three UTF-8 bytes at most.
struct ConsoleInput {
    char pending[3 * (console_read_units + 1)];
    std::size_t next = 0;
    std::size_t end = 0;
    wchar_t high_surrogate = 0; // the first half of a pair whose second is still to come
    bool ended = false;         // Ctrl-Z, or the console failed
};

ConsoleInput console_in;

// UTF-8 decoded for the console. A character may be split between two
// writes, so the decoder keeps its state from one to the next. Each
// maximal part of a sequence that is not UTF-8 shows as one U+FFFD, as
// Unicode recommends; the bytes themselves are changed nowhere else.
struct ConsoleOutput {
    char32_t code_point = 0;
    unsigned missing = 0; // continuation bytes still to come
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    std::size_t length = 0;
    wchar_t wide[8192];
};

ConsoleOutput console_out;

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

namespace {

// Reads from the console until there is some UTF-8 to hand over, or the
// input ends. Ctrl-Z ends it, as in every console program: what was typed
// before it on its line is still handed over.
void fill_from_console(int fd)
{
    wchar_t wide[console_read_units + 1];
    while (console_in.next == console_in.end && !console_in.ended) {
        std::size_t count = 0;
        if (console_in.high_surrogate != 0)
            wide[count++] = console_in.high_surrogate;
        console_in.high_surrogate = 0;
        DWORD got = 0;
        if (!ReadConsoleW(handle_of(fd), wide + count, console_read_units, &got, nullptr)
            || got == 0) {
            console_in.ended = true;
        } else {
            const wchar_t *typed = wide + count;
            const wchar_t *end_mark = std::find(typed, typed + got, ctrl_z);
            console_in.ended = end_mark != typed + got;
            count = static_cast<std::size_t>(end_mark - wide);
            if (!console_in.ended && count > 0 && IS_HIGH_SURROGATE(wide[count - 1]))
                console_in.high_surrogate = wide[--count];
        }
        console_in.next = 0;
        console_in.end = 0;
        if (count > 0) {
            // A surrogate left alone becomes U+FFFD.
            const int made
                = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(count), console_in.pending,
                                      sizeof console_in.pending, nullptr, nullptr);
            console_in.end = made > 0 ? static_cast<std::size_t>(made) : 0;
        }
    }
}

std::size_t read_console(int fd, char *into, std::size_t room)
{
    fill_from_console(fd);
    const std::size_t count = std::min(room, console_in.end - console_in.next);
    std::memcpy(into, console_in.pending + console_in.next, count);
    console_in.next += count;
    return count;
}

} // namespace

std::size_t read_some(int fd, char *into, std::size_t room)
{
    if (fd == console_input_fd)
        return read_console(fd, into, room);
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

constexpr char32_t replacement = 0xFFFD;

bool flush_console(int fd)
{
    const HANDLE console = handle_of(fd);
    const wchar_t *from = console_out.wide;
    while (console_out.length > 0) {
        const auto length = static_cast<DWORD>(console_out.length);
        DWORD written = 0;
        if (!WriteConsoleW(console, from, length, &written, nullptr) || written == 0)
            return false;
        from += written;
        console_out.length -= written;
    }
    return true;
}

bool put_wide(int fd, char32_t code_point)
{
    if (console_out.length + 2 > std::size(console_out.wide) && !flush_console(fd))
        return false;
    if (code_point < 0x10000) {
        console_out.wide[console_out.length++] = static_cast<wchar_t>(code_point);
    } else {
        // A surrogate pair.
        const char32_t beyond = code_point - 0x10000;
        console_out.wide[console_out.length++] = static_cast<wchar_t>(0xD800 + (beyond >> 10));
        console_out.wide[console_out.length++] = static_cast<wchar_t>(0xDC00 + (beyond & 0x3FF));
    }
    return true;
}

// Starts a character with its first byte.
bool start_character(int fd, unsigned char byte)
{
    ConsoleOutput &out = console_out;
    out.lowest = 0x80;
    out.highest = 0xBF;
    if (byte < 0x80)
        return put_wide(fd, byte);
    if (byte >= 0xC2 && byte <= 0xDF) {
        out.missing = 1;
        out.code_point = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        out.missing = 2;
        out.code_point = byte & 0x0Fu;
        // Neither an overlong form nor a surrogate.
        out.lowest = byte == 0xE0 ? 0xA0 : 0x80;
        out.highest = byte == 0xED ? 0x9F : 0xBF;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        out.missing = 3;
        out.code_point = byte & 0x07u;
        // Neither an overlong form nor beyond U+10FFFF.
        out.lowest = byte == 0xF0 ? 0x90 : 0x80;
        out.highest = byte == 0xF4 ? 0x8F : 0xBF;
    } else {
        return put_wide(fd, replacement);
    }
    return true;
}

bool decode_for_console(int fd, unsigned char byte)
{
    ConsoleOutput &out = console_out;
    if (out.missing == 0)
        return start_character(fd, byte);
    if (byte < out.lowest || byte > out.highest) {
        out.missing = 0;
        return put_wide(fd, replacement) && start_character(fd, byte);
    }
    out.code_point = (out.code_point << 6) | (byte & 0x3Fu);
    out.lowest = 0x80;
    out.highest = 0xBF;
    return --out.missing > 0 || put_wide(fd, out.code_point);
}

bool write_console(int fd, const char *bytes, std::size_t count)
{
    for (const char next : std::string_view(bytes, count)) {
        if (next == '\n' && !decode_for_console(fd, '\r'))
            return false;
        if (!decode_for_console(fd, static_cast<unsigned char>(next)))
            return false;
    }
    return flush_console(fd);
}

} // namespace

// Every line break goes out as CR LF, the platform's text convention; the
// bytes between are written as they are, through a buffer so that a line
// break costs no write of its own.
bool write_all(int fd, const char *bytes, std::size_t count)
{
    if (fd == console_output_fd)
        return write_console(fd, bytes, count);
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
