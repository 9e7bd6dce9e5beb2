#include "stream.h"

#include "platform.h"

#include <cstdint>
#include <cstring>

bool flush(Output &out)
{
    const std::size_t count = out.length;
    out.length = 0;
    if (!out.failed && !write_all(out.fd, out.buffer, count))
        out.failed = true;
    return !out.failed;
}

bool write_out_flushing(Output &out, std::string_view bytes)
{
    if (!flush(out))
        return false;
    if (bytes.size() > sizeof out.buffer) {
        if (!write_all(out.fd, bytes.data(), bytes.size()))
            out.failed = true;
        return !out.failed;
    }
    return write_out(out, bytes);
}

namespace {

// Reads more input after what is buffered; false once the input has ended.
// Output has failed means the run is over, so nothing more is read.
bool refill(Input &in)
{
    if (in.ended)
        return false;
    if (in.next == in.end) {
        in.next = 0;
        in.end = 0;
    }
    if (!flush(*in.flush_first)) {
        in.ended = true;
        return false;
    }
    const std::size_t got = read_some(in.fd, in.buffer + in.end, sizeof in.buffer - in.end);
    in.end += got;
    in.ended = got == 0;
    return !in.ended;
}

} // namespace

int peek_refilling(Input &in, std::size_t ahead)
{
    while (in.end - in.next <= ahead) {
        if (in.next > 0) {
            std::memmove(in.buffer, in.buffer + in.next, in.end - in.next);
            in.end -= in.next;
            in.next = 0;
        }
        if (!refill(in))
            return -1;
    }
    return static_cast<unsigned char>(in.buffer[in.next + ahead]);
}

bool read_line_refilling(Input &in, std::span<char> into, std::size_t &length)
{
    length = 0;
    char last = 0;
    for (;;) {
        if (in.next == in.end && !refill(in)) {
            if (length == 0)
                return false;
            break;
        }
        const char *start = in.buffer + in.next;
        const std::size_t available = in.end - in.next;
        const auto *line_break = static_cast<const char *>(std::memchr(start, '\n', available));
        const std::size_t taken
            = line_break ? static_cast<std::size_t>(line_break - start) : available;
        if (taken > 0) {
            if (length < into.size())
                std::memcpy(into.data() + length, start, std::min(taken, into.size() - length));
            last = start[taken - 1];
        }
        // Held at the largest count rather than wrapping, which a line past
        // 4 GiB would do where a size is 32 bits: it stays too long.
        length = taken > SIZE_MAX - length ? SIZE_MAX : length + taken;
        in.next += taken;
        if (line_break) {
            ++in.next;
            break;
        }
    }
    length -= last == '\r' ? 1 : 0;
    return true;
}

void give_back_unread(Input &in)
{
    give_back(in.fd, in.end - in.next);
    in.next = in.end;
}
