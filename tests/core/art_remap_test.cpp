// Any art indexed to a slot: the nearest colors, each dithering on small
// images whose result is known, the transparent index and its tRNS, the
// count of pixels indexed though not opaque, the written PNG's chunks, and
// the same bytes from every compiler.
#include "art_recolor.h"
#include "art_remap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr rgb_color BLACK{0, 0, 0};
constexpr rgb_color WHITE{255, 255, 255};

// A slot of black and white alone: every other color black, which ties
// with color 0 and so is never taken.
slot_colors black_and_white()
{
    slot_colors slot{};
    slot.fill(BLACK);
    slot[1] = WHITE;
    return slot;
}

// An image of `width` x `height` pixels, each `color(x, y)` as R G B A.
template <typename F>
rgba_pixels image_of(std::uint32_t width, std::uint32_t height, F color)
{
    rgba_pixels image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    image.pixels.resize(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 4> c = color(x, y);
            std::copy(c.begin(), c.end(),
                      image.pixels.begin() + static_cast<std::ptrdiff_t>((std::size_t{y} * width + x) * 4));
        }
    }
    return image;
}

rgba_pixels flat_gray(std::uint32_t side, std::uint8_t gray)
{
    return image_of(side, side, [gray](std::uint32_t, std::uint32_t) {
        return std::array<std::uint8_t, 4>{gray, gray, gray, 255};
    });
}

std::vector<std::uint8_t> indices_of(const rgba_pixels& image, const slot_colors& slot, dithering dither,
                                     std::optional<std::size_t> transparent = std::nullopt)
{
    std::uint64_t translucent = 0;
    return remapped_indices(image, slot, dither, transparent, translucent);
}

// The indices of a written PNG, decoded by the art reader's own means.
std::vector<std::uint8_t> decoded_indices(const std::vector<std::uint8_t>& png)
{
    const png_chunks chunks = read_png_chunks(png);
    EXPECT_EQ(chunks.error, "");
    const rgba_pixels pixels = art_indices(png, chunks);
    std::vector<std::uint8_t> indices;
    for (std::size_t i = 0; i < pixels.pixels.size(); i += 4) {
        indices.push_back(pixels.pixels[i]);
    }
    return indices;
}

// The first gray (R = G = B) that the slot of black and white shows white.
std::uint8_t first_white_gray()
{
    const rgba_pixels ramp = image_of(256, 1, [](std::uint32_t x, std::uint32_t) {
        const auto v = static_cast<std::uint8_t>(x);
        return std::array<std::uint8_t, 4>{v, v, v, 255};
    });
    const std::vector<std::uint8_t> indices = indices_of(ramp, black_and_white(), dithering::none);
    const auto white = std::find(indices.begin(), indices.end(), 1);
    EXPECT_TRUE(std::all_of(white, indices.end(), [](std::uint8_t i) { return i == 1; }));
    return static_cast<std::uint8_t>(white - indices.begin());
}

TEST(NearestColor, IsTheLeastOklabDistanceAndTheLowerIndexOfATie)
{
    std::array<oklab_color, SLOT_COLORS> palette{};
    palette.fill({0.5, 0.0, 0.0});
    palette[3] = {0.7, 0.1, 0.0};
    palette[9] = {0.7, 0.1, 0.0};
    palette[12] = {0.2, 0.0, -0.1};
    EXPECT_EQ(nearest_color(palette, {0.69, 0.09, 0.0}, std::nullopt), 3U);
    EXPECT_EQ(nearest_color(palette, {0.69, 0.09, 0.0}, 3), 9U);
    EXPECT_EQ(nearest_color(palette, {0.2, 0.0, -0.09}, std::nullopt), 12U);
    EXPECT_EQ(nearest_color(palette, {0.5, 0.0, 0.01}, std::nullopt), 0U);
    EXPECT_EQ(nearest_color(palette, {0.5, 0.0, 0.01}, 0), 1U);
}

