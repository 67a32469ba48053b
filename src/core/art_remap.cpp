// Any art indexed to a slot (art_remap.h): the nearest slot color in Oklab
// of each pixel, dithered or not, as an indexed PNG.
#include "art_remap.h"

#include "byte_order.h"
#include "png_chunks.h"
#include "png_image_data.h"

#include <algorithm>

// No fused multiply-adds: the bytes must not depend on the compiler or the
// machine. clang (Emscripten too) takes this pragma; g++ has none, and the
// build turns contraction off for this file (CMakeLists.txt).
#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace {

// Ordered dithering takes x mod 8 and y mod 8, the side of the matrix that bayer_entry builds from
// three bits of each coordinate.
constexpr std::size_t BAYER_SIDE = 8;
// Written into IHDR. Each index is one byte, so a row is its filter byte followed by exactly width
// indices.
constexpr std::uint8_t BIT_DEPTH = 8;

// The nearest index of each 8-bit color met, remembered in a table of
// 65536 places, each holding the last color that fell on it: art of few
// colors has each worked out once, and the memory stays small for any art.
class nearest_cache {
  public:
    // The palette is held by reference, so a cache must not outlive the array it was built from.
    // `skipped` is passed on to nearest_color, so the cache never answers K.
    nearest_cache(const std::array<oklab_color, SLOT_COLORS>& palette, std::optional<std::size_t> skipped)
        : palette_(palette), skipped_(skipped), places_(PLACES, 0)
    {
    }

    std::uint8_t index_of(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        // Packs the color into 24 bits, red highest, so that it fits above the 8 low bits of a
        // place.
        const std::uint32_t key = (std::uint32_t{red} << 16U) | (std::uint32_t{green} << 8U) | blue;
        // The product wraps modulo 2^32, and its top 16 bits pick one of the 65536 places. Two
        // colors on the same place evict each other, which costs a recomputation but never a wrong
        // index, since the whole key is compared.
        const std::uint32_t place = (key * 0x9E3779B1U) >> 16U;
        // A place holds its color's 24 bits, a bit saying it holds one, and the index.
        std::uint32_t& held = places_[place];
        // The HOLDS bit tells an empty, all-zero place from one holding black, whose key is also
        // 0. Without it, black would read index 0 without ever being worked out.
        if ((held & HOLDS) == 0 || (held >> 8U) != key) {
            const std::size_t nearest = nearest_color(palette_, oklab_from_rgb({red, green, blue}), skipped_);
            // Indices stay below 16, well inside the 7 bits INDEX keeps, so key, flag and index
            // never overlap.
            held = (key << 8U) | HOLDS | static_cast<std::uint32_t>(nearest);
        }
        return static_cast<std::uint8_t>(held & INDEX);
    }

  private:
    // Must match the 16 bits the hash keeps for `place`; the two change together.
    static constexpr std::size_t PLACES = std::size_t{1} << 16U;
    static constexpr std::uint32_t HOLDS = 0x80U;
    static constexpr std::uint32_t INDEX = 0x7FU;
    const std::array<oklab_color, SLOT_COLORS>& palette_;
    std::optional<std::size_t> skipped_;
    // Zero-filled at construction: 65536 places of 4 bytes, 256 KiB whatever the art's size.
    std::vector<std::uint32_t> places_;
};

