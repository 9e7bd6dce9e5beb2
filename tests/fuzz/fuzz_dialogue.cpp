// Runs the real dialogue on arbitrary bytes and checks what it printed: the
// reading banner, then prompts that only ever move forward through the
// fields, then either a line break and status 1, or the writing banner and a
// record whose every value keeps its field's rule, and status 0. It checks
// where the input file was left, and that the price reader, run over the same
// bytes, never stops in front of a grouped number's second part. The same
// bytes go through the Windows console's text conversion too.
#include "../dialogue_text.h"
#include "book.h"
#include "console_text.h"
#include "dialogue.h"
#include "numerals.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

const std::string prompts[] = {isbn, title, author, publisher, price, pages};
constexpr std::string_view labels[]
    = {"Isbn: ", "Titolo: ", "Autore: ", "Casa Editrice: ", "Prezzo: ", "Pagine: "};
// The rules every record printed keeps: the program's own table, as what is
// checked here is that the dialogue holds to it.
constexpr std::size_t limits[]
    = {field::isbn.limit, field::title.limit, field::author.limit, field::publisher.limit};

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool take(std::string_view &rest, std::string_view prefix)
{
    if (rest.substr(0, prefix.size()) != prefix)
        return false;
    rest.remove_prefix(prefix.size());
    return true;
}

// One echo line's value, without its label and line break.
std::string_view take_value(std::string_view &rest, std::string_view label)
{
    check(take(rest, label), "echo label");
    const std::size_t end = rest.find('\n');
    check(end != std::string_view::npos, "echo line break");
    const std::string_view value = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return value;
}

bool all_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

void check_record(std::string_view rest)
{
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string_view text = take_value(rest, labels[i]);
        check(!text.empty() && text.size() <= limits[i], "text length");
        check(text.find('\0') == std::string_view::npos, "no zero byte in a text");
    }
    const std::string price_text(take_value(rest, labels[4]));
    const std::size_t point = price_text.find('.');
    check(point != std::string::npos && all_digits(price_text.substr(0, point))
              && price_text.size() == point + 3 && all_digits(price_text.substr(point + 1)),
          "price has two decimals");
    const double value = std::strtod(price_text.c_str(), nullptr);
    check(value >= field::price_above && value <= field::price_most, "price within its range");
    const std::string pages_text(take_value(rest, labels[5]));
    check(all_digits(pages_text) && pages_text[0] != '0', "pages is a plain count");
    const long count = std::strtol(pages_text.c_str(), nullptr, 10);
    check(count >= field::pages_least && count <= field::pages_most, "pages within its range");
    check(rest == "\n", "record ends with an empty line");
}

void check_transcript(std::string_view out, int status)
{
    check(take(out, reading), "reading banner first");
    std::size_t field = 0;
    check(take(out, prompts[0]), "the first prompt is the ISBN's");
    for (;;) {
        if (take(out, prompts[field]))
            continue;
        if (field + 1 < std::size(prompts) && take(out, prompts[field + 1])) {
            ++field;
            continue;
        }
        break;
    }
    if (status == 1) {
        check(out == "\n", "an unfinished record ends with one line break");
        return;
    }
    check(status == 0, "status is 0 or 1");
    check(field + 1 == std::size(prompts), "every field asked before the record");
    check(take(out, writing), "writing banner after the last prompt");
    check_record(out);
}

bool is_separator(int byte)
{
    return byte == '.' || byte == ',';
}

bool is_digit(int byte)
{
    return byte >= '0' && byte <= '9';
}

// Status 1 with an output that never fails means the input ran out, all of
// it used; status 0 leaves the file just past the page count's last digit.
void check_offset(std::string_view input, std::size_t offset, int status)
{
    check(offset <= input.size(), "offset within the file");
    if (status == 1) {
        check(offset == input.size(), "an ended input is used up");
        return;
    }
    check(offset > 0 && is_digit(input[offset - 1]), "left after the page count");
    check(offset == input.size() || !is_digit(input[offset]), "left after the whole page count");
}

void check_prices(int fd)
{
    lseek(fd, 0, SEEK_SET);
    Output out{.fd = -1};
    Input in{.fd = fd, .flush_first = &out};
    float held = 0;
    for (Scan scan = read_price(in, held); scan != Scan::end; scan = read_price(in, held)) {
        if (scan == Scan::value)
            check(!is_separator(peek(in)) || !is_digit(peek(in, 1)),
                  "no price cut from a grouped number");
    }
}

// A file in memory on Linux; elsewhere one in the temporary folder, removed
// at once.
int memory_file(const char *name)
{
#if defined(__linux__)
    const int fd = memfd_create(name, 0);
#else
    const char *const folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp")
                       + "/libro-fuzz-" + name + "-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0)
        unlink(path.c_str());
#endif
    check(fd >= 0, "memory file");
    return fd;
}