TEST(Remap, WithoutDitheringEachColorTakesItsNearestAndASlotColorItself)
{
    slot_colors slot{};
    for (std::size_t k = 0; k < SLOT_COLORS; ++k) {
        slot[k] = {static_cast<std::uint8_t>(k * 17), static_cast<std::uint8_t>(255 - k * 13),
                   static_cast<std::uint8_t>((k * 71) % 256)};
    }
    const rgba_pixels image = image_of(16, 1, [&slot](std::uint32_t x, std::uint32_t) {
        const rgb_color c = slot[15 - x];
        return std::array<std::uint8_t, 4>{c.red, c.green, c.blue, 255};
    });
    const std::vector<std::uint8_t> indices = indices_of(image, slot, dithering::none);
    for (std::size_t x = 0; x < 16; ++x) {
        EXPECT_EQ(indices[x], 15 - x);
    }
    // Pure red is nearer in Oklab to a pink than to a dark red, which is
    // nearer to it in sRGB's own numbers (squared distances 13225 against 32768).
    slot.fill({140, 0, 0});
    slot[5] = {255, 128, 128};
    const rgba_pixels red = image_of(1, 1, [](std::uint32_t, std::uint32_t) {
        return std::array<std::uint8_t, 4>{255, 0, 0, 255};
    });
    EXPECT_EQ(indices_of(red, slot, dithering::none), std::vector<std::uint8_t>{5});
}

// The Bayer matrix as it is printed, row by row.
constexpr std::array<std::array<int, 8>, 8> BAYER = {{{0, 32, 8, 40, 2, 34, 10, 42},
                                                      {48, 16, 56, 24, 50, 18, 58, 26},
                                                      {12, 44, 4, 36, 14, 46, 6, 38},
                                                      {60, 28, 52, 20, 62, 30, 54, 22},
                                                      {3, 35, 11, 43, 1, 33, 9, 41},
                                                      {51, 19, 59, 27, 49, 17, 57, 25},
                                                      {15, 47, 7, 39, 13, 45, 5, 37},
                                                      {63, 31, 55, 23, 61, 29, 53, 21}}};

TEST(OrderedDithering, UsesTheBayerMatrixAndOffsetsOfMinus16To16)
{
    for (std::size_t y = 0; y < 8; ++y) {
        for (std::size_t x = 0; x < 8; ++x) {
            EXPECT_EQ(bayer_entry(x, y), BAYER[y][x]) << x << ", " << y;
        }
    }
    for (int m = 0; m < 64; ++m) {
        EXPECT_EQ(ordered_offset(m), std::lround((2.0 * m - 63.0) / 4.0)) << m;
        EXPECT_EQ(ordered_offset(m), -ordered_offset(63 - m)) << m;
    }
}

TEST(OrderedDithering, ShadesAFlatGrayByTheMatrixAndRepeatsEvery8Pixels)
{
    const int threshold = first_white_gray();
    ASSERT_GT(threshold, 20);
    ASSERT_LT(threshold, 235);
    for (const int below : {-16, -5, 0, 3, 9, 17}) {
        const auto gray = static_cast<std::uint8_t>(threshold - below);
        const std::vector<std::uint8_t> indices =
            indices_of(flat_gray(20, gray), black_and_white(), dithering::ordered);
        for (std::size_t y = 0; y < 20; ++y) {
            for (std::size_t x = 0; x < 20; ++x) {
                const long offset = std::lround((2.0 * BAYER[y % 8][x % 8] - 63.0) / 4.0);
                const std::uint8_t white = offset >= below ? 1 : 0;
                ASSERT_EQ(indices[y * 20 + x], white) << "gray " << int{gray} << " at " << x << ", " << y;
            }
        }
    }
}

TEST(DiffusionDithering, KeepsTheLinearLightOfAFlatGray)
{
    // sRGB 188 is 0.503 in linear light: about half white (the error that
    // leaves the image's edges aside). Error carried in sRGB's numbers
    // would make 74% of it white, no dithering all.
    const std::vector<std::uint8_t> indices =
        indices_of(flat_gray(32, 188), black_and_white(), dithering::diffusion);
    const auto whites = static_cast<double>(std::count(indices.begin(), indices.end(), 1));
    EXPECT_NEAR(whites / 1024.0, linear_from_srgb8(188), 0.02);
}

