// Text at the Windows console, which reads and shows UTF-16, turned from and
// into the dialogue's UTF-8. Only the logic is here, the same on every
// system; the console's own calls, handed in, are in platform_windows.cpp.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// UTF-16 units asked of the console at a time.
constexpr std::size_t console_read_units = 4096;

// What the console has given and the dialogue has not yet taken: a line of
// the console may be longer, in UTF-8, than a read asks for. A UTF-16 unit
// takes three UTF-8 bytes at most, and so does a high surrogate held from
// the read before and left alone, as one U+FFFD.
struct ConsoleInput {
    char pending[3 * (console_read_units + 1)];
    std::size_t next = 0;
    std::size_t end = 0;
    char16_t high_surrogate = 0; // the first half of a pair whose second is still to come
    bool ended = false;          // Ctrl-Z, or the console failed
};

// Reads at most units.size() units from the console; the count read, or 0
// when it fails.
using ConsoleRead = std::size_t (*)(int fd, std::span<char16_t> units);

// Hands over at most into.size() bytes of UTF-8, reading the console first
// when nothing is left of what it gave; 0 once the input has ended. Ctrl-Z
// ends it, as in every console program: what was typed before it on its
// line is still handed over. A surrogate left alone becomes U+FFFD.
std::size_t read_console(ConsoleInput &in, int fd, std::span<char> into, ConsoleRead read);

// UTF-8 on its way to the console. A character may be split between two
// writes, so the decoder keeps its state from one to the next.
struct ConsoleOutput {
    char32_t code_point = 0;
    unsigned missing = 0;        // continuation bytes still to come
    unsigned char lowest = 0x80; // the range the next continuation byte must be in
    unsigned char highest = 0xBF;
};

// Shows every unit on the console; false when it fails.
using ConsoleWrite = bool (*)(int fd, std::span<const char16_t> units);

// Shows UTF-8 at the console as UTF-16, each line break as CR LF; false when
// the console fails. Each maximal part of a sequence that is not UTF-8 shows
// as one U+FFFD, as Unicode recommends; a sequence cut short by the end of
// the bytes is completed by the next write.
bool write_console(ConsoleOutput &out, int fd, std::string_view bytes, ConsoleWrite write);
