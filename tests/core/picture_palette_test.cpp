// A palette made from a picture: exactly the colors of art of few colors,
// from every kind of PNG; transparent pixels left out; a gradient split
// evenly; separated clusters found; the same bytes on every compiler.
#include "art_images.h"
#include "oklab.h"
#include "picture_palette.h"
#include "png_chunks.h"
#include "png_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using art_images::indexed_art;
using art_images::indexed_png;

rgba_pixels pixels_of(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba)
{
    rgba_pixels image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    image.pixels = rgba;
    return image;
}

void add_pixel(std::vector<std::uint8_t>& rgba, const rgb_color& c, std::uint8_t alpha = 255)
{
    rgba.insert(rgba.end(), {c.red, c.green, c.blue, alpha});
}

double lightness(const rgb_color& c)
{
    return oklab_from_rgb(c).lightness;
}

double distance(const oklab_color& x, const oklab_color& y)
{
    return std::sqrt((x.lightness - y.lightness) * (x.lightness - y.lightness) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}

// Five colors, dark to light, each of another count of pixels.
constexpr std::array<rgb_color, 5> FIVE = {
    {{10, 20, 30}, {200, 30, 30}, {30, 160, 60}, {100, 200, 250}, {250, 250, 240}}};

rgba_pixels five_colors()
{
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < FIVE.size(); ++i) {
        for (std::size_t n = 0; n <= i * 3; ++n) {
            add_pixel(rgba, FIVE[(i * 2 + n) % FIVE.size()]);
        }
    }
    return pixels_of(static_cast<std::uint32_t>(rgba.size() / 4), 1, rgba);
}

TEST(PictureColors, FewColorsGiveExactlyThemDarkToLightTheLightestRepeated)
{
    for (const std::size_t count : {5U, 6U, 16U}) {
        const picture_palette got = palette_of_pixels(five_colors(), count);
        ASSERT_EQ(got.error, "");
        ASSERT_EQ(got.colors.size(), count);
        EXPECT_TRUE(std::equal(FIVE.begin(), FIVE.end(), got.colors.begin())) << count;
        for (std::size_t i = FIVE.size(); i < count; ++i) {
            EXPECT_EQ(got.colors[i], FIVE.back()) << i;
        }
        EXPECT_EQ(got.distinct, 5U);
        EXPECT_EQ(got.mean_error, 0.0);
    }
    // Four of five: one color is shown in another, and the figure says how far.
    const picture_palette four = palette_of_pixels(five_colors(), 4);
    ASSERT_EQ(four.colors.size(), 4U);
    EXPECT_GT(four.mean_error, 0.0);
    EXPECT_TRUE(
        std::is_sorted(four.colors.begin(), four.colors.end(),
                       [](const rgb_color& x, const rgb_color& y) { return lightness(x) < lightness(y); }));
    EXPECT_DOUBLE_EQ(four.mean_error, mean_palette_error(five_colors(), four.colors));
}

// A PNG of `type` and `depth` whose rows (filter bytes included) are `rows`.
std::vector<std::uint8_t> png_of(std::uint32_t width, std::uint32_t height, std::uint8_t depth,
                                 std::uint8_t type, const std::vector<std::uint8_t>& rows)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    append_u32(header, width);
    append_u32(header, height);
    header.insert(header.end(), {depth, type, 0, 0, 0});
    art_images::chunk(out, "IHDR", header);
    art_images::chunk(out, "IDAT", art_images::stored_zlib(rows));
    art_images::chunk(out, "IEND", {});
    return out;
}

struct picture_case {
    const char* name;
    std::vector<std::uint8_t> png;
    std::vector<rgb_color> colors;  // the distinct colors, dark to light
};

