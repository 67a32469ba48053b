// Photoshop color tables (.act): 256 colors of three bytes, then an
// optional count of the colors used and a transparency index.
//
//   byte   0   R G B       color 1
//   byte   3   R G B       color 2
//   ...
//   byte 765   R G B       color 256
//   byte 768   count       16-bit big-endian: how many colors are used, 1..256
//   byte 770   index       16-bit big-endian: the transparent color, 0xFFFF for none
//
// The writer makes 772 bytes: the slot's 16 colors first, the other 240
// zero, a count of 16 and no transparent color. The reader takes a file of
// 768 bytes (256 colors) or 772 (the colors its count says).
#pragma once

#include "palette_reading.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::size_t ACT_COLORS_BYTES = 768;
inline constexpr std::size_t ACT_BYTES = 772;

std::vector<std::uint8_t> format_act_palette(const slot_colors& colors);

palette_reading read_act_palette(std::span<const std::uint8_t> bytes);

// Whether `bytes` are a color table as the writer makes them, which no other
// format's file is: 772 bytes whose count is 1 to 255, whose transparency
// index is none (0xFFFF) or one of the counted colors, and whose entries
// after the counted colors are all zero. A PNG ends with its IEND chunk, a
// text file holds no zero bytes, and a swatch file's blocks are not zero.
bool is_counted_act_palette(std::span<const std::uint8_t> bytes);

// Whether `bytes` are a color table read whole, to its last byte: 772 bytes
// whose count is 1 to 256 and whose transparency index is none (0xFFFF) or
// one of the counted colors, as Photoshop and the writer make them. (Any 768
// bytes are a table too, and a custom-palette file of 12 slots.)
bool has_act_count(std::span<const std::uint8_t> bytes);
