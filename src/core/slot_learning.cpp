// A slot learned from a recolored sprite (slot_learning.h): each index's
// color the one the recolor shows most often where the sprite has it.
#include "slot_learning.h"

#include "art_recolor.h"
#include "art_remap.h"
#include "png_image_data.h"
#include "radix_sort.h"

#include <vector>

namespace {

// How often a color was told for an index, and when first.
struct tally {
    std::uint64_t count = 0;
    std::uint64_t first = 0;  // the pixel's place in reading order
};

std::string size_text(std::uint32_t width, std::uint32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// What one pixel told: its index and the recolor's color above its place
// in reading order (PLACE_BITS), so that sorting groups each index's colors.
constexpr unsigned PLACE_BITS = 32;
constexpr std::uint64_t PLACE_MASK = (std::uint64_t{1} << PLACE_BITS) - 1;

std::uint64_t told_entry(std::uint8_t index, const std::uint8_t* color, std::size_t place)
{
    const std::uint64_t what = (std::uint64_t{index} << 24U) | (std::uint64_t{color[0]} << 16U) |
                               (std::uint64_t{color[1]} << 8U) | color[2];
    return (what << PLACE_BITS) | place;
}

slot_lesson failed(std::string error, bool recolor_failed)
{
    slot_lesson lesson;
    lesson.error = std::move(error);
    lesson.recolor_failed = recolor_failed;
    return lesson;
}

}  // namespace

slot_lesson learn_from_recolor(std::span<const std::uint8_t> sprite, std::span<const std::uint8_t> recolor)
{
    png_chunks sprite_chunks;
    std::string error = whole_png_error(sprite, sprite_chunks);
    if (error.empty() && sprite_chunks.header.color_type != PNG_INDEXED) {
        error =
            "the sprite is not indexed: learn takes the game's indexed sprite first, its recolor after it";
    }
    if (!error.empty()) {
        return failed(error, false);
    }
    png_chunks recolor_chunks;
    error = whole_png_error(recolor, recolor_chunks);
    if (!error.empty()) {
        return failed(error, true);
    }
    const png_header& s = sprite_chunks.header;
    const png_header& r = recolor_chunks.header;
    if (s.width != r.width || s.height != r.height) {
        return failed("the recolor is " + size_text(r.width, r.height) + ", the sprite " +
                          size_text(s.width, s.height) + ": a recolor has its sprite's size",
                      true);
    }
    const rgba_pixels indices = art_indices(sprite, sprite_chunks);
    if (!indices.error.empty()) {
        return failed(indices.error, false);
    }
    const rgba_pixels colors = decode_png_pixels(recolor);
    if (!colors.error.empty()) {
        return failed(colors.error, true);
    }
    slot_lesson lesson;
    const std::size_t pixels = std::size_t{s.width} * s.height;
    std::vector<std::uint64_t> told;
    told.reserve(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t index = indices.pixels[4 * i];
        const std::uint8_t* const c = &colors.pixels[4 * i];
        if (index >= SLOT_COLORS) {
            ++lesson.outside;
            continue;
        }
        if (c[3] < OPAQUE_FROM) {
            continue;
        }
        told.push_back(told_entry(index, c, i));
    }
    // Sorted by what they told (28 bits), each color's places kept in
    // reading order: a radix sort, where a map a color would cost many
    // times as much.
    radix_sort<14>(told, PLACE_BITS);
    std::array<std::uint64_t, SLOT_COLORS> telling{};
    std::array<tally, SLOT_COLORS> best{};
    std::array<std::uint32_t, SLOT_COLORS> best_key{};
    for (std::size_t i = 0; i < told.size();) {
        const std::uint64_t told_what = told[i] >> PLACE_BITS;
        std::size_t end = i + 1;
        while (end < told.size() && told[end] >> PLACE_BITS == told_what) {
            ++end;
        }
        const auto index = static_cast<std::size_t>(told_what >> 24U);
        const tally t{end - i, told[i] & PLACE_MASK};  // sorted stably: the first is met first
        if (t.count > best[index].count || (t.count == best[index].count && t.first < best[index].first)) {
            best[index] = t;
            best_key[index] = static_cast<std::uint32_t>(told_what & 0xFFFFFFU);
        }
        telling[index] += t.count;
        i = end;
    }
    for (std::size_t index = 0; index < SLOT_COLORS; ++index) {
        if (best[index].count > 0) {
            const std::uint32_t key = best_key[index];
            lesson.colors[index] =
                rgb_color{static_cast<std::uint8_t>(key >> 16U), static_cast<std::uint8_t>(key >> 8U),
                          static_cast<std::uint8_t>(key)};
            lesson.disagreeing += telling[index] - best[index].count;
        }
    }
    return lesson;
}

slot_colors learned_colors(const slot_lesson& lesson, const slot_colors& slot)
{
    slot_colors colors = slot;
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        if (lesson.colors[i]) {
            colors[i] = *lesson.colors[i];
        }
    }
    return colors;
}
