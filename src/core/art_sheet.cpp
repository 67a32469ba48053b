// The art in every slot at once (art_sheet.h): the art decoded once, each
// tile colored from it.
#include "art_sheet.h"

#include "art_vision.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace {

// Tiles in each sheet row: place puts slot n at column n mod 4 and row n / 4.
constexpr std::size_t COLUMNS = 4;

// Tile `slot` of indexed art: each index's color in the slot, from 16 on the
// art's own, past the palette black; alpha as tRNS gives it.
void color_indexed_tile(rgba_pixels& tile, const rgba_pixels& indices, const slot_colors& slot,
                        const std::vector<rgb_color>& palette)
{
    // `indices` comes from art_indices, whose red byte is the index and whose alpha byte is the
    // tRNS alpha. `tile` must be the same size, which its copy from those pixels ensures.
    for (std::size_t i = 0; i < indices.pixels.size(); i += 4) {
        const std::size_t index = indices.pixels[i];
        const rgb_color color = index < SLOT_COLORS      ? slot[index]
                                : index < palette.size() ? palette[index]
                                                         : rgb_color{};
        tile.pixels[i] = color.red;
        tile.pixels[i + 1] = color.green;
        tile.pixels[i + 2] = color.blue;
        // Alpha is copied unchanged, so recoloring never changes what is transparent.
        tile.pixels[i + 3] = indices.pixels[i + 3];
    }
}

void place(rgba_pixels& sheet, const rgba_pixels& tile, std::size_t slot)
{
    // Slot 5 of art 10 x 8 pixels goes at column 1, row 1: left 11, top 9, with one pixel of gap
    // before it on each axis.
    const std::size_t left = (slot % COLUMNS) * (tile.width + 1);
    const std::size_t top = (slot / COLUMNS) * (tile.height + 1);
    const std::size_t row_bytes = std::size_t{tile.width} * 4;
    for (std::size_t y = 0; y < tile.height; ++y) {
        const auto from = tile.pixels.begin() + static_cast<std::ptrdiff_t>(y * row_bytes);
        // Copies one tile row of width times 4 bytes. The gaps between tiles are never written and
        // keep the sheet's zero fill, which is fully transparent.
        std::copy(from, from + static_cast<std::ptrdiff_t>(row_bytes),
                  sheet.pixels.begin() + static_cast<std::ptrdiff_t>(((top + y) * sheet.width + left) * 4));
    }
}

// The sheet's pixels, or an error in `result`.
rgba_pixels sheet_pixels(std::span<const std::uint8_t> art, const every_slot& slots,
                         const std::optional<slot_colors>& from, art_recoloring& result)
{
    rgba_pixels sheet;
    // On an error, the sheet is returned empty and `result.error` says why; the callers then skip
    // viewing and encoding.
    const png_chunks chunks = read_art(art, from.has_value(), result);
    if (!result.error.empty()) {
        return sheet;
    }
    const png_header& header = chunks.header;
    // Checked before decoding, so no oversized art is decoded; the limit keeps each side of the
    // sheet at most 4 x 1024 + 3 = 4099.
    if (header.width > ART_SHEET_LARGEST_SIDE || header.height > ART_SHEET_LARGEST_SIDE) {
        result.error = "the art is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                       " pixels: a sheet takes art of 1 x 1 to 1024 x 1024";
        return sheet;
    }
    // Whether `from` is given decides the path: with `from`, the art is decoded to RGBA and
    // recolored by color.
    const bool indexed = !from.has_value();
    const rgba_pixels art_pixels = indexed ? art_indices(art, chunks) : decode_png_pixels(art);
    if (!art_pixels.error.empty()) {
        result.error = art_pixels.error;
        return sheet;
    }
    const std::vector<rgb_color> palette = indexed ? art_palette(art, chunks) : std::vector<rgb_color>{};
    // Four tiles and three one-pixel gaps a side; 16 x 16 art makes a 67 x 67 sheet.
    sheet.width = header.width * 4 + 3;
    sheet.height = header.height * 4 + 3;
    // All zero, so every pixel no tile covers is fully transparent black.
    sheet.pixels.assign(std::size_t{sheet.width} * sheet.height * 4, 0);
    // A working copy of the art's size, rewritten for every slot.
    rgba_pixels tile = art_pixels;
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (indexed) {
            color_indexed_tile(tile, art_pixels, slots[slot], palette);
        } else {
            // recolor_pixels changes the tile in place, so the tile is reset to the art's own
            // pixels before each slot.
            tile.pixels = art_pixels.pixels;
            // Each slot's count replaces the last, so the value kept is the final slot's.
            result.outside = recolor_pixels(tile, *from, slots[slot]);
        }
        place(sheet, tile, slot);
    }
    if (indexed) {
        result.outside = 0;  // counted here from the indices, as in every tile
        for (std::size_t i = 0; i < art_pixels.pixels.size(); i += 4) {
            const std::size_t index = art_pixels.pixels[i];
            // Indices past the palette, shown black, are not counted; only indices from 16 up to
            // the palette's end are counted.
            result.outside += static_cast<std::uint64_t>(index >= SLOT_COLORS && index < palette.size());
        }
    }
    return sheet;
}

art_recoloring encoded(const rgba_pixels& sheet, art_recoloring result)
{
    if (result.error.empty()) {
        // Four channels, because the gaps need alpha even when the art has none.
        result.bytes = encode_png_pixels(sheet, 4);
        if (result.bytes.empty()) {
            result.error = "there is no memory to deflate the sheet";
        }
    }
    return result;
}

}  // namespace

art_recoloring art_sheet(std::span<const std::uint8_t> art, const every_slot& slots,
                         const std::optional<slot_colors>& from)
{
    art_recoloring result;
    const rgba_pixels sheet = sheet_pixels(art, slots, from, result);
    // `result` is moved into encoded, which fills the bytes only when there is no error.
    return encoded(sheet, std::move(result));
}

art_recoloring art_sheet(std::span<const std::uint8_t> art, const every_slot& slots,
                         const std::optional<slot_colors>& from, vision view)
{
    art_recoloring result;
    rgba_pixels sheet = sheet_pixels(art, slots, from, result);
    if (result.error.empty()) {
        // Applied to the whole composed sheet, gaps included, and only when the sheet was made.
        see_pixels(sheet, view);
    }
    return encoded(sheet, std::move(result));
}
