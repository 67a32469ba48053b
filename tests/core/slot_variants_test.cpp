// Adjusting and ramping a slot's colors: lightness kept under a hue shift,
// the range and the spare bytes respected, ramps even in Oklab.
#include "core/slot_cases.h"
#include "oklab.h"
#include "palette_format.h"
#include "slot_variants.h"
#include "srgb_gamut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A slot of 16 distinct colors, saturated and dull, dark and light.
slot_colors sample_colors()
{
    return {{{0, 0, 0},
             {255, 255, 255},
             {255, 0, 0},
             {0, 255, 0},
             {0, 0, 255},
             {18, 52, 86},
             {200, 120, 40},
             {90, 90, 90},
             {250, 240, 10},
             {3, 2, 1},
             {128, 0, 255},
             {40, 200, 180},
             {222, 184, 135},
             {10, 60, 20},
             {255, 128, 128},
             {60, 10, 80}}};
}

double lightness_of(const rgb_color& color)
{
    return oklab_from_rgb(color).lightness;
}

// The lightness a hue shift keeps. Before rounding to 8 bits it is kept
// exactly (the turn and the gamut mapping both leave L alone); rounding each
// channel to 8 bits then moves it by at most 0.01, and by at most 0.0025 for
// colors of lightness 0.2 and more (the steps of 8-bit sRGB are coarsest in
// Oklab near black). Every 5th level of each channel, at 8 hue shifts.
TEST(AdjustedColor, AHueShiftKeepsLightness)
{
    constexpr double TOLERANCE = 0.01;
    constexpr double TOLERANCE_ABOVE_0_2 = 0.0025;
    double worst = 0.0;
    for (int r = 0; r < 256; r += 5) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 5) {
                const rgb_color color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                      static_cast<std::uint8_t>(b)};
                const oklab_color lab = oklab_from_rgb(color);
                for (const double degrees : {30.0, 60.0, 90.0, 120.0, 180.0, 240.0, 300.0, -45.0}) {
                    ASSERT_EQ(gamut_mapped(hue_turned(lab, degrees)).lightness,
                              std::clamp(lab.lightness, 0.0, 1.0));
                    const double moved =
                        std::fabs(lightness_of(adjusted_color(color, {degrees, 1.0, 1.0})) - lab.lightness);
                    worst = std::max(worst, moved);
                    ASSERT_LE(moved, lab.lightness >= 0.2 ? TOLERANCE_ABOVE_0_2 : TOLERANCE)
                        << r << " " << g << " " << b << " turned " << degrees;
                }
            }
        }
    }
    EXPECT_GT(worst, 0.0);  // rounding did move some: the check saw real 8-bit results
}

TEST(AdjustedColor, TheIdentityAndWholeTurnsGiveEveryColorBack)
{
    for (const rgb_color& color : sample_colors()) {
        EXPECT_EQ(adjusted_color(color, {}), color);
        EXPECT_EQ(adjusted_color(color, {360.0, 1.0, 1.0}), color);
        EXPECT_EQ(adjusted_color(color, {-720.0, 1.0, 1.0}), color);
    }
}

TEST(AdjustedColor, ChromaAndLightnessFactors)
{
    for (const rgb_color& color : sample_colors()) {
        SCOPED_TRACE(testing::Message() << +color.red << " " << +color.green << " " << +color.blue);
        // No chroma: a gray of (nearly) the same lightness.
        const rgb_color gray = adjusted_color(color, {0.0, 0.0, 1.0});
        EXPECT_EQ(gray.red, gray.green);
        EXPECT_EQ(gray.green, gray.blue);
        EXPECT_NEAR(lightness_of(gray), lightness_of(color), 0.01);
        // No lightness: black. Lightness doubled: at least as light, white
        // for any color of lightness 0.5 or more.
        EXPECT_EQ(adjusted_color(color, {0.0, 1.0, 0.0}), (rgb_color{0, 0, 0}));
        const rgb_color lighter = adjusted_color(color, {0.0, 1.0, 2.0});
        EXPECT_GE(lightness_of(lighter), lightness_of(color) - 0.0025);
        if (lightness_of(color) >= 0.5) {
            EXPECT_EQ(lighter, (rgb_color{255, 255, 255}));
        }
        // Half the lightness: within rounding of half (coarse near black).
        if (lightness_of(color) >= 0.4) {
            EXPECT_NEAR(lightness_of(adjusted_color(color, {0.0, 1.0, 0.5})), lightness_of(color) / 2,
                        0.0025);
        }
        // Half the chroma, same hue and lightness, within rounding.
        const oklch_color before = oklch_from_oklab(oklab_from_rgb(color));
        const oklch_color half = oklch_from_oklab(oklab_from_rgb(adjusted_color(color, {0.0, 0.5, 1.0})));
        EXPECT_NEAR(half.chroma, before.chroma / 2, 0.01);
        EXPECT_NEAR(half.lightness, before.lightness, 0.01);
        if (before.chroma > 0.1) {
            EXPECT_NEAR(std::remainder(half.hue - before.hue, 360.0), 0.0, 2.0);
        }
    }
}

