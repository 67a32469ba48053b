// Telling whether two open files are one: the input, the output and
// standard output, compared by what the system says they are, not by name.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

enum class file_kind {
    other,    // a device, a terminal, a folder, or unknown: never compared
    regular,  // a file on a disk
    pipe,     // a pipe or a FIFO
};

struct file_identity {
    file_kind kind;
    std::uint64_t volume;               // device or volume serial number; 0 where unknown
    std::array<std::uint64_t, 2> file;  // inode, or the 128-bit file ID, on that volume
};

// What the open file `file` is.
file_identity identify(std::FILE* file);

// What standard output is, as the process was given it.
file_identity identify_standard_output();

// True when both name one regular file.
bool same_regular_file(const file_identity& a, const file_identity& b);

// True when both name one regular file or one pipe.
bool same_file_or_pipe(const file_identity& a, const file_identity& b);
