#include "console_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t ctrl_z = 0x1A;
constexpr char32_t replacement = 0xFFFD;

bool is_high_surrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Adds a code point's UTF-8 to what is pending.
void put_utf8(ConsoleInput &in, char32_t code_point)
{
    char *to = in.pending + in.end;
    if (code_point < 0x80) {
        *to++ = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        *to++ = static_cast<char>(0xC0 | (code_point >> 6));
        *to++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        *to++ = static_cast<char>(0xE0 | (code_point >> 12));
        *to++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        *to++ = static_cast<char>(0xF0 | (code_point >> 18));
        *to++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        *to++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (code_point & 0x3F));
    }
    in.end = static_cast<std::size_t>(to - in.pending);
}

// Turns what one read of the console gave into UTF-8, in place of what was
// pending, all of it handed over by now. A pair split between two reads is
// put together; no units at all end the input, as Ctrl-Z does.
void take_console_read(ConsoleInput &in, std::span<const char16_t> units)
{
    in.next = 0;
    in.end = 0;
    in.ended = units.empty();
    for (const char16_t unit : units) {
        if (unit == ctrl_z) {
            in.ended = true;
            break;
        }
        if (in.high_surrogate != 0) {
            const char32_t high = in.high_surrogate;
            in.high_surrogate = 0;
            if (is_low_surrogate(unit)) {
                put_utf8(in, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00U));
                continue;
            }
            put_utf8(in, replacement);
        }
        if (is_high_surrogate(unit))
            in.high_surrogate = unit;
        else
            put_utf8(in, is_low_surrogate(unit) ? replacement : unit);
    }
    if (in.ended && in.high_surrogate != 0) {
        put_utf8(in, replacement);
        in.high_surrogate = 0;
    }
}

} // namespace

std::size_t read_console(ConsoleInput &in, int fd, std::span<char> into, ConsoleRead read)
{
    while (in.next == in.end && !in.ended) {
        char16_t units[console_read_units];
        const std::span<char16_t> room(units);
        take_console_read(in, room.first(read(fd, room)));
    }
    const std::size_t count = std::min(into.size(), in.end - in.next);
    std::memcpy(into.data(), in.pending + in.next, count);
    in.next += count;
    return count;
}

namespace {

// UTF-16 units made for the console and not yet shown.
struct Units {
    char16_t made[4096];
    std::size_t length = 0;
};

// A byte makes three units at most: a line break just after a sequence cut
// short makes U+FFFD, CR and LF.
constexpr std::size_t units_per_byte = 3;

void put_utf16(Units &units, char32_t code_point)
{
    if (code_point < 0x10000) {
        units.made[units.length++] = static_cast<char16_t>(code_point);
    } else {
        // A surrogate pair.
        const char32_t beyond = code_point - 0x10000;
        units.made[units.length++] = static_cast<char16_t>(0xD800 + (beyond >> 10));
        units.made[units.length++] = static_cast<char16_t>(0xDC00 + (beyond & 0x3FF));
    }
}

// Starts a character with its first byte.
void start_character(ConsoleOutput &out, Units &units, unsigned char byte)
{
    out.lowest = 0x80;
    out.highest = 0xBF;
    if (byte < 0x80) {
        put_utf16(units, byte);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        out.missing = 1;
        out.code_point = byte & 0x1FU;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        out.missing = 2;
        out.code_point = byte & 0x0FU;
        // Neither an overlong form nor a surrogate.
        out.lowest = byte == 0xE0 ? 0xA0 : 0x80;
        out.highest = byte == 0xED ? 0x9F : 0xBF;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        out.missing = 3;
        out.code_point = byte & 0x07U;
        // Neither an overlong form nor beyond U+10FFFF.
        out.lowest = byte == 0xF0 ? 0x90 : 0x80;
        out.highest = byte == 0xF4 ? 0x8F : 0xBF;
    } else {
        put_utf16(units, replacement);
    }
}

void decode(ConsoleOutput &out, Units &units, unsigned char byte)
{
    if (out.missing == 0) {
        start_character(out, units, byte);
        return;
    }
    if (byte < out.lowest || byte > out.highest) {
        out.missing = 0;
        put_utf16(units, replacement);
        start_character(out, units, byte);
        return;
    }
    out.code_point = (out.code_point << 6) | (byte & 0x3FU);
    out.lowest = 0x80;
    out.highest = 0xBF;
    if (--out.missing == 0)
        put_utf16(units, out.code_point);
}

} // namespace

bool write_console(ConsoleOutput &out, int fd, std::string_view bytes, ConsoleWrite write)
{
    Units units;
    for (const char next : bytes) {
        if (units.length + units_per_byte > std::size(units.made)) {
            if (!write(fd, std::span(units.made, units.length)))
                return false;
            units.length = 0;
        }
        if (next == '\n')
            decode(out, units, '\r');
        decode(out, units, static_cast<unsigned char>(next));
    }
    return units.length == 0 || write(fd, std::span(units.made, units.length));
}
