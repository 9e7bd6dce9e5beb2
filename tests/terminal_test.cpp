// One whole dialogue at a real terminal, typed a line at a time as a person
// would, each line only once its prompt is on the screen.
#include "run_libro.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

TEST(Terminal, WholeDialogueAsAPersonTypesIt)
{
    const char *const program = libro_program();
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    // The terminal echoes what is typed and turns each line break the program
    // writes into a carriage return and a line feed.
    const std::pair<const char *, const char *> steps[]
        = {{"Inserisci Isbn: ", "88-04"},
           {"Inserisci Titolo: ", ""},
           {"Inserisci Titolo: ", "Il nome della rosa"},
           {"Inserisci Autore: ", "Umberto Eco"},
           {"Inserisci Casa Editrice: ", "Bompiani"},
           {"Inserisci Prezzo: ", "12,50"},
           {"Inserisci pagine: ", "503"}};
    std::string screen;
    std::string expected = "************* Lettura dati del record ***************\r\n";
    for (const auto &[prompt, typed] : steps) {
        expected += prompt;
        read_until(terminal, screen, expected);
        ASSERT_EQ(screen, expected);
        const std::string line = std::string(typed) + "\r";
        ASSERT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        expected += std::string(typed) + "\r\n";
    }
    expected += "************* Scrittura dati del record ***************\r\n"
                "Isbn: 88-04\r\nTitolo: Il nome della rosa\r\nAutore: Umberto Eco\r\n"
                "Casa Editrice: Bompiani\r\nPrezzo: 12.50\r\nPagine: 503\r\n\r\n";
    read_until(terminal, screen, expected);
    EXPECT_EQ(screen, expected);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    close(terminal);
}

} // namespace
