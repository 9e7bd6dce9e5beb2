// The calls on the standard streams that differ from one system to another.
// Everything above them, buffering included, is the same everywhere.
#pragma once

#include <cstddef>

// Makes the two streams carry the dialogue's bytes unchanged, whatever the C
// runtime would translate; called once, before anything is read or written.
void prepare_streams(int input_fd, int output_fd);

// Reads at most `room` bytes, waiting until some are there; the count read,
// or 0 at the end of input or on a read error.
std::size_t read_some(int fd, char *into, std::size_t room);

// Writes every byte, each line break in the platform's text convention,
// waiting while the reader is slow to take them; false on a write error.
bool write_all(int fd, const char *bytes, std::size_t count);

// Moves a seekable input back over `unread` bytes that were read ahead but
// never used, so that whoever reads the file next starts right after the
// last byte used. Nothing can be given back to a pipe or a terminal.
void give_back(int fd, std::size_t unread);

// Called once, as the program ends. Where its console closes with it, as
// the one Windows opens for a program started from Explorer or the Start
// menu does, the record would vanish unread: there it asks for Enter first.
// Everywhere else it does nothing.
void hold_own_console(int input_fd, int output_fd);
