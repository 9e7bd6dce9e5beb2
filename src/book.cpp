#include "book.h"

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
    return price > 0.0F && static_cast<double>(price) <= 999.99;
}

bool pages_accepted(int pages)
{
    return pages >= 1 && pages <= 9999;
}

namespace {

template <typename Value> void append_line(std::string &out, const char *format, Value value)
{
    // The longest line is a 100-byte title behind its label.
    char line[160];
    const int length = std::snprintf(line, sizeof line, format, value);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof line)
        out.append(line, static_cast<std::size_t>(length));
}

} // namespace

std::string echo(const Book &book)
{
    std::string out;
    append_line(out, field::isbn.echo, book.isbn);
    append_line(out, field::title.echo, book.title);
    append_line(out, field::author.echo, book.author);
    append_line(out, field::publisher.echo, book.publisher);
    append_line(out, field::price.echo, static_cast<double>(book.price));
    append_line(out, field::pages.echo, book.pages);
    return out;
}
