// The two standard streams of the dialogue, each behind a buffer of its own,
// and the line reader. Output is written only when its buffer fills or just
// before a read that may wait, so each prompt is on screen before the user is
// asked and piped input costs few system calls.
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
    Output *flush_first; // flushed before every read, so the prompt is seen
    bool ended = false;  // end of input or a read error: nothing more is read
    std::size_t next = 0;
    std::size_t end = 0;
    char buffer[1 << 16]{};
};

// What read_line does when the line does not end in the buffer.
bool read_line_refilling(Input &in, std::span<char> into, std::size_t &length);

// Takes one line, through its line break, and sets length to its length
// without the break and without one carriage return just before it. Only the
// first into.size() bytes are stored in into; the rest of a longer line is
// consumed unseen. A last line without a line break is still a line. False
// when the input has ended. The usual case, a line that ends in the buffer,
// is inline.
inline bool read_line(Input &in, std::span<char> into, std::size_t &length)
{
    const char *start = in.buffer + in.next;
    const auto *line_break = static_cast<const char *>(std::memchr(start, '\n', in.end - in.next));
    if (line_break == nullptr)
        return read_line_refilling(in, into, length);
    length = static_cast<std::size_t>(line_break - start);
    in.next += length + 1;
    if (length > 0) {
        std::copy_n(start, std::min(length, into.size()), into.data());
        length -= line_break[-1] == '\r' ? 1 : 0;
    }
    return true;
}

// What peek does when the byte is not buffered yet.
int peek_refilling(Input &in, std::size_t ahead);

// The byte `ahead` places past the next unread one, or -1 where the input
// ends before it. Never consumes anything: a reader takes a byte by moving
// in.next past it.
inline int peek(Input &in, std::size_t ahead = 0)
{
    if (in.end - in.next > ahead)
        return static_cast<unsigned char>(in.buffer[in.next + ahead]);
    return peek_refilling(in, ahead);
}

// Leaves a seekable input just past the last byte taken, for whoever reads
// it next; what was read ahead of that goes back to the file.
void give_back_unread(Input &in);

// The dialogue's two streams, the one object of them in standard_streams.cpp.
struct BufferedStreams {
    Output out;
    Input in;
};
extern BufferedStreams standard_streams;
