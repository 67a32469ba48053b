// Hex palette files (.hex), as palette sites offer them: one color a line,
// rrggbb in hexadecimal.
//
//   00000f
//   000020
//   ...
//
// The writer makes the slot's 16 colors in lower case, every line ending in
// LF. The reader also takes upper case, a leading #, blanks around a value,
// empty lines, CR LF, a missing last line end and a UTF-8 byte-order mark.
#pragma once

#include "palette_reading.h"

#include <optional>
#include <string>
#include <string_view>

std::string format_hex_palette(const slot_colors& colors);

palette_reading read_hex_palette(std::string_view text);

// The color a line of a hex palette holds, none when it is not one
// (an empty line included).
std::optional<rgb_color> hex_line_color(std::string_view line);
