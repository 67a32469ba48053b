// What a custom-palette file holds, slot by slot, as palslots shows it: one
// line a slot for people, or one JSON document for scripts.
//
//    0  whole         #000000 #111111 ... #ffffff      16 colors a line
//    3  partial       ...                              the file ends inside
//   15  past the end  #0000ff #000000 ...              the starting colors
//
// or, in a width too narrow for 16 colors a line, as many as fit a line,
// the rest on lines under them:
//
//    0  whole         #000000 #111111 #222222 #333333 #444444 #555555
//                     #666666 ...
//
//   {"file": "ramps.bin", "size": 1024, "slots": [
//     {"slot": 0, "extent": "whole", "colors": ["#000000", ...]}, ...]}
//
// Only the file's first (MAX_OFFSET + 1) * SLOT_BYTES bytes are needed; the
// size says how much of each slot the file holds.
#pragma once

#include "palette_slot.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// "whole", "partial" or "past the end".
std::string_view slot_extent_words(slot_extent extent);

// The listing's lines, each ending in "\n". With `swatches`, each color is
// drawn before its code as two spaces on its own 24-bit background color
// (the terminal sequences ESC [ 48;2;R;G;B m and ESC [ 0 m). With a `width`
// other than 0, a slot's colors take as many lines of at most `width`
// columns as they need (at least one color a line); with 0, one line.
std::string list_slots(std::span<const std::uint8_t> head, std::uint64_t size, bool swatches,
                       std::size_t width);

// The listing as one JSON document and a line end; `file_name` is UTF-8
// text as given (bytes that are not UTF-8 become U+FFFD).
std::string slots_json(std::string_view file_name, std::span<const std::uint8_t> head, std::uint64_t size);

// `text` as a JSON string, quoted (bytes that are not UTF-8 become U+FFFD).
std::string json_string(std::string_view text);
