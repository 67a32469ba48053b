// Formatting a color buffer as the text of a JASC-PAL palette file.
//
// The file is ASCII text of 259 lines, every line ending in CR LF (the last
// one too), with no byte-order mark and nothing after the last line end:
//
//   JASC-PAL        format name
//   0100            format version
//   256             number of color lines that follow
//   R G B           256 color lines: red, green and blue in decimal 0..255,
//   ...             one space apart, no sign, no leading zeros, no padding
//
// Color lines 1..17 are the buffer's entries (byte 2, byte 1, byte 0 of each;
// the spare byte is never written); lines 18..256 read 0 0 0.
#pragma once

#include "palette.h"

#include <cstddef>
#include <span>

// The longest text the writer makes: the header, 17 lines "255 255 255",
// and 239 lines "0 0 0", each with its CR LF.
inline constexpr std::size_t JASC_PAL_MAX_BYTES =
    21 + (BUFFER_ENTRIES * 13) + ((PALETTE_COLORS - BUFFER_ENTRIES) * 7);

// Formats the whole file into `text` and returns how many bytes it holds.
std::size_t format_jasc_pal(const color_buffer& buffer, std::span<char, JASC_PAL_MAX_BYTES> text);
