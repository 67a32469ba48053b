// The art as the page paints it: after any run of colors, its pixels are
// those of the recoloring in the last colors, and the rectangle it gives is
// the least one holding every pixel whose color changed; any part of it,
// looked up in any colors, is that part of the art painted in them.
#include "art_canvas.h"
#include "art_images.h"
#include "art_recolor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using art_images::indexed_art;
using art_images::indexed_png;

slot_colors colors_of_slot(std::uint8_t n)
{
    slot_colors colors{};
    for (std::size_t k = 0; k < SLOT_COLORS; ++k) {
        colors[k] = {static_cast<std::uint8_t>(std::size_t{n} * 16 + k), static_cast<std::uint8_t>(k * 7), n};
    }
    return colors;
}

// 8 x 6 indexed art of 20 palette entries: indices 0 to 19, each in its own
// place, some transparent.
indexed_art mixed_art()
{
    indexed_art art;
    art.width = 8;
    art.height = 6;
    art.palette = art_images::art_colors(20);
    for (std::size_t i = 0; i < std::size_t{art.width} * art.height; ++i) {
        art.indices.push_back(static_cast<std::uint8_t>((i * 5 + i / 8) % 20));
    }
    art.alpha = {0, 255, 128, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0};
    return art;
}

art_canvas canvas_of(const std::vector<std::uint8_t>& png)
{
    const png_chunks chunks = read_png_chunks(png);
    return make_art_canvas(art_indices(png, chunks), true, art_palette(png, chunks));
}

TEST(ArtCanvas, IndexedArtAfterAnyRunOfColorsIsItsRecoloringInTheLast)
{
    const indexed_art art = mixed_art();
    const std::vector<std::uint8_t> png = indexed_png(art);
    art_canvas canvas = canvas_of(png);
    // Outside: the pixels of index 16 and above that show, not fully transparent.
    std::uint64_t outside = 0;
    for (const std::uint8_t index : art.indices) {
        outside += index >= SLOT_COLORS && (index >= art.alpha.size() || art.alpha[index] != 0) ? 1U : 0U;
    }
    ASSERT_GT(outside, 0U);
    slot_colors edited = colors_of_slot(3);
    edited[5] = {1, 2, 3};
    const std::vector<slot_colors> runs = {colors_of_slot(0), colors_of_slot(3), edited,
                                           colors_of_slot(3), colors_of_slot(3), colors_of_slot(15)};
    for (std::size_t run = 0; run < runs.size(); ++run) {
        paint_art(canvas, runs[run], std::nullopt);
        const art_recoloring expected = recolor_art(png, runs[run], std::nullopt);
        ASSERT_EQ(expected.error, "");
        EXPECT_EQ(canvas.drawn.pixels, decode_png_pixels(expected.bytes).pixels) << "after paint " << run;
        EXPECT_EQ(canvas.outside, outside);
    }
}

TEST(ArtCanvas, OtherArtAfterAnyRunOfColorsAndFromIsItsRecoloringInTheLast)
{
    // RGBA art of 6 x 5 pixels: colors of slot 2 (one repeated in it), of
    // slot 7, and of none, some transparent.
    slot_colors from = colors_of_slot(2);
    from[9] = from[4];
    rgba_pixels art;
    art.width = 6;
    art.height = 5;
    art.channels = 4;
    for (std::size_t i = 0; i < 30; ++i) {
        const rgb_color color = i % 5 == 0   ? rgb_color{9, 9, 9}
                                : i % 3 == 0 ? colors_of_slot(7)[i % 16]
                                             : from[i % 16];
        art.pixels.insert(art.pixels.end(), {color.red, color.green, color.blue,
                                             static_cast<std::uint8_t>(i % 4 == 0 ? 0 : 255)});
    }
    art_canvas canvas = make_art_canvas(art, false, {});
    slot_colors edited_from = from;
    edited_from[4] = {250, 251, 252};
    struct paint {
        slot_colors to;
        slot_colors from;
    };
    const std::vector<paint> runs = {{colors_of_slot(5), from},
                                     {colors_of_slot(6), from},
                                     {colors_of_slot(6), edited_from},
                                     {colors_of_slot(6), colors_of_slot(7)},
                                     {from, from},
                                     {colors_of_slot(5), from}};
    for (std::size_t run = 0; run < runs.size(); ++run) {
        paint_art(canvas, runs[run].to, runs[run].from);
        rgba_pixels expected = art;
        const std::uint64_t outside = recolor_pixels(expected, runs[run].from, runs[run].to);
        EXPECT_EQ(canvas.drawn.pixels, expected.pixels) << "after paint " << run;
        EXPECT_EQ(canvas.outside, outside) << "after paint " << run;
    }
}

