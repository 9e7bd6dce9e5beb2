// The two standard streams of the dialogue, each behind a buffer of its own,
// and the readers of lines and numerals. Output is written only when its
// buffer fills or just before a read that may wait, so each prompt is on
// screen before the user is asked and piped input costs few system calls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

struct Output {
    int fd;
    bool failed = false; // once a write fails nothing more is written
    std::size_t length = 0;
    char buffer[1 << 16]{};
};

bool flush(Output &out);

// What write_out does when the bytes do not fit in the buffer.
bool write_out_flushing(Output &out, std::string_view bytes);

// False once output has failed. The usual case, bytes that fit in the
// buffer, is inline: a prompt costs a copy, not a call.
inline bool write_out(Output &out, std::string_view bytes)
{
    if (out.failed || bytes.size() > sizeof out.buffer - out.length)
        return write_out_flushing(out, bytes);
    std::memcpy(out.buffer + out.length, bytes.data(), bytes.size());
    out.length += bytes.size();
    return true;
}

struct Input {
    int fd;
    Output *out;        // flushed before every read, so the prompt is seen
    bool ended = false; // end of input or a read error: nothing more is read
    std::size_t next = 0;
    std::size_t end = 0;
    char buffer[1 << 16]{};
};

// What read_line does when the line does not end in the buffer.
bool read_line_refilling(Input &in, std::span<char> keep, std::size_t &length);

// Takes one line, through its line break, and sets length to its length
// without the break and without one carriage return just before it. Only the
// first keep.size() bytes are stored in keep; the rest of a longer line is
// consumed unseen. A last line without a line break is still a line. False
// when the input has ended. The usual case, a line that ends in the buffer,
// is inline.
inline bool read_line(Input &in, std::span<char> keep, std::size_t &length)
{
    const char *start = in.buffer + in.next;
    const auto *line_break = static_cast<const char *>(std::memchr(start, '\n', in.end - in.next));
    if (line_break == nullptr)
        return read_line_refilling(in, keep, length);
    length = static_cast<std::size_t>(line_break - start);
    in.next += length + 1;
    if (length > 0) {
        std::copy_n(start, std::min(length, keep.size()), keep.data());
        length -= line_break[-1] == '\r' ? 1 : 0;
    }
    return true;
}

// What a number reading found after skipping white space.
enum class Scan {
    value,   // a numeral, now in the field
    nothing, // no numeral that the field can hold; the field is untouched
    end,     // the input ended first
};

// A decimal numeral: sign, digits with a point or comma as the separator, an
// exponent. Its value is the float nearest to what was typed, infinite past
// the float range. Input that starts no numeral is dropped through the end of
// its line.
Scan read_price(Input &in, float &price);

// A sign and decimal digits. A value past the 32-bit range leaves the field
// untouched. Input that starts no numeral is dropped through the end of its
// line.
Scan read_pages(Input &in, int &pages);
