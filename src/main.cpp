// libro: asks for the data of one book, asks again for every entry that breaks
// its field's rule, and prints the record back.
#include "dialogue.h"
#include "platform.h"

#include <unistd.h>

int main()
{
    const int status = run_dialogue(STDIN_FILENO, STDOUT_FILENO);
    hold_own_console(STDIN_FILENO, STDOUT_FILENO);
    return status;
}
