// A process's start and its standard streams: the descriptors it starts
// with, the command line's text, and messages and data on standard output
// and standard error. One implementation a platform: process-posix.cpp and
// process-win32.cpp; each says at its top what its platform cannot do.
#pragma once

#include <string>
#include <string_view>

// Command-line text as the platform hands it over: bytes on POSIX systems,
// UTF-16 on Windows, where file names outside the ANSI code page exist. The
// build names the type (char or wchar_t) beside the implementation file.
using native_char = PALCONV_NATIVE_CHAR;

// --- The process

// Before any file is opened: makes sure descriptors 0, 1 and 2 are open, each
// closed one on the null device, so that no file the tool opens becomes
// standard output and receives its messages; and makes a file-size limit
// fail the write (EFBIG) instead of killing the process (SIGXFSZ). False when
// a closed descriptor cannot be opened: the run must end before opening any
// file.
bool prepare_process();

// --- The command line's text

// An argument as narrow text for the core's readers: the text itself on
// POSIX systems; on Windows a copy made in `storage`, which must outlive the
// result, where each code unit outside ASCII becomes the byte 0x80, which
// is neither a digit, a sign nor white space.
std::string_view argument_text(const native_char* text, std::string& storage);

// --- Messages on standard output

// Writes ASCII message text; each "\n" becomes the platform's line end.
// Standard output is the only channel for messages, so a failure to write
// one has nowhere to be reported; the exit status still tells the outcome.
void print(std::string_view text);

// Writes a file name as it was given on the command line.
void print_name(const native_char* name);

// Writes UTF-8 text to standard output, each "\n" the platform's line end,
// and flushes it. False when any of it could not be written.
bool write_output(std::string_view text);

// The system's error code for the last write_output that failed, which
// error_text (whole_files.h) tells; 0 before any.
int output_error();

// Writes UTF-8 text to standard error, as write_output does; a failure has
// nowhere to be reported.
void write_error(std::string_view text);

// True when standard error is a terminal (a console on Windows).
bool error_terminal();

// True when standard output is a terminal that shows 24-bit color escape
// sequences; on Windows, a console that takes virtual-terminal sequences,
// which this turns on.
bool color_terminal();
