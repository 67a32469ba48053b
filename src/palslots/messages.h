// How palslots reports: messages on standard error, one line each, naming
// the file and, for a failed system call, the system's reason; and the
// exit statuses.
#pragma once

#include "replacement.h"
#include "whole_files.h"

#include <string>
#include <string_view>

inline constexpr int STATUS_ERROR = 1;
inline constexpr int STATUS_USAGE = 2;

// An argument's text, for comparing with option names and format names.
std::string argument(const native_char* text);

// A name as a message quotes it: 'name'.
std::string quoted(const native_char* name);

// Writes a message line to standard error, its control characters shown as
// escapes when standard error is a terminal.
void say(const std::string& text);

// Says `what` and gives STATUS_ERROR.
int error(std::string_view what);

// Says "palslots: WHAT" and the usage line of the command being run (of
// none before one is chosen: main.cpp), and gives STATUS_USAGE.
int usage_error(std::string_view what);

// A system call's failure on the file `name`: "palslots: NAME: WHAT: REASON".
std::string system_failure(std::string_view name, std::string_view what, int reason);

// "palslots: NAME: cannot be read: REASON" for a file that read_file could not read.
std::string read_failure(const native_char* name, const file_contents& file);

// The message for a replacement that did not end in the new file on disk;
// empty when it did.
std::string replace_failure(const native_char* name, const replacement& replacing);

// EXIT_SUCCESS when standard output took all of the text; else an error
// with the system's reason.
int written_or_error(bool written);