// Ordered offsets of -16 to 16 can take a channel below 0 or past 255; for example, 250 + 16 = 266
// clamps to 255.
std::uint8_t clamped_channel(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// The carried error can push a channel past either end of linear light. Clamping keeps the wanted
// color a real one, and the part cut off is not passed on.
double clamped_unit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// Serves no dithering and ordered dithering, which index each pixel by its own color, perhaps
// offset, alone, so one cache serves the whole image.
std::vector<std::uint8_t> indices_by_color(const rgba_pixels& image,
                                           const std::array<oklab_color, SLOT_COLORS>& palette, bool ordered,
                                           std::optional<std::size_t> transparent, std::uint64_t& translucent)
{
    nearest_cache cache(palette, transparent);
    // The product is taken in size_t so that width times height does not wrap in 32 bits.
    std::vector<std::uint8_t> indices(std::size_t{image.width} * image.height);
    // Walks the RGBA bytes in order, four a pixel, as the row-major index below does too, so rows
    // are taken as packed with no padding.
    const std::uint8_t* p = image.pixels.data();
    for (std::size_t y = 0; y < image.height; ++y) {
        for (std::size_t x = 0; x < image.width; ++x, p += 4) {
            std::uint8_t& index = indices[y * image.width + x];
            // With K, the pixel takes it and is done. Without K, it is counted and falls through
            // to be indexed by its color, with the offset when ordered.
            if (p[3] < OPAQUE_FROM) {
                if (transparent) {
                    index = static_cast<std::uint8_t>(*transparent);
                    continue;
                }
                ++translucent;
            }
            if (!ordered) {
                index = cache.index_of(p[0], p[1], p[2]);
                continue;
            }
            // At x = 1, y = 0 the entry is 32, so t = 1 and the offset is 0. At x = 0, y = 7 the
            // entry is 63, and every channel gains 16.
            const int offset = ordered_offset(bayer_entry(x % BAYER_SIDE, y % BAYER_SIDE));
            index = cache.index_of(clamped_channel(p[0] + offset), clamped_channel(p[1] + offset),
                                   clamped_channel(p[2] + offset));
        }
    }
    return indices;
}

// Floyd-Steinberg in linear light, serpentine (art_remap.h).
std::vector<std::uint8_t> indices_by_diffusion(const rgba_pixels& image, const slot_colors& slot,
                                               const std::array<oklab_color, SLOT_COLORS>& palette,
                                               std::optional<std::size_t> transparent,
                                               std::uint64_t& translucent)
{
    // The error is measured against each slot color in linear light, so the slot colors are
    // converted once here; nearest_color still compares them in Oklab.
    std::array<linear_rgb, SLOT_COLORS> slot_linear{};
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        slot_linear[i] = linear_from_rgb(slot[i]);
    }
    const std::size_t width = image.width;
    // The errors received by this row and the next, one place a pixel and
    // one either side, so that the kernel needs no test at the edges.
    std::vector<linear_rgb> here(width + 2, linear_rgb{0.0, 0.0, 0.0});
    // `below` gathers the errors for the next row while `here` is read for this one.
    std::vector<linear_rgb> below(width + 2, linear_rgb{0.0, 0.0, 0.0});
    std::vector<std::uint8_t> indices(width * image.height);
    for (std::size_t y = 0; y < image.height; ++y) {
        // Odd rows run right to left, so the first row (y = 0) runs left to right.
        const bool leftward = y % 2 == 1;
        for (std::size_t step = 0; step < width; ++step) {
            const std::size_t x = leftward ? width - 1 - step : step;
            const std::uint8_t* const p = &image.pixels[(y * width + x) * 4];
            std::uint8_t& index = indices[y * width + x];
            const std::size_t at = x + 1;  // this pixel's place in `here` and `below`
            if (p[3] < OPAQUE_FROM) {
                if (transparent) {
                    index = static_cast<std::uint8_t>(*transparent);
                    continue;
                }
                ++translucent;
            }
            // The wanted color is the pixel in linear light plus the error that has reached its
            // place.
            const linear_rgb own = linear_from_rgb({p[0], p[1], p[2]});
            const linear_rgb wanted{clamped_unit(own.red + here[at].red),
                                    clamped_unit(own.green + here[at].green),
                                    clamped_unit(own.blue + here[at].blue)};
            // K is skipped here too, so opaque pixels never take the transparent index.
            const std::size_t nearest = nearest_color(palette, oklab_from_linear(wanted), transparent);
            index = static_cast<std::uint8_t>(nearest);
            // Each channel may be negative. This is what the chosen color lacks of the wanted one,
            // and all of it, 7 + 3 + 5 + 1 sixteenths, is passed on.
            const linear_rgb lack{wanted.red - slot_linear[nearest].red,
                                  wanted.green - slot_linear[nearest].green,
                                  wanted.blue - slot_linear[nearest].blue};
            // Ahead and behind follow the row's direction: on a leftward row, ahead is x - 1. At
            // the edges they reach place 0 or width + 1, which is never read as any pixel's `at`.
            const std::size_t ahead = leftward ? at - 1 : at + 1;
            const std::size_t behind = leftward ? at + 1 : at - 1;
            const auto pass = [&lack](linear_rgb& to, double share) {
                to.red += lack.red * share;
                to.green += lack.green * share;
                to.blue += lack.blue * share;
            };
            pass(here[ahead], 7.0 / 16.0);
            pass(below[behind], 3.0 / 16.0);
            pass(below[at], 5.0 / 16.0);
            pass(below[ahead], 1.0 / 16.0);
        }
        // The next row's errors become this row's, and the emptied buffer is zeroed to gather the
        // row after. Error that reached a pixel taking K was never read, so it is dropped here.
        std::swap(here, below);
        std::fill(below.begin(), below.end(), linear_rgb{0.0, 0.0, 0.0});
    }
    return indices;
}

}  // namespace