// A gray has no chroma, so no factor or turn gives it any: every one of the
// 256 grays comes back as itself, and at any lightness factor as a gray
// (#7f7f7f came back #847f70 at a chroma factor of a million, #9b7b00 at a
// hundred million, from the conversion's rounding alone).
TEST(AdjustedColor, AGrayStaysAGrayAtAnyChromaFactorAndTurn)
{
    EXPECT_EQ(adjusted_color({127, 127, 127}, {0.0, 1e6, 1.0}), (rgb_color{127, 127, 127}));
    for (int k = 0; k < 256; ++k) {
        const auto v = static_cast<std::uint8_t>(k);
        const rgb_color gray{v, v, v};
        for (const double chroma : {0.0, 0.5, 2.0, 1e3, 1e6, 1e8, 1e300}) {
            for (const double degrees : {0.0, 37.5, 90.0, 180.0, -123.25, 1e9}) {
                ASSERT_EQ(adjusted_color(gray, {degrees, chroma, 1.0}), gray)
                    << k << " chroma " << chroma << " turned " << degrees;
                for (const double lightness : {0.37, 0.999, 1.001, 1.9}) {
                    const rgb_color got = adjusted_color(gray, {degrees, chroma, lightness});
                    ASSERT_TRUE(got.red == got.green && got.green == got.blue)
                        << k << " chroma " << chroma << " turned " << degrees << " lightness " << lightness;
                }
            }
        }
    }
}

TEST(AdjustedColors, ChangesOnlyTheRangeAndRefusesBadRangesAndNumbers)
{
    const slot_colors colors = sample_colors();
    const color_adjustment turn{120.0, 1.0, 1.0};
    const slot_colors got = adjusted_colors(colors, {2, 4}, turn);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        EXPECT_EQ(got[i], i >= 2 && i <= 4 ? adjusted_color(colors[i], turn) : colors[i]) << i;
    }
    // A third of a turn moves red towards green and green towards blue.
    EXPECT_GT(got[2].green, got[2].red);
    EXPECT_GT(got[3].blue, got[3].green);

    const color_range bad_ranges[] = {{5, 4}, {0, 16}, {16, 16}};
    for (const color_range& range : bad_ranges) {
        EXPECT_FALSE(is_color_range(range, 1));
        EXPECT_EQ(adjusted_colors(colors, range, turn), colors);
    }
    const color_adjustment bad_adjustments[] = {{std::nan(""), 1.0, 1.0},
                                                {INFINITY, 1.0, 1.0},
                                                {0.0, -0.5, 1.0},
                                                {0.0, 1.0, -1.0},
                                                {0.0, INFINITY, 1.0}};
    for (const color_adjustment& adjustment : bad_adjustments) {
        EXPECT_FALSE(is_color_adjustment(adjustment));
        EXPECT_EQ(adjusted_colors(colors, {0, 15}, adjustment), colors);
    }
    EXPECT_TRUE(is_color_range({7, 7}, 1));
    EXPECT_FALSE(is_color_range({7, 8}, RAMP_MIN_COLORS));
    EXPECT_TRUE(is_color_range({7, 9}, RAMP_MIN_COLORS));
}

// The 8-bit sRGB gray of Oklab lightness L: linear L^3, encoded by the
// standard's formula through the C library, rounded half up.
std::uint8_t reference_gray(double lightness)
{
    const double linear = lightness * lightness * lightness;
    const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::floor(encoded * 255 + 0.5));
}

TEST(RampedColors, BlackToWhiteIsEvenInLightness)
{
    slot_colors colors = sample_colors();
    colors[0] = {0, 0, 0};
    colors[15] = {255, 255, 255};
    const slot_colors ramp = ramped_colors(colors, {0, 15});
    for (std::size_t k = 0; k < 16; ++k) {
        const std::uint8_t gray = reference_gray(static_cast<double>(k) / 15);
        EXPECT_EQ(ramp[k], (rgb_color{gray, gray, gray})) << k;
    }
}

TEST(RampedColors, KeepsTheEndsAndTheColorsOutsideAndStepsEvenly)
{
    const slot_colors colors = sample_colors();
    const color_range range{4, 10};  // blue to violet over 6 steps
    const slot_colors ramp = ramped_colors(colors, range);
    const oklab_color from = oklab_from_rgb(colors[range.first]);
    const oklab_color to = oklab_from_rgb(colors[range.last]);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i <= range.first || i >= range.last) {
            EXPECT_EQ(ramp[i], colors[i]) << i;
            continue;
        }
        const double t = static_cast<double>(i - range.first) / 6;
        const oklab_color got = oklab_from_rgb(ramp[i]);
        EXPECT_NEAR(got.lightness, from.lightness + (to.lightness - from.lightness) * t, 0.005) << i;
        EXPECT_NEAR(got.a, from.a + (to.a - from.a) * t, 0.01) << i;
        EXPECT_NEAR(got.b, from.b + (to.b - from.b) * t, 0.01) << i;
    }
    // Two colors are no ramp.
    EXPECT_EQ(ramped_colors(colors, {4, 5}), colors);
    // Equal ends give that color all along.
    slot_colors flat = colors;
    flat[15] = flat[9];
    const slot_colors same = ramped_colors(flat, {9, 15});
    EXPECT_TRUE(std::all_of(same.begin() + 9, same.end(), [&](const rgb_color& c) { return c == flat[9]; }));
}

