// libFuzzer target: any bytes as PNG art, recolored by a slot and made
// into a sheet, checking what the art recoloring promises: one printable
// ASCII message or a PNG, never both; indexed art keeps every byte but its
// first 16 palette entries and the palette's CRC; every PNG made reads back
// with every chunk's CRC right, as large as the art (the sheet 4W + 3 by
// 4H + 3); art that is recolored decodes whole, and indexed art's indices
// all lie within its palette, so no art is taken that a reader could not
// show as its file says. The check's reading of the colors art uses
// (slot_check.h) takes the same art exactly when the recoloring does, and
// what a viewer sees of every art made (art_vision.h) is a PNG of the same
// size and kind, indexed art of the same bytes but its palette's, other art
// and a sheet each pixel of the plain one as that viewer sees it.
//
// Input layout: byte 0 chooses the target slot (mod 16; the view seen, mod
// 4) and, in its high bits, the slot the art is drawn in (none when they are
// 0); the rest is the art. Art of more than 256 x 256 pixels is only read and palette-swapped,
// and a sheet is only made of art up to 64 x 64, so that each run stays
// short.
#include "art_sheet.h"
#include "color_vision.h"
#include "fuzz_input.h"
#include "palette_format.h"
#include "slot_check.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace {

bool printable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

void check_outcome(const art_recoloring& result)
{
    require(result.error.empty() != result.bytes.empty());
    require(printable(result.error));
    require(!result.needs_from || !result.error.empty());
}

// The palette swap changed nothing but the first entries and the CRC.
void check_swap(std::span<const std::uint8_t> art, const png_chunks& chunks, const art_recoloring& result)
{
    require(result.bytes.size() == art.size());
    const png_chunk& palette = chunks.chunks[chunks.palette];
    const std::size_t swapped = std::min<std::size_t>(SLOT_COLORS, palette.length / 3);
    for (std::size_t i = 0; i < art.size(); ++i) {
        const bool entry = i >= palette.at + 8 && i < palette.at + 8 + 3 * swapped;
        const bool crc = i >= palette.at + 8 + palette.length && i < palette.at + 12 + palette.length;
        require(entry || crc || result.bytes[i] == art[i]);
    }
}

