// Any art indexed to a slot: a PNG image of any color type made an 8-bit
// indexed PNG whose palette (PLTE) is the slot's 16 colors, so that the game,
// recolor, sheet and the page take it as indexed art of that slot.
//
// The art is checked whole first (png_chunks.h, png_image_data.h), then
// decoded to 8-bit RGBA (png_pixels.h). A pixel of alpha 128 or more is
// opaque: it takes the index of the slot color nearest to it in Oklab (the
// least sum of the squares of the differences in L, a and b; of two as near,
// the lower index), by one of three ditherings:
//
//   none       each pixel its own color's nearest;
//   ordered    each channel of the pixel's 8-bit sRGB color first moved by
//              the same offset, round((2m - 63) / 4) (-16 to 16, none half
//              way), m the entry at (x mod 8, y mod 8) of the 8 x 8 Bayer
//              matrix (0 to 63), and clamped to 0..255;
//   diffusion  Floyd-Steinberg, rows left to right and right to left in
//              turn (the first left to right), the error carried in linear
//              light: a pixel's linear color plus the error it received,
//              each channel clamped to 0..1, takes its nearest slot color,
//              and what it lacks of it goes 7/16 to the next pixel of its
//              row, 3/16, 5/16 and 1/16 to the pixels below the previous,
//              the same and the next.
//
// A pixel of alpha below 128, when a transparent index K is given, takes
// index K, which a tRNS chunk marks transparent (entries 0 to K, K alone
// alpha 0); it neither takes nor passes error, and no opaque pixel takes K.
// Without K such a pixel is indexed by its color like any other and
// counted. Everything written is opaque or fully transparent.
//
// The math is the Oklab conversions' (oklab.h): +, -, *, / in doubles,
// compiled without contraction, so g++, clang and Emscripten give the same
// bytes. The written PNG: IHDR (8 bits, color type 3, not interlaced), PLTE
// of 48 bytes, tRNS when K is given, one IDAT of unfiltered rows deflated,
// IEND.
#pragma once

#include "oklab.h"
#include "palette_reading.h"
#include "png_pixels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class dithering { none, ordered, diffusion };

// The alpha from which a pixel is opaque.
inline constexpr std::uint8_t OPAQUE_FROM = 128;

struct art_remapping {
    std::vector<std::uint8_t> bytes;  // the indexed PNG; empty after an error
    std::uint64_t translucent = 0;    // pixels of alpha below 128 indexed by their color (no K given)
    std::string error;                // "byte 41: the PLTE chunk's CRC is ..."; empty when made
};

// The dithering named "none", "ordered" or "diffusion"; none for any other name.
std::optional<dithering> dithering_named(std::string_view name);

// `art` indexed to the colors `slot`, dithered by `dither`; `transparent`
// is K (0 to 15) or none.
art_remapping remap_art(std::span<const std::uint8_t> art, const slot_colors& slot, dithering dither,
                        std::optional<std::size_t> transparent);

// The index of the color of `palette` nearest to `color`, as above,
// `skipped` (K) never taken.
std::size_t nearest_color(const std::array<oklab_color, SLOT_COLORS>& palette, const oklab_color& color,
                          std::optional<std::size_t> skipped);

// The entry of the 8 x 8 Bayer matrix at column x, row y (0 to 7 each): 0 to 63.
int bayer_entry(std::size_t x, std::size_t y);

// The offset ordered dithering adds to each channel for entry `m`.
int ordered_offset(int m);

// The pixels of `image`, one index a pixel, rows top to bottom, as above;
// `translucent` counts the pixels indexed by color although not opaque.
std::vector<std::uint8_t> remapped_indices(const rgba_pixels& image, const slot_colors& slot,
                                           dithering dither, std::optional<std::size_t> transparent,
                                           std::uint64_t& translucent);

// The indexed PNG of `indices` (width x height of them, each below 16) with
// the palette `slot` and, given K, its tRNS; empty when there is no memory
// to deflate it.
std::vector<std::uint8_t> indexed_slot_png(std::uint32_t width, std::uint32_t height,
                                           std::span<const std::uint8_t> indices, const slot_colors& slot,
                                           std::optional<std::size_t> transparent);
