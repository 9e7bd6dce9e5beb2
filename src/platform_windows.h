// What the Windows streams decide on their own, apart from the calls that
// find it out, so that tests can give them any console.
#pragma once

// Whether the program asks for Enter before it ends: only in a console no
// other program is attached to, which Windows opens for it and closes as it
// ends, and only when both its input and its output are that console. A
// console shared with cmd, PowerShell or Windows Terminal stays open, and a
// file or a pipe has no one to read the record on screen.
bool waits_before_exit(unsigned long console_processes, bool input_at_console,
                       bool output_at_console);
