// libro: asks for the data of one book, asks again for every entry that breaks
// its field's rule, and prints the record back.
#include "dialogue.h"

#include <unistd.h>

int main()
{
    return run_dialogue(STDIN_FILENO, STDOUT_FILENO);
}