std::vector<picture_case> picture_cases()
{
    std::vector<picture_case> cases;
    // Indexed at 1 and 4 bits; entries no pixel uses are no colors of it.
    cases.push_back(
        {"indexed 1 bit",
         indexed_png(
             {5, 2, 1, {0, 1, 1, 0, 1, 1, 1, 1, 1, 0}, {{250, 10, 10}, {5, 5, 80}}, {}, false, false}),
         {{5, 5, 80}, {250, 10, 10}}});
    cases.push_back(
        {"indexed 4 bits",
         indexed_png({3, 2, 4, {2, 0, 2, 0, 2, 2}, {{0, 0, 0}, {1, 2, 3}, {90, 200, 90}}, {}, false, false}),
         {{0, 0, 0}, {90, 200, 90}}});
    // 8-bit RGB and RGBA (one pixel of alpha 127, left out), 8-bit gray.
    rgba_pixels rgb = pixels_of(2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255});
    cases.push_back({"RGB", encode_png_pixels(rgb, 3), {{0, 0, 255}, {255, 0, 0}}});
    rgb.pixels[3] = 127;
    rgb.pixels[11] = 127;
    cases.push_back({"RGBA", encode_png_pixels(rgb, 4), {{0, 0, 255}}});
    const rgba_pixels gray = pixels_of(3, 1, {7, 7, 7, 255, 200, 200, 200, 255, 7, 7, 7, 255});
    cases.push_back({"gray", encode_png_pixels(gray, 1), {{7, 7, 7}, {200, 200, 200}}});
    cases.push_back({"gray and alpha", encode_png_pixels(gray, 2), {{7, 7, 7}, {200, 200, 200}}});
    // 16 bits a channel, rounded to the nearest 8-bit value: 0x8080 is 128,
    // 0x0101 is 1, 0xfffe is 255.
    cases.push_back({"gray 16 bits",
                     png_of(3, 1, 16, PNG_GRAY, {0, 0x80, 0x80, 0x01, 0x01, 0xff, 0xfe}),
                     {{1, 1, 1}, {128, 128, 128}, {255, 255, 255}}});
    cases.push_back(
        {"RGB 16 bits", png_of(1, 1, 16, PNG_RGB, {0, 0x80, 0x80, 0x01, 0x01, 0xff, 0xfe}), {{128, 1, 255}}});
    return cases;
}

TEST(PictureColors, EveryKindOfPngGivesItsOwnColors)
{
    for (const picture_case& c : picture_cases()) {
        SCOPED_TRACE(c.name);
        const picture_palette got = palette_from_picture(c.png, 16);
        ASSERT_EQ(got.error, "");
        ASSERT_EQ(got.colors.size(), 16U);
        EXPECT_EQ(got.distinct, c.colors.size());
        EXPECT_TRUE(std::equal(c.colors.begin(), c.colors.end(), got.colors.begin()));
        EXPECT_EQ(got.colors.back(), c.colors.back());
        EXPECT_EQ(got.mean_error, 0.0);
    }
}

TEST(PictureColors, PixelsOfAlphaBelow128AreLeftOut)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 40; ++i) {
        add_pixel(rgba, FIVE[static_cast<std::size_t>(i % 3)]);
        // Many pixels of other colors, nearly opaque but not quite, and
        // fully transparent: none counts.
        add_pixel(rgba, {static_cast<std::uint8_t>(i * 6), 255, static_cast<std::uint8_t>(255 - i)}, 127);
        add_pixel(rgba, {255, static_cast<std::uint8_t>(i), 0}, 0);
    }
    const picture_palette three = palette_of_pixels(pixels_of(120, 1, rgba), 3);
    ASSERT_EQ(three.error, "");
    EXPECT_EQ(three.colors, std::vector<rgb_color>(FIVE.begin(), FIVE.begin() + 3));
    EXPECT_EQ(three.opaque, 40U);
    EXPECT_EQ(three.mean_error, 0.0);
    // Alpha 128 counts.
    add_pixel(rgba, {0, 255, 255}, 128);
    const picture_palette four = palette_of_pixels(pixels_of(121, 1, rgba), 16);
    EXPECT_EQ(four.distinct, 4U);
    EXPECT_NE(std::find(four.colors.begin(), four.colors.end(), rgb_color{0, 255, 255}), four.colors.end());
}

TEST(PictureColors, RefusesAPictureWithoutOpaquePixelsAndCountsOutOfRange)
{
    const rgba_pixels clear = pixels_of(2, 1, {1, 2, 3, 0, 4, 5, 6, 127});
    EXPECT_EQ(palette_of_pixels(clear, 16).error,
              "the image has no opaque pixel (of alpha 128 or more) to take colors from");
    EXPECT_TRUE(palette_of_pixels(clear, 16).colors.empty());
    EXPECT_NE(palette_of_pixels(five_colors(), 0).error, "");
    EXPECT_NE(palette_of_pixels(five_colors(), 17).error, "");
    EXPECT_EQ(palette_of_pixels(five_colors(), 1).error, "");
}

