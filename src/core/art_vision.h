// Art as a viewer sees it: the colors of a recoloring's PNG (art_recolor.h)
// or of a sheet's pixels (art_sheet.h) before they are written, as a
// dichromat or a value study sees them (color_vision.h). Indexed art keeps
// every byte but its palette: each PLTE entry, all of them, becomes the
// color seen, the chunk's CRC made anew, so the pixels keep their indices.
// Other art has each pixel's color replaced by the one seen, its alpha kept.
#pragma once

#include "color_vision.h"
#include "png_chunks.h"
#include "png_pixels.h"

#include <cstdint>
#include <vector>

// Colors as a viewer sees them, each worked out once while it stays in a
// table of the colors last seen, a place a color, found by its key's hash:
// art has far fewer colors than pixels, and 16 million distinct ones take
// no more room.
struct seen_colors {
    struct entry {
        std::uint32_t key = UINT32_MAX;  // no color's: a key has 24 bits
        rgb_color seen;
    };
    vision view = vision::value;
    std::vector<entry> table;
};

seen_colors make_seen_colors(vision view);

// `color` as `seen.view` sees it.
rgb_color seen_in(seen_colors& seen, const rgb_color& color);

// Each entry of `png`'s PLTE chunk `palette` as `view` sees it, the
// chunk's CRC made anew.
void see_palette(std::vector<std::uint8_t>& png, const png_chunk& palette, vision view);

// Each pixel's color as `view` sees it, its alpha kept.
void see_pixels(rgba_pixels& image, vision view);