TEST(AdjustedSlot, StoresTheColorsAndKeepsEveryOtherByte)
{
    const std::vector<std::uint8_t> file = numbered_file(1100);
    const color_adjustment turn{45.0, 1.2, 0.9};
    const std::vector<std::uint8_t> got = adjusted_slot(file, 3, {1, 14}, turn);
    ASSERT_EQ(got.size(), file.size());
    const slot_colors expected = adjusted_colors(shown_slot_colors(file, 3), {1, 14}, turn);
    EXPECT_EQ(shown_slot_colors(got, 3), expected);
    for (std::size_t i = 0; i < file.size(); ++i) {
        const bool color_byte = i >= 3 * 64 + 4 && i < 3 * 64 + 60 && i % 4 != 3;
        if (!color_byte) {
            ASSERT_EQ(got[i], file[i])
                << "byte " << i;  // other slots, colors 1 and 16, spare bytes, the tail
        }
    }
    EXPECT_NE(got, file);

    const std::vector<std::uint8_t> ramped = ramped_slot(file, 3, {0, 15});
    EXPECT_EQ(shown_slot_colors(ramped, 3), ramped_colors(shown_slot_colors(file, 3), {0, 15}));
}

TEST(AdjustedSlot, ChangesNothingWhenNoColorChanges)
{
    const std::vector<std::uint8_t> file = numbered_file(100);  // slot 1 partial, slot 2 past the end
    for (const int slot : {0, 1, 2, 15}) {
        EXPECT_EQ(adjusted_slot(file, slot, {0, 15}, {}), file) << slot;
        EXPECT_EQ(adjusted_slot(file, slot, {0, 15}, {360.0, 1.0, 1.0}), file) << slot;
    }
    EXPECT_EQ(adjusted_slot(file, 16, {0, 15}, {90.0, 1.0, 1.0}), file);
    EXPECT_EQ(adjusted_slot(file, -1, {0, 15}, {90.0, 1.0, 1.0}), file);
    EXPECT_EQ(ramped_slot(file, 0, {3, 4}), file);
}

TEST(AdjustedSlot, ExtendsAShortFileAsStoringDoes)
{
    const std::vector<std::uint8_t> file = numbered_file(100);
    const std::vector<std::uint8_t> got = adjusted_slot(file, 2, {0, 0}, {0.0, 1.0, 0.5});
    ASSERT_EQ(got.size(), 3U * 64);
    // Color 1 of a slot past the end shows as blue 255: at half lightness.
    const rgb_color half_blue = adjusted_color({0, 0, 255}, {0.0, 1.0, 0.5});
    EXPECT_EQ(got[128], half_blue.blue);
    EXPECT_EQ(got[129], half_blue.green);
    EXPECT_EQ(got[130], half_blue.red);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), got.begin()));
    EXPECT_TRUE(std::all_of(got.begin() + 132, got.end(), [](std::uint8_t byte) { return byte == 0; }));
}

// FNV-1a over every byte of adjusted and ramped colors across a sweep.
std::uint64_t variants_digest()
{
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ULL; };
    const auto mix_color = [&mix](const rgb_color& color) {
        mix(color.red);
        mix(color.green);
        mix(color.blue);
    };
    const color_adjustment adjustments[] = {
        {30.0, 1.0, 1.0}, {-145.5, 1.25, 0.9}, {180.0, 2.0, 1.0}, {7.25, 0.5, 1.3}, {90.0, 3.0, 0.7}};
    for (int r = 0; r < 256; r += 7) {
        for (int g = 0; g < 256; g += 7) {
            for (int b = 0; b < 256; b += 7) {
                const rgb_color color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                      static_cast<std::uint8_t>(b)};
                for (const color_adjustment& adjustment : adjustments) {
                    mix_color(adjusted_color(color, adjustment));
                }
                slot_colors ends{};
                ends[0] = color;
                ends[15] = {static_cast<std::uint8_t>(255 - r), static_cast<std::uint8_t>(b),
                            static_cast<std::uint8_t>(g)};
                for (const rgb_color& ramped : ramped_colors(ends, {0, 15})) {
                    mix_color(ramped);
                }
            }
        }
    }
    return hash;
}

// The same bytes from every compiler and machine the project builds for:
// this digest came out the same from g++ 12 (x86-64, x86-64 with FMA, arm64
// under qemu), clang 14 (with FMA) and Emscripten. A change that moves it
// changes what files palslots and the page write.
TEST(SlotVariants, GiveTheSameBytesOnEveryCompiler)
{
    EXPECT_EQ(variants_digest(), 0xad191bd482779f2cULL);
}

}  // namespace
