// The rules as the copies a user reads state them, against the field table the
// program is compiled with: the Windows README.txt and README.md, which no
// build writes, and the manual pages that the build writes from the table and
// the changelog (so that a table read wrongly there shows here too); and the
// fuzzing corpus's inputs at and past the limits.
#include "book.h"
#include "named_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using named_cases::PrintTo;

// ISBN-13, the form printed on books since 2007.
constexpr std::size_t isbn13_digits = 13;

std::string contents(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The words as a reader sees them: roff's escaped minus a plain hyphen, and
// every run of spaces and line breaks one space.
std::string words(const std::string &text)
{
    return std::regex_replace(std::regex_replace(text, std::regex(R"(\\-)"), "-"),
                              std::regex(R"(\s+)"), " ");
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

std::string row(const char *name, const std::string &rule)
{
    std::string line = "    ";
    line += name;
    line.resize(20, ' ');
    return line + rule + "\n";
}

std::string text_rule(const TextField &field)
{
    return "1 to " + std::to_string(field.limit) + " bytes";
}

std::string decimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string whole(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The name a field's record line gives it, its echo up to the colon.
std::string name_of(const char *echo)
{
    const std::string line(echo);
    return line.substr(0, line.find(':'));
}

const std::string isbn_limit = std::to_string(field::isbn.limit);
const std::string english_isbn13
    = "does not fit the " + isbn_limit + "-byte field, which asks for it again with no message";
const std::string italian_isbn13
    = "non entra nel campo di " + isbn_limit + " byte, che lo richiede senza alcun messaggio";

TEST(Readmes, SayA13DigitIsbnDoesNotFit)
{
    ASSERT_LT(field::isbn.limit, isbn13_digits)
        << "src/book.h's ISBN now takes 13 digits: README.md, packaging/windows/README.txt and "
           "man/*.1.in say it does not";
    for (const char *path : {LIBRO_README, LIBRO_WINDOWS_README}) {
        const std::string text = words(contents(path));
        ASSERT_FALSE(text.empty()) << path;
        EXPECT_NE(text.find("13-digit ISBN"), std::string::npos) << path;
        EXPECT_NE(text.find(english_isbn13), std::string::npos)
            << path << " does not say \"" << english_isbn13 << "\"";
    }
}

TEST(WindowsReadme, StatesTheFieldTablesRules)
{
    const std::string price
        = "above " + whole(field::price_above) + " and not above " + decimals(field::price_most);
    const std::string text = contents(LIBRO_WINDOWS_README);
    ASSERT_FALSE(text.empty()) << LIBRO_WINDOWS_README;
    for (const std::string &expected :
         {row("ISBN", text_rule(field::isbn)), row("Titolo", text_rule(field::title)),
          row("Autore", text_rule(field::author)),
          row("Casa Editrice", text_rule(field::publisher)), row("Prezzo", price),
          row("Pagine",
              std::to_string(field::pages_least) + " to " + std::to_string(field::pages_most))})
        EXPECT_NE(text.find(expected), std::string::npos)
            << LIBRO_WINDOWS_README << ": no line \"" << expected << "\"";
    // Its example of bytes: "è" is two, so half the author's limit fits.
    const std::string fit = std::to_string(field::author.limit / 2);
    const std::string example = fit + " times \"è\" fit an author and "
                                + std::to_string(field::author.limit / 2 + 1) + " do not";
    EXPECT_NE(words(text).find(example), std::string::npos)
        << LIBRO_WINDOWS_README << " does not say \"" << example << "\"";
}

struct ManualPage {
    const char *name;
    const char *path;
    const char *bytes;   // "1 to %s bytes" as the page's language writes it
    const char *numbers; // the pages' range, "%s to %s"
    const char *price;   // the price's, "above %s and not above %s"
    char decimal_separator;
    const char *isbn13;
};

class ManualPages : public testing::TestWithParam<ManualPage> {};

std::string filled(const char *pattern, const std::string &first, const std::string &second = "")
{
    std::string text = pattern;
    text.replace(text.find("%s"), 2, first);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, second);
    return text;
}

TEST_P(ManualPages, StateTheFieldTablesRules)
{
    const std::string text = words(contents(GetParam().path));
    ASSERT_FALSE(text.empty()) << GetParam().path;
    // The rule within the paragraph that the field's name heads.
    const auto expect_rule = [&](const char *echo, const std::string &rule) {
        const std::string heading = ".B " + name_of(echo) + " ";
        const std::size_t at = text.find(heading);
        ASSERT_NE(at, std::string::npos) << GetParam().path << ": no \"" << heading << "\"";
        EXPECT_LT(text.find(rule, at), text.find(".TP", at))
            << GetParam().path << " does not say \"" << rule << "\" under \"" << heading << "\"";
    };
    for (const TextField *field : {&field::isbn, &field::title, &field::author, &field::publisher})
        expect_rule(field->echo, filled(GetParam().bytes, std::to_string(field->limit)));
    expect_rule(field::pages.echo, filled(GetParam().numbers, std::to_string(field::pages_least),
                                          std::to_string(field::pages_most))
                                       + ".");
    std::string most = whole(field::price_most);
    std::replace(most.begin(), most.end(), '.', GetParam().decimal_separator);
    expect_rule(field::price.echo, filled(GetParam().price, whole(field::price_above), most) + ",");
    EXPECT_NE(text.find(GetParam().isbn13), std::string::npos)
        << GetParam().path << " does not say \"" << GetParam().isbn13 << "\"";
}

// The example at the terminal gives each prompt the entry typed after it.
TEST_P(ManualPages, ShowTheProgramsPrompts)
{
    const std::string text = contents(GetParam().path);
    for (const std::string_view prompt :
         {field::isbn.prompt, field::title.prompt, field::author.prompt, field::publisher.prompt,
          field::price.prompt, field::pages.prompt}) {
        const std::string line = "\n" + std::string(prompt) + "\\fB";
        EXPECT_NE(text.find(line), std::string::npos)
            << GetParam().path << ": no line starting \"" << prompt << "\"";
    }
}

// Dated by the release, the changelog's newest entry.
TEST_P(ManualPages, CarryTheReleasesDate)
{
    std::smatch entry;
    const std::string changelog = contents(LIBRO_CHANGELOG);
    ASSERT_TRUE(std::regex_search(changelog, entry, std::regex(R"(\n## \S+ - (\S+)\n)")))
        << LIBRO_CHANGELOG;
    const std::string heading = ".TH LIBRO 1 \"" + entry[1].str() + "\"";
    EXPECT_EQ(contents(GetParam().path).rfind(heading, 0), 0U)
        << GetParam().path << " does not start \"" << heading << "\"";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ManualPages,
                         testing::Values(ManualPage{"English", LIBRO_MANUAL_PAGE, "1 to %s bytes",
                                                    "a whole number from %s to %s",
                                                    "a number above %s and not above %s", '.',
                                                    english_isbn13.c_str()},
                                         ManualPage{"Italian", LIBRO_ITALIAN_MANUAL_PAGE,
                                                    "da 1 a %s byte", "un numero intero da %s a %s",
                                                    "un numero maggiore di %s e non maggiore di %s",
                                                    ',', italian_isbn13.c_str()}),
                         named_cases::by_name);

// The corpus's inputs that fill every text field to its limit, and those one
// byte past it, with the most price and pages kept.
TEST(FuzzCorpus, HoldsTheFieldTablesLimits)
{
    const std::string corpus = LIBRO_FUZZ_CORPUS;
    const std::vector<std::string> at = lines(contents((corpus + "/limits").c_str()));
    const std::vector<std::string> past = lines(contents((corpus + "/past-limits").c_str()));
    ASSERT_GE(at.size(), 6U) << corpus << "/limits";
    ASSERT_GE(past.size(), 4U) << corpus << "/past-limits";
    const TextField *text_fields[]
        = {&field::isbn, &field::title, &field::author, &field::publisher};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(at[i].size(), text_fields[i]->limit)
            << corpus << "/limits, line " << i + 1 << ", against src/book.h's field table";
        EXPECT_EQ(past[i].size(), text_fields[i]->limit + 1)
            << corpus << "/past-limits, line " << i + 1 << ", against src/book.h's field table";
    }
    EXPECT_EQ(at[4], decimals(field::price_most)) << corpus << "/limits, the price";
    EXPECT_EQ(at[5], std::to_string(field::pages_most)) << corpus << "/limits, the pages";
}

} // namespace
