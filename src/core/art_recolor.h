// Art shown in a slot's colors: a PNG image recolored by a palette slot, as
// pixel artists judge a palette, on the art it paints.
//
// Every art is first checked whole: its chunks (png_chunks.h) and its image
// data inflated to its end (png_image_data.h), so that no art that a reader
// could not open, or whose pixels use an index past its palette, is ever
// recolored. That check is the cost, near that of inflating the image data.
//
// Indexed art (bit depth 1, 2, 4 or 8, with a PLTE chunk): pixel index i
// shows the slot's color i. The result is the art's own bytes with the first
// min(16, entries) PLTE entries replaced by the slot's colors and the
// chunk's CRC made anew: every other byte, image data and tRNS included, is
// the art's. Palette entries 16 and above keep the art's colors, and the
// pixels that use them are counted: only 8-bit art with more than 16
// entries can have such pixels, so only its indices are decoded.
//
// Any other art (gray, RGB, with or without alpha) is drawn in the colors of
// a slot `from`: each pixel whose color is color k of `from` (the first k
// where a color repeats) becomes color k of the target slot, its alpha kept;
// every other pixel is kept and counted, except fully transparent ones,
// which show no color. The result is a PNG of 8 bits a channel of the art's
// own color type, where gray becomes RGB, since gray holds no slot's colors;
// alpha is kept, a tRNS color key included.
#pragma once

#include "color_vision.h"
#include "palette_reading.h"
#include "png_chunks.h"
#include "png_pixels.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The largest art file read, by palslots and the page alike: room for a
// PNG of 4096 x 4096 RGBA pixels at 8 bits a channel stored without
// compression (64 MiB of pixels and their rows' filter bytes), twice over
// for its other chunks.
inline constexpr std::size_t ART_MAX_BYTES = std::size_t{128} << 20U;
inline constexpr std::string_view ART_TOO_LARGE =
    "larger than 128 MiB, too large for art of 4096 x 4096 pixels";

struct art_recoloring {
    std::vector<std::uint8_t> bytes;  // the recolored PNG; empty after an error
    std::uint64_t outside = 0;        // pixels left in the art's own colors
    bool needs_from = false;          // the error is that the art is not indexed and no `from` was given
    std::string error;                // "byte 41: the PLTE chunk's CRC is ..."; empty when made
};

// `art` in the colors `to`; `from` is the slot non-indexed art is drawn in
// (indexed art takes none).
art_recoloring recolor_art(std::span<const std::uint8_t> art, const slot_colors& to,
                           const std::optional<slot_colors>& from);

// The same as `view` sees it (art_vision.h): indexed art with its whole
// palette seen, other art with each pixel's color seen before it is written.
art_recoloring recolor_art(std::span<const std::uint8_t> art, const slot_colors& to,
                           const std::optional<slot_colors>& from, vision view);

// Why `chunks` (read without error) is no art for a recoloring with or
// without `from`; empty when it is. `needs_from` is set for art that is not
// indexed, given no `from`.
std::string art_error(const png_chunks& chunks, bool has_from, bool& needs_from);

// The chunks of `art`, read and checked as art for a recoloring with or
// without `from`, its image data checked whole (png_image_data.h):
// `result.error` (and `needs_from`) say why they are none.
png_chunks read_art(std::span<const std::uint8_t> art, bool has_from, art_recoloring& result);

// Indexed art's pixels with each index as its color (R = G = B = the index)
// and its tRNS alpha: the art decoded with a palette of 256 grays.
rgba_pixels art_indices(std::span<const std::uint8_t> art, const png_chunks& chunks);

// The entries of indexed art's palette.
std::vector<rgb_color> art_palette(std::span<const std::uint8_t> art, const png_chunks& chunks);

// Recolors decoded pixels of non-indexed art from the colors `from` to
// `to`, as above; gives the pixels left in their own colors.
std::uint64_t recolor_pixels(rgba_pixels& image, const slot_colors& from, const slot_colors& to);

// The channels of the PNG written for non-indexed art decoded as `image`:
// RGB, or RGBA when the art has alpha.
int recolored_channels(const rgba_pixels& image);
