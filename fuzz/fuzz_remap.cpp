// libFuzzer target: any bytes as two PNGs, the first indexed to a slot
// (art_remap.h) and both learned from as a sprite and its recolor
// (slot_learning.h), checking what they promise: one printable ASCII
// message or a result, never both; remap's PNG reads back whole (every
// chunk's CRC right, its image data inflating to its rows, each index
// within its palette of 16), 8-bit indexed, as large as the art, with a
// tRNS of K + 1 entries, K alone 0, exactly when K was given, and no
// opaque pixel of index K; learn's disagreeing pixels are at most the
// pixels told, and a lesson keeps every color it does not tell.
//
// Input layout: byte 0 chooses the dithering (mod 3) and, in its high
// bits, the transparent index (none when they are 0, else K + 1); bytes 1
// and 2 are the first PNG's length, little-endian; the first PNG follows,
// then the second. Art of more than 256 x 256 pixels is only read, so that
// each run stays short.
#include "art_recolor.h"
#include "art_remap.h"
#include "fuzz_input.h"
#include "png_image_data.h"
#include "slot_learning.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t MOST_PIXELS = std::uint64_t{256} * 256;

bool printable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

slot_colors fixed_slot()
{
    slot_colors slot{};
    for (std::size_t k = 0; k < SLOT_COLORS; ++k) {
        slot[k] = {static_cast<std::uint8_t>(k * 17), static_cast<std::uint8_t>(255 - k * 11),
                   static_cast<std::uint8_t>((k * 89) % 256)};
    }
    slot[15] = {255, 255, 255};
    return slot;
}

// True when `png` reads as chunks of at most MOST_PIXELS pixels.
bool small_enough(std::span<const std::uint8_t> png)
{
    const png_chunks chunks = read_png_chunks(png);
    return !chunks.error.empty() || std::uint64_t{chunks.header.width} * chunks.header.height <= MOST_PIXELS;
}

void check_remap(std::span<const std::uint8_t> art, dithering dither, std::optional<std::size_t> transparent)
{
    const slot_colors slot = fixed_slot();
    const art_remapping result = remap_art(art, slot, dither, transparent);
    require(result.error.empty() != result.bytes.empty());
    require(printable(result.error));
    if (!result.error.empty()) {
        return;
    }
    const png_chunks art_chunks = read_png_chunks(art);
    const png_chunks made = read_png_chunks(result.bytes);
    require(made.error.empty());
    require(png_image_data_error(result.bytes, made).empty());
    require(made.header.width == art_chunks.header.width && made.header.height == art_chunks.header.height);
    require(made.header.color_type == PNG_INDEXED && made.header.bit_depth == 8);
    require(art_palette(result.bytes, made) == std::vector<rgb_color>(slot.begin(), slot.end()));
    std::size_t trns = 0;
    for (const png_chunk& chunk : made.chunks) {
        if (chunk.type == std::array<char, 4>{'t', 'R', 'N', 'S'}) {
            ++trns;
            require(transparent && chunk.length == *transparent + 1);
            for (std::size_t i = 0; i < chunk.length; ++i) {
                require(result.bytes[chunk.at + 8 + i] == (i == *transparent ? 0 : 255));
            }
        }
    }
    require(trns == (transparent ? 1U : 0U));
    const rgba_pixels pixels = decode_png_pixels(art);
    const rgba_pixels indices = art_indices(result.bytes, made);
    require(pixels.error.empty() && indices.error.empty());
    require(pixels.pixels.size() == indices.pixels.size());
    std::uint64_t translucent = 0;
    for (std::size_t i = 0; i < pixels.pixels.size(); i += 4) {
        const bool opaque = pixels.pixels[i + 3] >= OPAQUE_FROM;
        translucent += opaque ? 0U : 1U;
        if (transparent) {
            require((indices.pixels[i] == *transparent) == !opaque);
        }
    }
    require(result.translucent == (transparent ? 0U : translucent));
}

void check_learn(std::span<const std::uint8_t> sprite, std::span<const std::uint8_t> recolor)
{
    const slot_lesson lesson = learn_from_recolor(sprite, recolor);
    require(printable(lesson.error));
    if (!lesson.error.empty()) {
        require(std::none_of(lesson.colors.begin(), lesson.colors.end(),
                             [](const auto& c) { return c.has_value(); }));
        require(lesson.disagreeing == 0 && lesson.outside == 0);
        return;
    }
    const png_chunks chunks = read_png_chunks(sprite);
    require(chunks.error.empty() && chunks.header.color_type == PNG_INDEXED);
    require(lesson.disagreeing + lesson.outside <= std::uint64_t{chunks.header.width} * chunks.header.height);
    const slot_colors slot = fixed_slot();
    const slot_colors learned = learned_colors(lesson, slot);
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        require(lesson.colors[i] ? learned[i] == *lesson.colors[i] : learned[i] == slot[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const auto dither = static_cast<dithering>(data[0] % 3U);
    const std::size_t key = data[0] / 16U;
    const std::optional<std::size_t> transparent =
        key == 0 ? std::nullopt : std::optional<std::size_t>(key - 1);
    const std::size_t first = std::min<std::size_t>(size - 3, data[1] | (std::size_t{data[2]} << 8U));
    const std::span<const std::uint8_t> sprite(data + 3, first);
    const std::span<const std::uint8_t> recolor(data + 3 + first, size - 3 - first);
    if (!small_enough(sprite) || !small_enough(recolor)) {
        return 0;
    }
    check_remap(sprite, dither, transparent);
    check_learn(sprite, recolor);
    return 0;
}
