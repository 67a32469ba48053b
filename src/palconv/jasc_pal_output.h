// Writing the JASC-PAL text of a color buffer to the open output file.
#pragma once

#include "palette.h"

#include <cstdio>

// Writes the whole file to `output` in one write and flushes it. Returns
// false when any byte could not be handed to the file. `output` must be open
// in binary mode: the text carries its own CR LF line ends.
bool write_jasc_pal(std::FILE* output, const color_buffer& buffer);