TEST(PictureColors, RefusesABrokenPngBeforeDecodingIt)
{
    std::vector<std::uint8_t> png = picture_cases()[2].png;
    png[png.size() - 20] ^= 0x55U;  // inside the image data: its CRC, or the data, is wrong
    const picture_palette got = palette_from_picture(png, 16);
    EXPECT_EQ(got.error.rfind("byte ", 0), 0U) << got.error;
    EXPECT_TRUE(got.colors.empty());
}

// 256 colors evenly along a line in Oklab, from a dark blue to a light
// orange, each one pixel.
rgba_pixels gradient()
{
    const oklab_color from = oklab_from_rgb({20, 30, 110});
    const oklab_color to = oklab_from_rgb({250, 190, 120});
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        const oklab_color c{from.lightness + (to.lightness - from.lightness) * t,
                            from.a + (to.a - from.a) * t, from.b + (to.b - from.b) * t};
        const linear_rgb linear = linear_from_oklab(c);
        add_pixel(rgba, {srgb8_from_linear(linear.red), srgb8_from_linear(linear.green),
                         srgb8_from_linear(linear.blue)});
    }
    return pixels_of(256, 1, rgba);
}

// Two colors of an even gradient lie a quarter and three quarters along it
// (each the median of its half); sixteen split it into even steps, each
// near the line, and come within a 64th of its length of every pixel.
TEST(PictureColors, AGradientIsSplitEvenly)
{
    const oklab_color from = oklab_from_rgb({20, 30, 110});
    const oklab_color to = oklab_from_rgb({250, 190, 120});
    const double length = distance(from, to);
    const auto along = [&](const rgb_color& c) {
        const oklab_color lab = oklab_from_rgb(c);
        return ((lab.lightness - from.lightness) * (to.lightness - from.lightness) +
                (lab.a - from.a) * (to.a - from.a) + (lab.b - from.b) * (to.b - from.b)) /
               (length * length);
    };
    const picture_palette two = palette_of_pixels(gradient(), 2);
    ASSERT_EQ(two.error, "");
    EXPECT_NEAR(along(two.colors[0]), 0.25, 0.02);
    EXPECT_NEAR(along(two.colors[1]), 0.75, 0.02);
    const picture_palette sixteen = palette_of_pixels(gradient(), 16);
    ASSERT_EQ(sixteen.colors.size(), 16U);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(along(sixteen.colors[i]), (static_cast<double>(i) + 0.5) / 16.0, 0.015) << i;
    }
    EXPECT_LT(sixteen.mean_error, length / 64.0 * 100.0 * 1.1);
    EXPECT_GT(sixteen.mean_error, 0.0);
}

// Four tight clouds of colors far apart, of unequal size: four colors are
// one in each cloud, near its middle, whatever its weight.
TEST(PictureColors, SeparatedCloudsAreFoundEachByOneColor)
{
    const std::vector<rgb_color> middles = {{30, 30, 30}, {200, 40, 40}, {40, 180, 60}, {230, 230, 250}};
    std::vector<std::uint8_t> rgba;
    std::uint32_t state = 12345;
    const auto jitter = [&state](std::uint8_t v) {
        state = state * 1103515245U + 12345U;
        return static_cast<std::uint8_t>(v + static_cast<int>((state >> 16U) % 9U) - 4);
    };
    for (std::size_t cloud = 0; cloud < middles.size(); ++cloud) {
        for (std::size_t n = 0; n < 50 + cloud * 300; ++n) {
            const rgb_color& m = middles[cloud];
            add_pixel(rgba, {jitter(m.red), jitter(m.green), jitter(m.blue)});
        }
    }
    const picture_palette got =
        palette_of_pixels(pixels_of(static_cast<std::uint32_t>(rgba.size() / 4), 1, rgba), 4);
    ASSERT_EQ(got.error, "");
    EXPECT_GT(got.distinct, 16U);
    for (std::size_t cloud = 0; cloud < middles.size(); ++cloud) {
        EXPECT_LT(distance(oklab_from_rgb(got.colors[cloud]), oklab_from_rgb(middles[cloud])), 0.01) << cloud;
    }
}

