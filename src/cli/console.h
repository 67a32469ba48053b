// The tool's messages on standard output. Each "\n" in a message becomes the
// platform's line end; file names are shown as the user gave them.
#pragma once

#include "native_text.h"

#include <string_view>

// Writes ASCII message text.
void print(std::string_view text);

// Writes a file name as it was given on the command line.
void print_name(const native_char* name);