// Matches are exact and case-sensitive.
std::optional<dithering> dithering_named(std::string_view name)
{
    if (name == "none") {
        return dithering::none;
    }
    if (name == "ordered") {
        return dithering::ordered;
    }
    if (name == "diffusion") {
        return dithering::diffusion;
    }
    return std::nullopt;
}

std::size_t nearest_color(const std::array<oklab_color, SLOT_COLORS>& palette, const oklab_color& color,
                          std::optional<std::size_t> skipped)
{
    // SLOT_COLORS stands for no choice yet. With at most one index skipped, some index is always
    // taken, so it is never returned.
    std::size_t best = SLOT_COLORS;
    double best_distance = 0.0;
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        if (skipped && *skipped == i) {
            continue;
        }
        const double dl = color.lightness - palette[i].lightness;
        const double da = color.a - palette[i].a;
        const double db = color.b - palette[i].b;
        const double distance = dl * dl + da * da + db * db;
        // Strict less-than keeps the earlier index when two are equally near. Squared distances
        // compare the same as distances, so no square root is taken.
        if (best == SLOT_COLORS || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

int bayer_entry(std::size_t x, std::size_t y)
{
    // Each of the matrix's three scales adds the 2 x 2 pattern 0 2 / 3 1 of
    // its bits of x and y, the finest at the highest weight (16, 4, 1).
    int entry = 0;
    for (unsigned scale = 0; scale < 3; ++scale) {
        const unsigned bx = (x >> scale) & 1U;
        const unsigned by = (y >> scale) & 1U;
        // Maps (bx, by) to 0 for (0,0), 2 for (1,0), 3 for (0,1) and 1 for (1,1).
        const unsigned cell = ((bx ^ by) << 1U) | by;
        // Scale 0, the lowest bits, is shifted by 4 (weight 16) and scale 2 by 0 (weight 1). For
        // example, x = 7, y = 7 gives cell 1 at each scale: 16 + 4 + 1 = 21. Only the low three
        // bits of x and y count.
        entry += static_cast<int>(cell) << (2U * (2U - scale));
    }
    return entry;
}

int ordered_offset(int m)
{
    const int t = 2 * m - 63;  // odd, -63 to 63: four times the offset, never half way when rounded
    // Rounds t / 4 to the nearest integer. Two branches are needed because integer division
    // truncates toward zero: t = 3 gives 5 / 4 = 1 and t = -3 gives -(5 / 4) = -1, where (t + 2) /
    // 4 would give 0. The ends are t = 63 giving 16 and t = -63 giving -16.
    return t >= 0 ? (t + 2) / 4 : -((2 - t) / 4);
}

std::vector<std::uint8_t> remapped_indices(const rgba_pixels& image, const slot_colors& slot,
                                           dithering dither, std::optional<std::size_t> transparent,
                                           std::uint64_t& translucent)
{
    // The Oklab forms of the slot's colors, computed once an image rather than once a pixel.
    std::array<oklab_color, SLOT_COLORS> palette{};
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        palette[i] = oklab_from_rgb(slot[i]);
    }
    // Reset here so the count covers this image alone; both index functions only increment it.
    translucent = 0;
    if (dither == dithering::diffusion) {
        return indices_by_diffusion(image, slot, palette, transparent, translucent);
    }
    return indices_by_color(image, palette, dither == dithering::ordered, transparent, translucent);
}

std::vector<std::uint8_t> indexed_slot_png(std::uint32_t width, std::uint32_t height,
                                           std::span<const std::uint8_t> indices, const slot_colors& slot,
                                           std::optional<std::size_t> transparent)
{
    std::vector<std::uint8_t> rows;
    // One filter byte before each row of width indices, so `indices` must hold at least width
    // times height of them.
    rows.reserve(std::size_t{height} * (std::size_t{width} + 1));
    for (std::size_t y = 0; y < height; ++y) {
        rows.push_back(0);  // filter type none
        const auto row = indices.begin() + static_cast<std::ptrdiff_t>(y * width);
        rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(width));
    }
    // deflated gives nothing when it cannot allocate, which the caller reports as a memory error.
    const std::vector<std::uint8_t> data = deflated(rows);
    if (data.empty()) {
        return {};
    }
    // The fixed eight-byte PNG signature.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    append_u32(header, width);
    append_u32(header, height);
    // Bit depth and color type, then compression, filter and interlace methods, each 0: deflate,
    // adaptive filtering, no interlace.
    header.insert(header.end(), {BIT_DEPTH, PNG_INDEXED, 0, 0, 0});
    append_png_chunk(png, {'I', 'H', 'D', 'R'}, header);
    std::vector<std::uint8_t> palette;
    // Every slot color in index order, three bytes each, so PLTE has 16 entries and any index
    // below 16 is valid.
    for (const rgb_color& color : slot) {
        palette.insert(palette.end(), {color.red, color.green, color.blue});
    }
    append_png_chunk(png, {'P', 'L', 'T', 'E'}, palette);
    if (transparent) {
        // Entries past the chunk's end are opaque under the PNG standard, so the list stops at K;
        // for K = 3 it is 255 255 255 0.
        std::vector<std::uint8_t> alpha(*transparent + 1, 255);
        alpha[*transparent] = 0;
        append_png_chunk(png, {'t', 'R', 'N', 'S'}, alpha);
    }
    // IDAT comes after PLTE and tRNS, as PNG's chunk order requires.
    append_png_chunk(png, {'I', 'D', 'A', 'T'}, data);
    append_png_chunk(png, {'I', 'E', 'N', 'D'}, {});
    return png;
}

art_remapping remap_art(std::span<const std::uint8_t> art, const slot_colors& slot, dithering dither,
                        std::optional<std::size_t> transparent)
{
    art_remapping result;
    // Checked before any byte of the art is read, so a bad K fails the same way for any input.
    if (transparent && *transparent >= SLOT_COLORS) {
        result.error = "the transparent index is 0 to 15";
        return result;
    }
    png_chunks chunks;
    // The whole-file check comes before decoding, so art with a broken chunk or broken image data
    // is refused with that check's message rather than partly decoded.
    result.error = whole_png_error(art, chunks);
    if (!result.error.empty()) {
        return result;
    }
    const rgba_pixels image = decode_png_pixels(art);
    if (!image.error.empty()) {
        result.error = image.error;
        return result;
    }
    // The count of translucent pixels is written straight into the result.
    const std::vector<std::uint8_t> indices =
        remapped_indices(image, slot, dither, transparent, result.translucent);
    result.bytes = indexed_slot_png(image.width, image.height, indices, slot, transparent);
    // Empty bytes here can only come from indexed_slot_png's deflate failure, hence the memory
    // message.
    if (result.bytes.empty()) {
        result.error = "there is no memory to deflate the indexed image";
    }
    return result;
}
