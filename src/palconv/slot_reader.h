// Reading one palette slot out of the open custom-palette file (the format is
// in palette_slot.h).
#pragma once

#include "palette.h"

#include <cstdio>

enum class slot_read_result {
    ok,           // the slot was read, or as much of it as the file holds
    seek_failed,  // the input cannot be positioned (a pipe, a device)
    read_failed,  // the read stopped on an error, not at the end of the file
};

// Positions `input` at `slot` (0..MAX_OFFSET) and reads up to
// SLOT_BYTES into the first 16 entries of `buffer`, which is in its starting
// state. A file that ends early is no failure: the bytes it does not yield
// keep their starting values. On a failure `buffer` is left as it was.
slot_read_result read_palette_slot(std::FILE* input, int slot, color_buffer& buffer);
