// The record of one book: its field table, the rules an entry must pass to be
// kept, and the lines that print the record back.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// A field that holds text: at most `limit` bytes, kept with a terminating zero.
struct TextField {
    std::string_view prompt;
    std::size_t limit;
    const char *echo;
};

// A field that holds a number read from a numeral.
struct NumberField {
    std::string_view prompt;
    const char *echo;
};

// The field table, in the order the fields are asked and printed.
namespace field {
inline constexpr TextField isbn{"Inserisci Isbn: ", 10, "Isbn: %s\n"};
inline constexpr TextField title{"Inserisci Titolo: ", 100, "Titolo: %s\n"};
inline constexpr TextField author{"Inserisci Autore: ", 50, "Autore: %s\n"};
inline constexpr TextField publisher{"Inserisci Casa Editrice: ", 50, "Casa Editrice: %s\n"};
inline constexpr NumberField price{"Inserisci Prezzo: ", "Prezzo: %.2f\n"};
inline constexpr NumberField pages{"Inserisci pagine: ", "Pagine: %d\n\n"};
// The numbers kept: a price above nothing and at most 999.99, whole pages
// from 1 to 9999.
inline constexpr float price_above = 0.0F;
inline constexpr double price_most = 999.99;
inline constexpr int pages_least = 1;
inline constexpr int pages_most = 9999;
} // namespace field

struct Book {
    char isbn[field::isbn.limit + 1];
    char title[field::title.limit + 1];
    char author[field::author.limit + 1];
    char publisher[field::publisher.limit + 1];
    float price;
    int pages;
};

// An entry is kept when it is not empty, fits the field and holds no zero
// byte (which would cut it short in a zero-terminated field).
bool text_accepted(const TextField &field, std::string_view entry);

bool price_accepted(float price);

bool pages_accepted(int pages);

// Room enough for the echo of any record: the texts at their limits and the
// longest numbers a float and an int print as.
inline constexpr std::size_t echo_room = 512;

// Writes the six echo lines of a complete record, in table order, into
// `text`; returns their length.
std::size_t echo(const Book &book, std::span<char, echo_room> text);
