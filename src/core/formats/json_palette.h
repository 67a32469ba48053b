// JSON palettes (.json), as the best-known palette site offers every
// palette: one object whose "colors" array holds the colors as rrggbb.
//
//   {"name": "ramps-3", "author": "", "colors": ["00000f", "000020", ...]}
//
// The writer makes that one line, the slot's 16 colors in lower case, the
// name the base name and slot, and a closing LF. The reader takes any JSON
// text (RFC 8259, nested at most 64 deep, a UTF-8 byte-order mark allowed)
// that is an object with a "colors" array of strings of six hexadecimal
// digits, either case, a leading # allowed; other keys and their values are
// skipped. Anything else is refused by its line and column, a byte that is
// not UTF-8 (JSON text is UTF-8) too.
#pragma once

#include "palette_reading.h"

#include <string>
#include <string_view>

std::string format_json_palette(const slot_colors& colors, std::string_view name);

palette_reading read_json_palette(std::string_view text);

// Whether `text` opens as a JSON object: "{" first, after a UTF-8
// byte-order mark and white space.
bool opens_as_json_object(std::string_view text);

// Whether the reader reads a first color from `text`, its bytes that are not
// UTF-8 taken as characters of the strings they stand in: the object opens
// as a JSON palette's, as far as the first color of its "colors" array,
// whatever follows it.
bool reads_a_json_color(std::string_view text);