TEST(DiffusionDithering, RunsLeftToRightThenRightToLeft)
{
    // Gray 14 alone takes black; after gray 16, which takes black too, it
    // receives 7/16 of 16's light and takes gray 60. The first row runs
    // left to right, the second right to left: 16 comes first in each.
    slot_colors slot = black_and_white();
    slot[2] = {60, 60, 60};
    constexpr std::array<std::array<std::uint8_t, 5>, 2> GRAYS = {{{16, 14, 0, 0, 0}, {0, 0, 0, 14, 16}}};
    const rgba_pixels image = image_of(5, 2, [&GRAYS](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t v = GRAYS[y][x];
        return std::array<std::uint8_t, 4>{v, v, v, 255};
    });
    EXPECT_EQ(indices_of(image, slot, dithering::none), std::vector<std::uint8_t>(10, 0));
    EXPECT_EQ(indices_of(image, slot, dithering::diffusion),
              (std::vector<std::uint8_t>{0, 2, 0, 0, 0, 0, 0, 0, 2, 0}));
}

struct transparency_case {
    std::optional<std::size_t> transparent;
    std::vector<std::uint8_t> indices;
    std::uint64_t translucent;
    std::vector<std::uint8_t> trns;  // empty: no tRNS chunk
};

class RemapTransparency : public testing::TestWithParam<transparency_case> {};

