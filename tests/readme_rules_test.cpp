// The rules as the Windows README.txt states them, against the field table:
// that text cannot be written by the Windows build, which runs nothing of its
// own, so it is held to the table here.
#include "book.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readme()
{
    std::ifstream file(LIBRO_WINDOWS_README);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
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

TEST(WindowsReadme, StatesTheFieldTablesRules)
{
    char price[64];
    std::snprintf(price, sizeof price, "above %g and not above %.2f",
                  static_cast<double>(field::price_above), field::price_most);
    const std::string text = readme();
    ASSERT_FALSE(text.empty()) << LIBRO_WINDOWS_README;
    for (const std::string &expected :
         {row("ISBN", text_rule(field::isbn)), row("Titolo", text_rule(field::title)),
          row("Autore", text_rule(field::author)),
          row("Casa Editrice", text_rule(field::publisher)), row("Prezzo", price),
          row("Pagine",
              std::to_string(field::pages_least) + " to " + std::to_string(field::pages_most))})
        EXPECT_NE(text.find(expected), std::string::npos) << "no line \"" << expected << "\"";
}

} // namespace
