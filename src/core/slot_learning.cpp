// A slot learned from a recolored sprite (slot_learning.h): each index's
// color the one the recolor shows most often where the sprite has it.
#include "slot_learning.h"

#include "art_recolor.h"
#include "art_remap.h"
#include "png_image_data.h"

#include <unordered_map>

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

// The chunks of `png` read and its image data checked: the error, empty when whole.
std::string whole_png_error(std::span<const std::uint8_t> png, png_chunks& chunks)
{
    chunks = read_png_chunks(png);
    return chunks.error.empty() ? png_image_data_error(png, chunks) : chunks.error;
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
    std::array<std::unordered_map<std::uint32_t, tally>, SLOT_COLORS> told;
    std::array<std::uint64_t, SLOT_COLORS> telling{};
    const std::size_t pixels = std::size_t{s.width} * s.height;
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
        const std::uint32_t key = (std::uint32_t{c[0]} << 16U) | (std::uint32_t{c[1]} << 8U) | c[2];
        tally& t = told[index][key];
        if (t.count++ == 0) {
            t.first = i;
        }
        ++telling[index];
    }
    for (std::size_t index = 0; index < SLOT_COLORS; ++index) {
        const tally* best = nullptr;
        std::uint32_t best_key = 0;
        for (const auto& [key, t] : told[index]) {
            if (best == nullptr || t.count > best->count ||
                (t.count == best->count && t.first < best->first)) {
                best = &t;
                best_key = key;
            }
        }
        if (best != nullptr) {
            lesson.colors[index] =
                rgb_color{static_cast<std::uint8_t>(best_key >> 16U),
                          static_cast<std::uint8_t>(best_key >> 8U), static_cast<std::uint8_t>(best_key)};
            lesson.disagreeing += telling[index] - best->count;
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
