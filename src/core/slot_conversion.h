// The whole conversion in memory: a custom-palette file's bytes in, the
// JASC-PAL text of one of its slots out, as the command line writes it.
#pragma once

#include "jasc_pal_writer.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Formats `slot` (0..MAX_OFFSET) of `file` into `text` and returns
// how many bytes it holds. `file` needs to hold only the file's first
// (MAX_OFFSET + 1) * SLOT_BYTES bytes: nothing after them is ever used.
std::size_t convert_slot(std::span<const std::uint8_t> file, int slot,
                         std::span<char, JASC_PAL_MAX_BYTES> text);