TEST_P(RemapTransparency, GivesPixelsBelowAlpha128IndexKOrCountsThem)
{
    const transparency_case& c = GetParam();
    slot_colors slot{};
    slot.fill({10, 200, 10});
    slot[0] = BLACK;
    slot[1] = WHITE;
    slot[2] = {200, 200, 200};
    const rgba_pixels image = image_of(5, 1, [](std::uint32_t x, std::uint32_t) {
        constexpr std::array<std::array<std::uint8_t, 4>, 5> PIXELS = {
            {{0, 0, 0, 255}, {255, 255, 255, 127}, {255, 255, 255, 128}, {250, 250, 250, 0}, {5, 5, 5, 1}}};
        return PIXELS[x];
    });
    for (const dithering dither : {dithering::none, dithering::ordered, dithering::diffusion}) {
        const std::vector<std::uint8_t> png = encode_png_pixels(image, 4);  // the art as a PNG file, RGBA
        const art_remapping result = remap_art(png, slot, dither, c.transparent);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.translucent, c.translucent);
        if (dither != dithering::ordered) {  // ordered moves white 255 and black 0 alike
            EXPECT_EQ(decoded_indices(result.bytes), c.indices);
        }
        const png_chunks chunks = read_png_chunks(result.bytes);
        ASSERT_EQ(chunks.error, "");
        std::vector<std::string> types;
        std::vector<std::uint8_t> trns;
        for (const png_chunk& chunk : chunks.chunks) {
            types.emplace_back(chunk.type.begin(), chunk.type.end());
            if (types.back() == "tRNS") {
                trns.assign(result.bytes.begin() + static_cast<std::ptrdiff_t>(chunk.at + 8),
                            result.bytes.begin() + static_cast<std::ptrdiff_t>(chunk.at + 8 + chunk.length));
            }
        }
        const std::vector<std::string> want =
            c.trns.empty() ? std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}
                           : std::vector<std::string>{"IHDR", "PLTE", "tRNS", "IDAT", "IEND"};
        EXPECT_EQ(types, want);
        EXPECT_EQ(trns, c.trns);
        EXPECT_EQ(chunks.header.bit_depth, 8);
        EXPECT_EQ(chunks.header.color_type, PNG_INDEXED);
        EXPECT_EQ(art_palette(result.bytes, chunks), std::vector<rgb_color>(slot.begin(), slot.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RemapTransparency,
                         testing::Values(
                             // Without K: every pixel by its color, the three below 128 counted.
                             transparency_case{std::nullopt, {0, 1, 1, 1, 0}, 3, {}},
                             // K 1, white: the opaque white may not take it, and takes the light gray.
                             transparency_case{1, {0, 1, 2, 1, 1}, 0, {255, 0}},
                             // K 4: tRNS of five entries, the last 0.
                             transparency_case{4, {0, 4, 1, 4, 4}, 0, {255, 255, 255, 255, 0}}));

TEST(Remap, TakesArtOfEveryColorTypeAndRefusesWhatNoReaderShows)
{
    slot_colors slot = black_and_white();
    const rgba_pixels image = image_of(3, 2, [](std::uint32_t x, std::uint32_t y) {
        const auto v = static_cast<std::uint8_t>(x * 120 + y * 10);
        return std::array<std::uint8_t, 4>{v, v, v, 255};
    });
    std::vector<std::uint8_t> first;
    for (const int channels : {1, 2, 3, 4}) {
        const art_remapping result = remap_art(encode_png_pixels(image, channels), slot, dithering::none, {});
        ASSERT_EQ(result.error, "") << channels;
        if (first.empty()) {
            first = result.bytes;
        }
        EXPECT_EQ(result.bytes, first) << "channels " << channels;
    }
    EXPECT_EQ(decoded_indices(first), (std::vector<std::uint8_t>{0, 1, 1, 0, 1, 1}));
    // Indexed art by its palette's colors: the remap of a remap is itself.
    EXPECT_EQ(remap_art(first, slot, dithering::none, {}).bytes, first);

    std::vector<std::uint8_t> broken = first;
    broken[45] ^= 1U;  // a byte of PLTE's colors
    const art_remapping refused = remap_art(broken, slot, dithering::none, {});
    EXPECT_TRUE(refused.bytes.empty());
    EXPECT_NE(refused.error.find("the PLTE chunk's CRC is 0x"), std::string::npos) << refused.error;
    const std::vector<std::uint8_t> none = {1, 2, 3};
    EXPECT_NE(remap_art(none, slot, dithering::none, {}).error, "");
    EXPECT_EQ(remap_art(first, slot, dithering::none, 16).error, "the transparent index is 0 to 15");
}

TEST(DitheringNamed, KnowsTheThreeNames)
{
    EXPECT_EQ(dithering_named("none"), dithering::none);
    EXPECT_EQ(dithering_named("ordered"), dithering::ordered);
    EXPECT_EQ(dithering_named("diffusion"), dithering::diffusion);
    EXPECT_EQ(dithering_named("Ordered"), std::nullopt);
    EXPECT_EQ(dithering_named(""), std::nullopt);
}

// FNV-1a over the PNGs remap makes of a 64 x 48 image of many colors and
// alphas in a slot of many hues, by each dithering, with and without K.
std::uint64_t remap_digest()
{
    std::uint64_t hash = 14695981039346656037ULL;
    slot_colors slot{};
    for (std::size_t k = 0; k < SLOT_COLORS; ++k) {
        slot[k] = {static_cast<std::uint8_t>((k * 97 + 13) % 256),
                   static_cast<std::uint8_t>((k * 53 + 200) % 256),
                   static_cast<std::uint8_t>((k * 151 + 7) % 256)};
    }
    const rgba_pixels image = image_of(64, 48, [](std::uint32_t x, std::uint32_t y) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                                           static_cast<std::uint8_t>((x * y) % 256),
                                           static_cast<std::uint8_t>((x + y * 3) % 7 == 0 ? 60 : 255)};
    });
    const std::vector<std::uint8_t> art = encode_png_pixels(image, 4);
    for (const dithering dither : {dithering::none, dithering::ordered, dithering::diffusion}) {
        for (const std::optional<std::size_t> transparent :
             {std::optional<std::size_t>{}, std::optional<std::size_t>{6}}) {
            for (const std::uint8_t byte : remap_art(art, slot, dither, transparent).bytes) {
                hash = (hash ^ byte) * 1099511628211ULL;
            }
        }
    }
    return hash;
}

// The same bytes from every compiler the project builds with: this digest
// came out the same from g++ 12 (x86-64, and x86-64-v3 with FMA), clang 14
// and Emscripten (wasm32, run by node). A change that moves it changes the
// files remap writes.
TEST(Remap, GivesTheSameBytesOnEveryCompiler)
{
    EXPECT_EQ(remap_digest(), 0x197bacfd4093ce6aULL);
}

}  // namespace
