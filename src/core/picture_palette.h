// A palette made from a picture: the colors of any PNG the art reader takes
// (indexed, gray, RGB or RGBA, at any bit depth), reduced to 1 to 16 colors
// in Oklab, where equal distances look equally different, and put into a
// range of a slot.
//
// Only the opaque pixels count, those of alpha 128 or more; the others show
// little or nothing of their color. The opaque pixels' distinct colors are
// counted first, each then weighed by its count, so the work grows with the
// colors of the picture, not its pixels (past a million colors, each pass
// goes over the picture's pixels sorted by color, 4 bytes a pixel, rather
// than keep 40 bytes a color). A picture of at most as many
// distinct opaque colors as asked gives exactly those. Any other is reduced
// in three steps:
//
//   1. a seed: the colors as one box in Oklab, the box of the largest
//      weighted squared error split again and again, each along its axis of
//      largest variance at the place that leaves the two halves the least
//      error, until there are as many boxes as colors; each box's weighted
//      mean is a center;
//   2. k-means: each color goes to its nearest center, each center to the
//      weighted mean of its colors, until no color changes its center (100
//      rounds at most); then 10 such rounds with each center moved one
//      Weiszfeld step towards the weighted median of its colors, which
//      lowers the mean distance, the figure the result is judged by;
//   3. each center brought to the nearest 8-bit sRGB color in Oklab (into
//      the gamut by chroma, rounded, then the neighbouring 8-bit colors
//      tried while one is nearer).
//
// Pictures of more than 8,192 distinct opaque colors (photographs) take
// their steps 1 and 2 over the colors binned by their 5 high bits a channel,
// each bin its members' weighted mean in Oklab and their count (rounds over
// the exact colors after them gained less than 1% of the figure for twice
// the time); the quality figure is always of the exact colors.
//
// The colors come dark to light: by Oklab lightness, equal ones by hue (the
// angle from +a towards +b), then by red, green and blue. Everything is done
// with +, -, *, / and the square root, in a fixed order, so that g++, clang
// and Emscripten give the same colors and the same figure.
#pragma once

#include "palette.h"
#include "png_pixels.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t PICTURE_PALETTE_MAX_COLORS = 16;

// The alpha from which a pixel counts as opaque.
inline constexpr std::uint8_t PICTURE_OPAQUE_ALPHA = 128;

struct picture_palette {
    std::vector<rgb_color> colors;  // as many as asked, dark to light; empty after an error
    std::size_t distinct = 0;       // the distinct colors of the opaque pixels
    std::uint64_t opaque = 0;       // the opaque pixels
    // The mean Oklab distance, times 100, from each opaque pixel to its
    // nearest color of `colors`, the one an indexed picture shows it in.
    double mean_error = 0.0;
    std::string error;  // "byte 41: ..." or "it has no opaque pixel ..."; empty when made
};

// `count` (1 to 16) colors made from the pixels of `image`. A picture of
// fewer distinct opaque colors than `count` gives all of them, dark to
// light, its lightest then repeated up to `count`. An image without an
// opaque pixel, or a count out of range, gives an error.
picture_palette palette_of_pixels(const rgba_pixels& image, std::size_t count);

// The same from a PNG file, checked whole first as the art reader checks
// art (its chunks and its image data inflated to their end).
picture_palette palette_from_picture(std::span<const std::uint8_t> png, std::size_t count);

// The mean Oklab distance, times 100, from each opaque pixel of `image` to
// its nearest color of `colors` (0 when either has none).
double mean_palette_error(const rgba_pixels& image, std::span<const rgb_color> colors);