// What `view` sees of `made`, the recoloring of `art`: the same size and
// kind of PNG; indexed, the same bytes but the palette's entries and CRC;
// otherwise each pixel the recoloring's seen.
void check_seen(std::span<const std::uint8_t> art, const slot_colors& to,
                const std::optional<slot_colors>& from, const art_recoloring& made, vision view)
{
    const art_recoloring seen = recolor_art(art, to, from, view);
    check_outcome(seen);
    require(seen.error.empty() && seen.outside == made.outside);
    const png_chunks was = read_png_chunks(made.bytes);
    const png_chunks now = read_png_chunks(seen.bytes);
    require(now.error.empty());
    require(now.header.width == was.header.width && now.header.height == was.header.height);
    require(now.header.color_type == was.header.color_type);
    if (was.header.color_type == PNG_INDEXED) {
        require(seen.bytes.size() == made.bytes.size());
        const png_chunk& palette = was.chunks[was.palette];
        for (std::size_t i = 0; i < made.bytes.size(); ++i) {
            require((i >= palette.at + 8 && i < palette.at + 12 + palette.length) ||
                    seen.bytes[i] == made.bytes[i]);
        }
        return;
    }
    const rgba_pixels plain = decode_png_pixels(made.bytes);
    const rgba_pixels shown = decode_png_pixels(seen.bytes);
    require(plain.error.empty() && shown.error.empty() && plain.pixels.size() == shown.pixels.size());
    for (std::size_t i = 0; i + 3 < plain.pixels.size(); i += 4) {
        const rgb_color want = seen_color({plain.pixels[i], plain.pixels[i + 1], plain.pixels[i + 2]}, view);
        require(shown.pixels[i] == want.red && shown.pixels[i + 1] == want.green &&
                shown.pixels[i + 2] == want.blue && shown.pixels[i + 3] == plain.pixels[i + 3]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    static const std::vector<std::uint8_t> file = [] {
        std::vector<std::uint8_t> bytes(1024);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        return bytes;
    }();
    every_slot slots{};
    for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
        slots[static_cast<std::size_t>(slot)] = shown_slot_colors(file, slot);
    }
    const auto slot = static_cast<std::size_t>(data[0] % 16U);
    const auto drawn_in = static_cast<std::size_t>(data[0] / 16U);
    const std::optional<slot_colors> from =
        drawn_in == 0 ? std::nullopt : std::optional<slot_colors>(slots[drawn_in]);
    const std::span<const std::uint8_t> art(data + 1, size - 1);

    const png_chunks chunks = read_png_chunks(art);
    require(printable(chunks.error));
    if (!chunks.error.empty()) {
        require(recolor_art(art, slots[slot], from).error == chunks.error);
        return 0;
    }
    require(!chunks.chunks.empty() && chunks.chunks.front().at == 8);
    const std::uint64_t pixels = std::uint64_t{chunks.header.width} * chunks.header.height;
    const bool indexed = chunks.header.color_type == PNG_INDEXED;
    if (pixels > std::uint64_t{256} * 256 && !(indexed && !from && chunks.header.bit_depth < 8)) {
        return 0;
    }
    const art_recoloring result = recolor_art(art, slots[slot], from);
    check_outcome(result);
    if (pixels <= std::uint64_t{256} * 256) {
        // Art the recoloring takes as it is (indexed without a slot it is
        // drawn in, other art with one) is art the check takes.
        const art_use use = colors_art_uses(art);
        require(printable(use.error));
        require(indexed == from.has_value() || use.error.empty() == result.error.empty());
        require(!use.error.empty() || use.indexed == indexed);
        require(std::adjacent_find(use.colors.begin(), use.colors.end(), std::greater_equal<>()) ==
                use.colors.end());
    }
    const auto view = static_cast<vision>(slot % 4);
    if (result.error.empty()) {
        check_seen(art, slots[slot], from, result, view);
    }
    if (result.error.empty()) {
        const png_chunks made = read_png_chunks(result.bytes);
        require(made.error.empty());
        require(made.header.width == chunks.header.width && made.header.height == chunks.header.height);
        if (indexed) {
            check_swap(art, chunks, result);
            const rgba_pixels indices = art_indices(art, chunks);
            require(indices.error.empty());
            const std::size_t entries = chunks.chunks[chunks.palette].length / 3;
            for (std::size_t i = 0; i < indices.pixels.size(); i += 4) {
                require(indices.pixels[i] < entries);
            }
        } else {
            require(decode_png_pixels(art).error.empty());
        }
    }
    if (chunks.header.width <= 64 && chunks.header.height <= 64) {
        const art_recoloring sheet = art_sheet(art, slots, from);
        check_outcome(sheet);
        if (sheet.error.empty()) {
            const png_chunks made = read_png_chunks(sheet.bytes);
            require(made.error.empty());
            require(made.header.width == 4 * chunks.header.width + 3);
            require(made.header.height == 4 * chunks.header.height + 3);
            require(made.header.color_type == PNG_RGBA);
            // The sheet as a viewer sees it: each pixel the plain sheet's seen.
            const art_recoloring seen = art_sheet(art, slots, from, view);
            check_outcome(seen);
            require(seen.error.empty() && seen.outside == sheet.outside);
            const rgba_pixels plain_pixels = decode_png_pixels(sheet.bytes);
            const rgba_pixels seen_pixels = decode_png_pixels(seen.bytes);
            require(plain_pixels.error.empty() && seen_pixels.error.empty());
            require(plain_pixels.pixels.size() == seen_pixels.pixels.size());
            const std::vector<std::uint8_t>& p = plain_pixels.pixels;
            const std::vector<std::uint8_t>& q = seen_pixels.pixels;
            for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
                const rgb_color want = seen_color({p[i], p[i + 1], p[i + 2]}, view);
                require(q[i] == want.red && q[i + 1] == want.green && q[i + 2] == want.blue &&
                        q[i + 3] == p[i + 3]);
            }
        }
    }
    return 0;
}
