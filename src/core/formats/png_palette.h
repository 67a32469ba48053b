// PNG palette images: a strip of the slot's 16 colors in one row, each
// color a square of 1, 8 or 32 pixels (16 x 1, 128 x 8 or 512 x 32 pixels),
// as an indexed image whose palette is the 16 colors in order:
//
//   byte 0    89 50 4E 47 0D 0A 1A 0A     PNG signature
//   byte 8    IHDR chunk (13 bytes):      width, height (32-bit big-endian),
//                                         bit depth 8, color type 3 (indexed),
//                                         compression 0, filter 0, interlace 0
//   byte 33   PLTE chunk (48 bytes):      the 16 colors, R G B each
//   byte 93   IDAT chunk:                 the rows, each a filter byte 0 and one
//                                         palette index a pixel, deflated (zlib)
//   then      IEND chunk
//
// Every chunk is a 32-bit big-endian length, a 4-letter type, its data and
// the CRC-32 of type and data. The reader takes any PNG image up to 4096 x
// 4096 pixels (larger ones are refused before anything is decoded) whose
// chunks are whole and match their CRCs (a damaged one is refused). An
// indexed image whose pixels form a strip of 2 or more equal squares in a
// row or a column, each of one index, every palette entry some square's
// (as unpack writes them, palette sites too, and as pngquant or zopflipng
// give them back with PLTE reordered or merged), gives its colors in the
// squares' order, with a warning when that is not PLTE's; any other indexed
// image its palette entries in order; any other image its distinct colors in
// reading order (rows top to bottom, each left to right), fully transparent
// pixels skipped. 16-bit channels are rounded to the nearest 8-bit value.
#pragma once

#include "palette_reading.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The strip with `pixels` (1 to 32) pixels a side for each color; empty when
// there is no memory to deflate it.
std::vector<std::uint8_t> format_png_palette(const slot_colors& colors, std::uint32_t pixels);

palette_reading read_png_palette(std::span<const std::uint8_t> bytes);