// What the console was shown.
std::u16string console_units;

bool show_units(int /*fd*/, std::span<const char16_t> units)
{
    console_units.append(units.begin(), units.end());
    return true;
}

// The units the console shows for the bytes, written in two parts, then the
// line break every run of the dialogue ends with.
std::u16string shown_at_console(std::string_view bytes, std::size_t cut)
{
    ConsoleOutput out;
    console_units.clear();
    check(write_console(out, 0, bytes.substr(0, cut), show_units)
              && write_console(out, 0, bytes.substr(cut), show_units)
              && write_console(out, 0, "\n", show_units),
          "console written");
    return console_units;
}

bool is_surrogate(char16_t unit, char16_t first)
{
    return unit >= first && unit <= first + 0x3FF;
}

bool well_formed(std::u16string_view units)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (is_surrogate(units[i], 0xD800)) {
            if (i + 1 == units.size() || !is_surrogate(units[i + 1], 0xDC00))
                return false;
            ++i;
        } else if (is_surrogate(units[i], 0xDC00)) {
            return false;
        }
    }
    return true;
}

// The characters below 0x80, which are never part of a longer sequence, in
// order: as the console shows them, and as written, with the line break the
// dialogue ends with, each line break after a CR as the console shows it.
std::u16string ascii_shown(std::u16string_view units)
{
    std::u16string ascii;
    for (const char16_t unit : units) {
        if (unit < 0x80)
            ascii += unit;
    }
    return ascii;
}

std::u16string ascii_written(std::string_view bytes)
{
    std::u16string ascii;
    for (const char byte : std::string(bytes) + "\n") {
        if (byte == '\n')
            ascii += u'\r';
        if (static_cast<unsigned char>(byte) < 0x80)
            ascii += static_cast<char16_t>(byte);
    }
    return ascii;
}

// What the console still has to give, and how much at a time.
std::u16string_view typed;
std::size_t read_length = 1;

std::size_t give_units(int /*fd*/, std::span<char16_t> units)
{
    const std::size_t count = std::min({typed.size(), units.size(), read_length});
    std::copy_n(typed.begin(), count, units.begin());
    typed.remove_prefix(count);
    return count;
}

// The UTF-8 handed over for units typed at the console, `room` bytes asked
// at a time.
std::string read_at_console(std::u16string_view units, std::size_t room)
{
    typed = units;
    ConsoleInput in;
    std::string bytes;
    std::string chunk(room, '\0');
    while (const std::size_t got = read_console(in, 0, chunk, give_units))
        bytes.append(chunk, 0, got);
    return bytes;
}

// Shown the same however the bytes are cut into writes, as well-formed
// UTF-16, every byte below 0x80 as itself; typed back, in reads of any
// length, the UTF-8 of those units: the bytes as they were, with CR LF line
// breaks, when they were UTF-8 and held no U+FFFD, up to a Ctrl-Z, which
// ends what is typed.
void check_console_text(std::string_view bytes)
{
    const std::size_t twist = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back());
    const std::u16string units = shown_at_console(bytes, bytes.size());
    check(shown_at_console(bytes, twist % (bytes.size() + 1)) == units, "shown the same when cut");
    check(well_formed(units), "shown as well-formed UTF-16");
    check(ascii_shown(units) == ascii_written(bytes), "every byte below 0x80 shown as itself");
    read_length = 1 + twist * 17;
    const std::string back = read_at_console(units, 1 + twist % 7);
    if (units.find(0xFFFD) != std::u16string::npos)
        return;
    std::string expected;
    for (const char byte : std::string(bytes) + "\n") {
        if (byte == 0x1A)
            break;
        expected += byte == '\n' ? "\r\n" : std::string(1, byte);
    }
    check(back == expected, "typed back as the bytes shown");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const int in = memory_file("input");
    const int out = memory_file("output");
    check(write(in, data, size) == static_cast<ssize_t>(size), "input written");
    lseek(in, 0, SEEK_SET);
    const int status = run_dialogue(in, out);
    const auto offset = static_cast<std::size_t>(lseek(in, 0, SEEK_CUR));
    std::string printed(static_cast<std::size_t>(lseek(out, 0, SEEK_END)), '\0');
    check(pread(out, printed.data(), printed.size(), 0) == static_cast<ssize_t>(printed.size()),
          "output read back");
    check_transcript(printed, status);
    check_offset({reinterpret_cast<const char *>(data), size}, offset, status);
    check_prices(in);
    check_console_text({reinterpret_cast<const char *>(data), size});
    close(in);
    close(out);
    return 0;
}
