// The two standard streams of the dialogue, each behind a buffer of its own,
// and the readers of lines and numerals. Output is written only when its
// buffer fills or just before a read that may wait, so each prompt is on
// screen before the user is asked and piped input costs few system calls.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

struct Output {
    int fd;
    bool failed = false; // once a write fails nothing more is written
    std::size_t length = 0;
    char buffer[1 << 16]{};
};

// False once output has failed.
bool write_out(Output &out, std::string_view bytes);
bool flush(Output &out);

struct Input {
    int fd;
    Output *out;        // flushed before every read, so the prompt is seen
    bool ended = false; // end of input or a read error: nothing more is read
    std::size_t next = 0;
    std::size_t end = 0;
    char buffer[1 << 16]{};
};

// Takes one line, through its line break, and returns its length without the
// break and without one carriage return just before it. Only the first
// keep.size() bytes are stored in keep; the rest of a longer line is consumed
// unseen. A last line without a line break is still a line. No value when the
// input has ended.
std::optional<std::size_t> read_line(Input &in, std::span<char> keep);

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
