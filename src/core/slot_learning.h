// A slot learned from a recolored sprite: the game's indexed sprite and a
// recolor of it, the same picture in new colors, give the colors a slot
// needs to show the sprite as the recolor does.
//
// The sprite is indexed PNG art (bit depth 1 to 8, with PLTE); the recolor
// any PNG of the same width and height (RGB or RGBA mostly; gray or indexed
// is read as its colors). Both are checked whole (png_chunks.h,
// png_image_data.h) before anything is learned. Each pixel where the recolor
// is opaque (alpha 128 or more) tells that the sprite's index there is the
// recolor's color there; a pixel where the recolor is not opaque tells
// nothing, whatever the sprite has there, since a transparent pixel shows no
// color. Color i of the slot becomes the color told most often for index i
// (of two told as often, the one told first, rows top to bottom, each left
// to right); the pixels of index i that told another color are counted as
// disagreeing. An index no pixel tells of keeps the slot's color; pixels of
// index 16 and above, which no slot color shows, are counted and teach
// nothing.
#pragma once

#include "palette_reading.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct slot_lesson {
    std::array<std::optional<rgb_color>, SLOT_COLORS> colors;  // each index's color; none when untold
    std::uint64_t disagreeing = 0;                             // pixels that told another color
    std::uint64_t outside = 0;                                 // sprite pixels of index 16 and above
    bool recolor_failed = false;                               // the error is the recolor's, not the sprite's
    std::string error;                                         // empty when learned
};

// What `sprite` and `recolor` teach, as above.
slot_lesson learn_from_recolor(std::span<const std::uint8_t> sprite, std::span<const std::uint8_t> recolor);

// `slot` with each color the lesson tells in place of its own.
slot_colors learned_colors(const slot_lesson& lesson, const slot_colors& slot);
