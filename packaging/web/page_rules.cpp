// Copies the page's index.html from standard input to standard output with
// its list of rules, in Italian and in English, written from the field table
// the program itself keeps to, where the page marks them: so what the page
// says is what the program does. Each item carries the prompt of its field
// and the keyboard a phone should show there; the page picks the keyboard by
// the prompt the program has just printed.
//   page_rules < web/index.html > index.html
#include "book.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// ISBN-13, the form printed on books since 2007.
constexpr std::size_t isbn13_digits = 13;

// The field's name as the record prints it: its echo up to the colon.
std::string_view name_of(const char *echo)
{
    const std::string_view line(echo);
    return line.substr(0, line.find(':'));
}

// A number as each language writes it: the Italian one with a decimal comma.
std::string numeral(double value, bool italian)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    std::string written(text);
    if (italian && written.find('.') != std::string::npos)
        written.replace(written.find('.'), 1, ",");
    return written;
}

void item(std::string_view prompt, const char *echo, const char *keyboard, const std::string &rule,
          std::string_view english_name, const std::string &english_rule)
{
    std::printf("<li data-prompt=\"%.*s\" data-inputmode=\"%s\"><b>%.*s</b>: %s<br>"
                "<span lang=\"en\"><b>%.*s</b>: %s</span></li>\n",
                static_cast<int>(prompt.size()), prompt.data(), keyboard,
                static_cast<int>(name_of(echo).size()), name_of(echo).data(), rule.c_str(),
                static_cast<int>(english_name.size()), english_name.data(), english_rule.c_str());
}

// The least and the most a field keeps, and the two as each language writes
// them: both languages' words from the one pair of numbers.
struct Bounds {
    std::size_t least;
    std::size_t most;
};

struct Range {
    std::string italian;
    std::string english;
};

Range range(Bounds bounds)
{
    const std::string from = std::to_string(bounds.least);
    const std::string to = std::to_string(bounds.most);
    return {"da " + from + " a " + to, "from " + from + " to " + to};
}

// A text field keeps at least one byte: an empty entry is asked for again.
void text_item(const TextField &field, std::string_view english_name)
{
    const Range bytes = range({1, field.limit});
    item(field.prompt, field.echo, "text",
         bytes.italian + " caratteri (byte: una lettera accentata ne conta 2)", english_name,
         bytes.english + " characters (bytes: an accented letter counts as 2)");
}

void rules()
{
    std::printf("<ul>\n");
    text_item(field::isbn, "ISBN");
    text_item(field::title, "Title");
    text_item(field::author, "Author");
    text_item(field::publisher, "Publisher");
    const double above = field::price_above;
    item(field::price.prompt, field::price.echo, "decimal",
         "più di " + numeral(above, true) + " e al più " + numeral(field::price_most, true)
             + ", con la virgola o il punto (12,50 o 12.50), senza separare le migliaia",
         "Price",
         "more than " + numeral(above, false) + " and at most " + numeral(field::price_most, false)
             + ", with a decimal comma or point (12,50 or 12.50), thousands not grouped");
    const Range pages = range({field::pages_least, field::pages_most});
    item(field::pages.prompt, field::pages.echo, "numeric", "un numero intero " + pages.italian,
         "Pages", "a whole number " + pages.english);
    std::printf("</ul>\n");
    if (field::isbn.limit < isbn13_digits) {
        const std::string limit = std::to_string(field::isbn.limit);
        std::printf(
            "<p>Un ISBN di %zu cifre non entra nel campo di %s caratteri: scrivi l'ISBN di "
            "%s cifre, senza trattini.<br><span lang=\"en\">A %zu-digit ISBN does not fit "
            "the %s-character field: enter the %s-digit ISBN, without hyphens.</span></p>\n",
            isbn13_digits, limit.c_str(), limit.c_str(), isbn13_digits, limit.c_str(),
            limit.c_str());
    }
    std::printf(
        "<p>Una risposta che non rispetta la regola viene chiesta di nuovo.<br>"
        "<span lang=\"en\">An answer that breaks its rule is asked for again.</span></p>\n");
}

} // namespace

int main()
{
    std::string page;
    char block[4096];
    for (std::size_t got = 0; (got = std::fread(block, 1, sizeof block, stdin)) > 0;)
        page.append(block, got);
    const std::string_view marker
        = "<!-- the rules of each field, written by the build from the program's field table -->\n";
    const std::size_t at = page.find(marker);
    if (std::ferror(stdin) || at == std::string::npos) {
        std::fputs("page_rules: the page on standard input does not mark where the rules go\n",
                   stderr);
        return 1;
    }
    std::fwrite(page.data(), 1, at, stdout);
    rules();
    const std::size_t rest = at + marker.size();
    std::fwrite(page.data() + rest, 1, page.size() - rest, stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
