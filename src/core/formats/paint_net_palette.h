// Paint.NET palette files (.txt):
//
//   ;paint.net Palette File     lines starting with ; are comments
//   ;Palette Name: ramps-3
//   ;Colors: 16
//   FF00000F                    one color a line: AARRGGBB in hexadecimal
//   ...
//
// The writer makes the three comment lines above and the slot's 16 colors
// with alpha FF, in upper case, every line ending in CR LF. The reader, as
// Paint.NET does, takes up to 96 colors (a line after the 96th color that is
// not empty or a comment is an error) and ignores the alpha digits; it also
// takes RRGGBB without alpha,
// either case, blanks around a value, empty lines, LF or CR LF, and a UTF-8
// byte-order mark. A comment may hold any bytes, as Paint.NET skips them
// (a name saved in Latin-1, say).
#pragma once

#include "palette_reading.h"

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t PAINT_NET_MAX_COLORS = 96;

std::string format_paint_net_palette(const slot_colors& colors, std::string_view name);

palette_reading read_paint_net_palette(std::string_view text);

// Whether the reader reads a first color from `text`: its first line that
// is not empty or a comment is a color, whatever follows it.
bool reads_a_paint_net_color(std::string_view text);
