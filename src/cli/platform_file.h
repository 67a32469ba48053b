// Opening the tool's two files by name, and emptying and locking the output,
// on POSIX systems and on Windows.
#pragma once

#include "native_text.h"

#include <cstdio>

// Opens an existing file for binary reading and update ("rb+"), unbuffered,
// so that only the bytes asked for are read. Null when it cannot be opened.
std::FILE* open_input(const native_char* path);

// Opens a file for binary writing, creating it when it is missing but not
// emptying it: the caller first makes sure it is not a file it must keep,
// then empties it with empty_output. Unbuffered, so that one write call
// reaches the file as one write. Null when it cannot be opened.
std::FILE* open_output(const native_char* path);

// Takes an exclusive advisory lock on an open output that is a regular file
// (the caller knows it from file_identity), waiting while another palconv
// run holds it; the lock ends when the file is closed or the process ends.
// Other programs are not kept out. Where a file system has no locks, or on
// Windows, it does nothing.
void lock_output(std::FILE* output);

// Empties an open regular output file. Other kinds of file (a pipe, a
// device) have nothing to empty. False when a regular file cannot be emptied.
bool empty_output(std::FILE* output);
