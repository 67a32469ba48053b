// Opening the tool's two files by name and telling whether two names are one
// file, on POSIX systems and on Windows.
#pragma once

#include "native_text.h"

#include <cstdio>

// Opens an existing file for binary reading and update ("rb+"), unbuffered,
// so that only the bytes asked for are read. Null when it cannot be opened.
std::FILE* open_input(const native_char* path);

// Creates or empties a file for binary writing ("wb"), unbuffered, so that
// one write call reaches the file as one write. Null when it cannot be opened.
std::FILE* open_output(const native_char* path);

// True when `path` names an existing regular file that is the same file as
// the open regular file `input`, through any spelling, hard or symbolic link.
bool is_same_file(std::FILE* input, const native_char* path);