// The pixels of `part` of `pixels`, `width` pixels a row.
std::vector<std::uint8_t> part_of(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                  const art_extent& part)
{
    std::vector<std::uint8_t> cut;
    for (std::uint32_t y = part.y; y < part.y + part.height; ++y) {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>((std::size_t{y} * width + part.x) * 4);
        cut.insert(cut.end(), row, row + static_cast<std::ptrdiff_t>(std::size_t{part.width} * 4));
    }
    return cut;
}

TEST(ArtCanvas, AnyPartInAnyColorsIsThatPartOfTheArtPaintedInThem)
{
    const indexed_art indexed = mixed_art();
    const std::vector<std::uint8_t> png = indexed_png(indexed);
    const png_chunks chunks = read_png_chunks(png);
    const rgba_pixels indices = art_indices(png, chunks);
    // The same art as RGBA in slot 2's colors, those past the slot's own, some transparent.
    rgba_pixels other = decode_png_pixels(recolor_art(png, colors_of_slot(2), std::nullopt).bytes);
    ASSERT_EQ(other.pixels.size(), indices.pixels.size());
    slot_colors edited = colors_of_slot(2);
    edited[6] = {7, 7, 7};
    const std::vector<art_extent> parts = {
        {0, 0, 8, 6}, {3, 2, 1, 1}, {1, 0, 6, 6}, {0, 4, 8, 2}, {7, 5, 1, 1}};
    struct look_up {
        slot_colors to;
        std::optional<slot_colors> from;
    };
    for (const bool is_indexed : {true, false}) {
        const std::optional<slot_colors> from =
            is_indexed ? std::nullopt : std::optional<slot_colors>{colors_of_slot(2)};
        art_canvas looked_up =
            make_art_canvas(is_indexed ? indices : other, is_indexed,
                            is_indexed ? art_palette(png, chunks) : std::vector<rgb_color>{});
        for (const look_up& l : std::vector<look_up>{{colors_of_slot(9), from},
                                                     {edited, from},
                                                     {colors_of_slot(9), is_indexed ? from : edited},
                                                     {colors_of_slot(0), from}}) {
            art_canvas painted =
                make_art_canvas(is_indexed ? indices : other, is_indexed,
                                is_indexed ? art_palette(png, chunks) : std::vector<rgb_color>{});
            paint_art(painted, l.to, l.from);
            classify_art(looked_up, l.to, l.from);
            for (const art_extent& part : parts) {
                EXPECT_EQ(art_part(looked_up, l.to, part), part_of(painted.drawn.pixels, 8, part))
                    << (is_indexed ? "indexed" : "RGBA") << " art, part at " << part.x << ", " << part.y;
            }
            EXPECT_EQ(looked_up.outside, painted.outside);
        }
    }
}

// The least rectangle holding the pixels of the indices in `changed`.
art_extent rectangle_of(const indexed_art& art, const std::vector<std::uint8_t>& changed)
{
    std::uint32_t left = art.width;
    std::uint32_t top = art.height;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    for (std::uint32_t i = 0; i < art.indices.size(); ++i) {
        if (std::find(changed.begin(), changed.end(), art.indices[i]) != changed.end()) {
            left = std::min(left, i % art.width);
            right = std::max(right, i % art.width + 1);
            top = std::min(top, i / art.width);
            bottom = std::max(bottom, i / art.width + 1);
        }
    }
    return right == 0 ? art_extent{} : art_extent{left, top, right - left, bottom - top};
}

TEST(ArtCanvas, ChangesAreTheLeastRectangleOfThePixelsWhoseColorDiffers)
{
    const indexed_art art = mixed_art();
    art_canvas canvas = canvas_of(indexed_png(art));
    const slot_colors shown = colors_of_slot(4);
    paint_art(canvas, shown, std::nullopt);
    struct change {
        std::vector<std::uint8_t> indices;
    };
    for (const change& c : std::vector<change>{{{}},
                                               {{0}},
                                               {{7}},
                                               {{15}},
                                               {{2, 13}},
                                               {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}}) {
        slot_colors to = shown;
        for (const std::uint8_t k : c.indices) {
            to[k] = {0, 0, static_cast<std::uint8_t>(k + 100)};
        }
        paint_art(canvas, to, std::nullopt);
        const art_extent got = art_changes(canvas, shown, to);
        const art_extent want = rectangle_of(art, c.indices);
        EXPECT_EQ(got.width, want.width) << c.indices.size() << " colors";
        if (want.width != 0) {
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.height, want.height);
        }
    }
    const art_extent whole = art_changes(canvas, std::nullopt, shown);
    EXPECT_EQ(whole.x, 0U);
    EXPECT_EQ(whole.y, 0U);
    EXPECT_EQ(whole.width, art.width);
    EXPECT_EQ(whole.height, art.height);
}

}  // namespace
