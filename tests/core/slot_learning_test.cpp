// A slot learned from a recolored sprite: each index's color the most
// frequent, the pixels that disagree counted, untold indices kept, what the
// recolor's transparent pixels and entries past 16 teach, and the refusals.
#include "art_images.h"
#include "png_pixels.h"
#include "slot_learning.h"

#include <gtest/gtest.h>

namespace {

using art_images::indexed_art;

constexpr rgb_color RED{200, 10, 10};
constexpr rgb_color GREEN{10, 200, 10};
constexpr rgb_color BLUE{10, 10, 200};

slot_colors numbered_slot()
{
    slot_colors slot{};
    for (std::size_t k = 0; k < SLOT_COLORS; ++k) {
        slot[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k * 3),
                   static_cast<std::uint8_t>(k * 7)};
    }
    return slot;
}

// A sprite of `indices` (width x 1 ... as given) with a palette of `entries` grays.
std::vector<std::uint8_t> sprite_of(std::uint32_t width, std::uint32_t height,
                                    std::vector<std::uint8_t> indices, std::size_t entries = 16)
{
    indexed_art art;
    art.width = width;
    art.height = height;
    art.indices = std::move(indices);
    for (std::size_t i = 0; i < entries; ++i) {
        art.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0});
    }
    return art_images::indexed_png(art);
}

struct painted {
    rgb_color color;
    std::uint8_t alpha = 255;
};

std::vector<std::uint8_t> recolor_of(std::uint32_t width, std::uint32_t height,
                                     const std::vector<painted>& pixels, int channels = 4)
{
    rgba_pixels image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    for (const painted& p : pixels) {
        image.pixels.push_back(p.color.red);
        image.pixels.push_back(p.color.green);
        image.pixels.push_back(p.color.blue);
        image.pixels.push_back(p.alpha);
    }
    return encode_png_pixels(image, channels);
}

TEST(LearnFromRecolor, TakesEachIndexsMostFrequentColorAndCountsTheOthers)
{
    // Index 2: red three times, green once; index 5: blue twice; index 7:
    // green and blue once each, green first; no other index is used.
    const std::vector<std::uint8_t> sprite = sprite_of(4, 2, {2, 2, 5, 7, 2, 5, 2, 7});
    const std::vector<std::uint8_t> recolor =
        recolor_of(4, 2, {{RED}, {GREEN}, {BLUE}, {GREEN}, {RED}, {BLUE}, {RED}, {BLUE}});
    const slot_lesson lesson = learn_from_recolor(sprite, recolor);
    ASSERT_EQ(lesson.error, "");
    EXPECT_EQ(lesson.disagreeing, 2U);  // the green of index 2, the blue of index 7
    EXPECT_EQ(lesson.outside, 0U);
    const slot_colors slot = numbered_slot();
    slot_colors want = slot;
    want[2] = RED;
    want[5] = BLUE;
    want[7] = GREEN;
    EXPECT_EQ(learned_colors(lesson, slot), want);
    for (const std::size_t untold : {0U, 1U, 3U, 4U, 6U, 8U, 15U}) {
        EXPECT_FALSE(lesson.colors[untold].has_value()) << untold;
    }
}

TEST(LearnFromRecolor, AnAgreeingRecolorOfAnyColorTypeTeachesItsColorsWithoutAWarning)
{
    const std::vector<std::uint8_t> sprite = sprite_of(3, 1, {0, 1, 15});
    for (const int channels : {3, 4}) {
        const slot_lesson lesson =
            learn_from_recolor(sprite, recolor_of(3, 1, {{RED}, {GREEN}, {BLUE}}, channels));
        ASSERT_EQ(lesson.error, "");
        EXPECT_EQ(lesson.disagreeing, 0U);
        EXPECT_EQ(lesson.colors[0], RED);
        EXPECT_EQ(lesson.colors[1], GREEN);
        EXPECT_EQ(lesson.colors[15], BLUE);
    }
    // An indexed recolor by its palette's colors.
    indexed_art art;
    art.width = 3;
    art.height = 1;
    art.indices = {2, 1, 0};
    art.palette = {BLUE, GREEN, RED};
    const slot_lesson lesson = learn_from_recolor(sprite, art_images::indexed_png(art));
    ASSERT_EQ(lesson.error, "");
    EXPECT_EQ(lesson.colors[0], RED);
    EXPECT_EQ(lesson.colors[15], BLUE);
}

TEST(LearnFromRecolor, TransparentRecolorPixelsAndEntriesPast16TeachNothing)
{
    // Index 3's transparent red and half-transparent green tell nothing,
    // its opaque blue (alpha 128) does; index 4 is transparent everywhere.
    const std::vector<std::uint8_t> sprite = sprite_of(6, 1, {3, 3, 3, 4, 20, 20}, 24);
    const slot_lesson lesson = learn_from_recolor(
        sprite, recolor_of(6, 1, {{RED, 0}, {GREEN, 127}, {BLUE, 128}, {RED, 10}, {GREEN}, {GREEN}}));
    ASSERT_EQ(lesson.error, "");
    EXPECT_EQ(lesson.colors[3], BLUE);
    EXPECT_FALSE(lesson.colors[4].has_value());
    EXPECT_EQ(lesson.disagreeing, 0U);
    EXPECT_EQ(lesson.outside, 2U);
}

TEST(LearnFromRecolor, RefusesAPairItCannotLearnFrom)
{
    const std::vector<std::uint8_t> sprite = sprite_of(3, 2, {0, 1, 2, 3, 4, 5});
    const std::vector<painted> six(6, painted{RED});
    slot_lesson lesson = learn_from_recolor(sprite, recolor_of(2, 3, six));
    EXPECT_EQ(lesson.error,
              "the recolor is 2 x 3 pixels, the sprite 3 x 2 pixels: a recolor has its sprite's size");
    EXPECT_TRUE(lesson.recolor_failed);
    lesson = learn_from_recolor(recolor_of(3, 2, six), recolor_of(3, 2, six));
    EXPECT_EQ(lesson.error,
              "the sprite is not indexed: learn takes the game's indexed sprite first, its recolor "
              "after it");
    EXPECT_FALSE(lesson.recolor_failed);
    std::vector<std::uint8_t> broken = recolor_of(3, 2, six);
    broken[20] ^= 1U;  // a byte of IHDR
    lesson = learn_from_recolor(sprite, broken);
    EXPECT_NE(lesson.error.find("the IHDR chunk's CRC is 0x"), std::string::npos) << lesson.error;
    EXPECT_TRUE(lesson.recolor_failed);
    lesson = learn_from_recolor(std::vector<std::uint8_t>{1, 2, 3}, recolor_of(3, 2, six));
    EXPECT_NE(lesson.error, "");
    EXPECT_FALSE(lesson.recolor_failed);
    EXPECT_FALSE(lesson.colors[0].has_value());
}

}  // namespace
