// Files for the in-process tests of the readers, made the way each system
// allows.
#pragma once

#include <string>
#include <string_view>

// A fresh file holding `bytes`, open for reading and writing at its start,
// gone once closed.
int scratch_file(std::string_view bytes = {});

// Everything the file holds, wherever its offset stands.
std::string contents(int fd);

// What the file holds from its offset on; leaves the offset at its end.
std::string rest_of(int fd);

// A descriptor on which every write fails, as on a full disk.
int unwritable_file();

void close_file(int fd);
