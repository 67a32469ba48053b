// Reading one palette slot out of a custom-palette file.
//
// A custom-palette file has no header, magic or checksum: it is up to 16
// palette slots of 64 bytes, back to back, slot n at byte n * 64. A slot holds
// 16 color entries of 4 bytes each (blue, green, red, spare), entry 1 first.
// Bytes after slot 15 are never used and the file's length is never tested.
#pragma once

#include "palette.h"

#include <cstdio>

enum class slot_read_result {
    ok,           // the slot was read, or as much of it as the file holds
    seek_failed,  // the input cannot be positioned (a pipe, a device)
    read_failed,  // the read stopped on an error, not at the end of the file
};

// Positions `input` at slot `offset` (0..MAX_OFFSET) and reads up to
// SLOT_BYTES into the first 16 entries of `buffer`. A file that ends early is
// no failure: the bytes it does not yield keep their starting values.
slot_read_result read_palette_slot(std::FILE* input, int offset, color_buffer& buffer);
