// The art as the page draws it, kept between draws: its pixels in a slot's
// colors (as art_recolor.h colors them), and each slot color's pixels, so
// that new colors repaint only the pixels of the colors that changed; or
// any part of it in a slot's colors, looked up pixel by pixel.
//
// Each pixel is of a class: indexed art's pixel of index i is of class i;
// another art's pixel of color k of `from` (the first k) is of class k, and
// any other of none, keeping its own color. A class of 16 and above keeps
// the art's palette entry, black past it, and is drawn once. Seen by a
// viewer (art_vision.h), the colors given are the ones seen, and the
// pixels that keep their own are drawn in them as seen.
#pragma once

#include "color_vision.h"
#include "palette.h"
#include "palette_reading.h"
#include "png_pixels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Pixels x, y to x + width, y + height of the art; width 0 for none.
struct art_extent {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct art_canvas {
    rgba_pixels art;  // indexed art's indices (R = G = B = index), or the pixels
    bool indexed = false;
    std::vector<rgb_color> palette;     // indexed art's palette
    rgba_pixels drawn;                  // the pixels as last painted
    std::vector<std::uint8_t> classes;  // each pixel's class
    std::optional<slot_colors> held;    // the colors `drawn` is in, none before the first paint
    std::optional<slot_colors> from;    // the `from` its classes were found in
    std::vector<std::uint32_t> order;   // the pixels of class 0, then those of class 1, ...
    std::array<std::uint32_t, SLOT_COLORS + 1>
        starts{};  // class k's pixels: order[starts[k]] to order[starts[k + 1]]
    std::array<art_extent, SLOT_COLORS> extents{};  // the least rectangle holding class k's pixels
    std::uint64_t outside = 0;                      // pixels not fully transparent in no slot color
    std::optional<vision> view;                     // who sees the pixels that keep their own colors
};

// The canvas of `art`, decoded as art_indices gives indexed art (with its
// palette) or as decode_png_pixels gives any other; nothing painted yet.
art_canvas make_art_canvas(rgba_pixels art, bool indexed, std::vector<rgb_color> palette);

// Makes `view` (none for normal vision) see the pixels that keep their own
// colors: false when it already does, true when the canvas must be painted
// whole again.
bool see_art_as(art_canvas& canvas, const std::optional<vision>& view);

// Paints `canvas.drawn` in the colors `to` (non-indexed art drawn in
// `from`), repainting only the pixels whose color changes.
void paint_art(art_canvas& canvas, const slot_colors& to, const std::optional<slot_colors>& from);

// Finds the classes of the canvas's pixels for drawing in `to` (non-indexed
// art drawn in `from`), unless they were found for those already.
void classify_art(art_canvas& canvas, const slot_colors& to, const std::optional<slot_colors>& from);

// The pixels of `part` (within the art) of the canvas in the colors `to`,
// its classes found for them (classify_art), RGBA as paint_art gives them.
std::vector<std::uint8_t> art_part(const art_canvas& canvas, const slot_colors& to, const art_extent& part);

// The least rectangle holding every pixel whose color in `to` differs from
// its color in `shown` (every pixel when nothing is shown), for the canvas
// painted in `to`, its classes found in the `from` it was painted in.
art_extent art_changes(const art_canvas& canvas, const std::optional<slot_colors>& shown,
                       const slot_colors& to);
