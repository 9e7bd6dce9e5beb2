#include "book.h"

#include <algorithm>
#include <cstdio>

bool text_accepted(const TextField &field, std::string_view entry)
{
    return !entry.empty() && entry.size() <= field.limit
           && entry.find('\0') == std::string_view::npos;
}

// The held single-precision value is judged against the double 999.99, so
// 999.99 typed is kept (its float lies just below) and 999.991 is not.
// Not-a-number fails the first test.
bool price_accepted(float price)
{
    return price > field::price_above && static_cast<double>(price) <= field::price_most;
}

bool pages_accepted(int pages)
{
    return pages >= field::pages_least && pages <= field::pages_most;
}

namespace {

// Appends one line at `length`; snprintf never writes past the room left.
template <typename Value>
void append_line(std::span<char, echo_room> text, std::size_t &length, const char *format,
                 Value value)
{
    const int written = std::snprintf(text.data() + length, text.size() - length, format, value);
    if (written > 0)
        length = std::min(text.size() - 1, length + static_cast<std::size_t>(written));
}

} // namespace

std::size_t echo(const Book &book, std::span<char, echo_room> text)
{
    std::size_t length = 0;
    append_line(text, length, field::isbn.echo, book.isbn);
    append_line(text, length, field::title.echo, book.title);
    append_line(text, length, field::author.echo, book.author);
    append_line(text, length, field::publisher.echo, book.publisher);
    append_line(text, length, field::price.echo, static_cast<double>(book.price));
    append_line(text, length, field::pages.echo, book.pages);
    return length;
}
