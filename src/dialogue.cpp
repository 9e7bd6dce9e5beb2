#include "dialogue.h"

#include "book.h"
#include "numerals.h"
#include "platform.h"
#include "stream.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view reading_banner
    = "************* Lettura dati del record ***************\n";
constexpr std::string_view writing_banner
    = "************* Scrittura dati del record ***************\n";

// Asks until a line fits the field; slot has room for the field's limit and
// the terminator. Only an accepted line is stored.
bool fill_text(BufferedStreams &streams, const TextField &field, char *slot)
{
    // One byte more than the field holds, so a longer line is still too long.
    constexpr std::size_t longest = std::max(
        {field::isbn.limit, field::title.limit, field::author.limit, field::publisher.limit});
    char entry[longest + 1];
    const std::span<char> into(entry, field.limit + 1);
    for (;;) {
        if (!write_out(streams.out, field.prompt))
            return false;
        std::size_t length = 0;
        if (!read_line(streams.in, into, length))
            return false;
        const std::string_view line(entry, std::min(length, into.size()));
        if (text_accepted(field, line)) {
            std::memcpy(slot, line.data(), line.size());
            slot[line.size()] = '\0';
            return true;
        }
    }
}

template <typename Number>
bool fill_number(BufferedStreams &streams, const NumberField &field, Number &slot,
                 Scan (*read)(Input &, Number &), bool (*accepted)(Number))
{
    for (;;) {
        if (!write_out(streams.out, field.prompt))
            return false;
        const Scan scan = read(streams.in, slot);
        if (scan == Scan::end)
            return false;
        if (scan == Scan::value && accepted(slot))
            return true;
    }
}

// Fills the record in table order; false as soon as the input ends or the
// output fails.
bool fill_book(BufferedStreams &streams, Book &book)
{
    // clang-format off
    return fill_text(streams, field::isbn, book.isbn)
        && fill_text(streams, field::title, book.title)
        && fill_text(streams, field::author, book.author)
        && fill_text(streams, field::publisher, book.publisher)
        && fill_number(streams, field::price, book.price, read_price, price_accepted)
        && fill_number(streams, field::pages, book.pages, read_pages, pages_accepted);
    // clang-format on
}

} // namespace

int run_dialogue(int input_fd, int output_fd)
{
    prepare_streams(input_fd, output_fd);
    // Each run starts with both buffers empty; the bytes an earlier run left
    // in them are never read.
    standard_streams.out.fd = output_fd;
    standard_streams.out.failed = false;
    standard_streams.out.length = 0;
    standard_streams.in.fd = input_fd;
    standard_streams.in.flush_first = &standard_streams.out;
    standard_streams.in.ended = false;
    standard_streams.in.next = 0;
    standard_streams.in.end = 0;
    Book book{};
    const bool filled
        = write_out(standard_streams.out, reading_banner) && fill_book(standard_streams, book);
    // Whatever follows the record in a file is left for whoever reads it next.
    give_back_unread(standard_streams.in);
    if (!filled) {
        // The shell's next prompt starts on a fresh line.
        write_out(standard_streams.out, "\n");
        flush(standard_streams.out);
        return 1;
    }
    char record[echo_room];
    const std::string_view echoed(record, echo(book, record));
    const bool printed = write_out(standard_streams.out, writing_banner)
                         && write_out(standard_streams.out, echoed) && flush(standard_streams.out);
    return printed ? 0 : 1;
}
