#pragma once

// Runs the whole dialogue for one book on the given descriptors and returns
// the exit status: 0 once the record has been printed back, 1 when the input
// ends first or the output cannot be written.
int run_dialogue(int input_fd, int output_fd);