// A photograph-like picture of `width` x `height`: smooth waves of color
// with noise, from `seed`; some pixels transparent.
rgba_pixels noisy_picture(std::uint32_t width, std::uint32_t height, std::uint32_t seed)
{
    std::vector<std::uint8_t> rgba;
    std::uint32_t state = seed;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            state = state * 1664525U + 1013904223U;
            const auto noise = static_cast<int>((state >> 24U) % 24U);
            add_pixel(
                rgba,
                {static_cast<std::uint8_t>((x * 255U / width + static_cast<std::uint32_t>(noise)) % 256U),
                 static_cast<std::uint8_t>((y * 180U / height + x * 3U + static_cast<std::uint32_t>(noise)) %
                                           256U),
                 static_cast<std::uint8_t>((x * y / 7U + seed) % 256U)},
                (state >> 8U) % 17U == 0 ? 40 : 255);
        }
    }
    return pixels_of(width, height, rgba);
}

constexpr std::uint64_t FNV_START = 14695981039346656037ULL;

// `hash` (FNV-1a) taken on over the colors of `made` and its figure's bits.
void mix_palette(std::uint64_t& hash, const picture_palette& made)
{
    const auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ULL; };
    for (const rgb_color& c : made.colors) {
        mix(c.red);
        mix(c.green);
        mix(c.blue);
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &made.mean_error, sizeof bits);
    for (int k = 0; k < 8; ++k) {
        mix(static_cast<std::uint8_t>(bits >> (8 * k)));
    }
}

// FNV-1a over the colors and the figure's bits of palettes of every count
// made from pictures of few and of many colors (the latter over bins).
std::uint64_t palettes_digest()
{
    std::uint64_t hash = FNV_START;
    const rgba_pixels pictures[] = {noisy_picture(40, 30, 1), noisy_picture(160, 120, 7), gradient(),
                                    five_colors()};
    for (const rgba_pixels& picture : pictures) {
        for (std::size_t count = 1; count <= 16; ++count) {
            mix_palette(hash, palette_of_pixels(picture, count));
        }
    }
    return hash;
}

TEST(PictureColors, ThePictureOfManyColorsIsBinned)
{
    EXPECT_GT(palette_of_pixels(noisy_picture(160, 120, 7), 16).distinct, 8192U);
    EXPECT_LT(palette_of_pixels(noisy_picture(40, 30, 1), 16).distinct, 8192U);
}

// The same bytes from every compiler the project builds with: this digest
// came out the same from g++ 12, clang 14 (x86-64, and with FMA) and
// Emscripten (under Node); bench/quantize.sh compares g++'s palettes of the
// photographs with Emscripten's, bit for bit. A change that moves it
// changes what palslots quantize writes.
TEST(PictureColors, GiveTheSameBytesOnEveryCompiler)
{
    EXPECT_EQ(palettes_digest(), 0x30cc0b53b38e3be9ULL);
}

// A picture of more distinct colors than are worked out once each (over a
// million, a color a pixel, spread over the whole cube): its colors are
// made anew from the sorted pixels at each pass, and give what they gave
// when every picture's colors were kept, this digest of palettes of 16 and
// of 5 colors with their figures.
TEST(PictureColors, APictureOfOverAMillionColorsGivesWhatItsColorsKeptGave)
{
    constexpr std::uint32_t width = 1100;
    constexpr std::uint32_t height = 1000;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t{width} * height * 4);
    for (std::uint32_t i = 0; i < width * height; ++i) {
        const std::uint32_t key = (i * 15U) & 0xffffffU;
        add_pixel(rgba,
                  {static_cast<std::uint8_t>(key >> 16U), static_cast<std::uint8_t>(key >> 8U),
                   static_cast<std::uint8_t>(key)},
                  255);
    }
    const rgba_pixels picture = pixels_of(width, height, rgba);
    std::uint64_t hash = FNV_START;
    for (const std::size_t count : {16U, 5U}) {
        const picture_palette made = palette_of_pixels(picture, count);
        EXPECT_EQ(made.distinct, std::size_t{width} * height);
        mix_palette(hash, made);
        EXPECT_EQ(made.mean_error, mean_palette_error(picture, made.colors));
    }
    EXPECT_EQ(hash, 0xddd1e64b77dd5b9cULL);
}

}  // namespace
