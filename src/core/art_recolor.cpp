// Art shown in a slot's colors (art_recolor.h): a palette swap for indexed
// art, a color-for-color map for any other.
#include "art_recolor.h"

#include "art_vision.h"
#include "png_image_data.h"
#include "text_lines.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// One gray entry for every possible 8-bit index.
constexpr std::size_t GRAYS = 256;

std::string_view color_type_name(std::uint8_t type)
{
    switch (type) {
    case PNG_GRAY:
        return "gray";
    case PNG_GRAY_ALPHA:
        return "gray with alpha";
    case PNG_RGB:
        return "RGB";
    default:
        return "RGBA";
    }
}

// `outside`: the pixels of index 16 and above, which the check counted.
art_recoloring swapped_palette(std::span<const std::uint8_t> art, const png_chunks& chunks,
                               const slot_colors& to, std::uint64_t outside)
{
    art_recoloring result;
    result.outside = outside;
    const png_chunk& palette = chunks.chunks[chunks.palette];
    result.bytes.assign(art.begin(), art.end());
    const std::size_t data = palette.at + 8;
    // Only the first 16 entries, or fewer in a shorter palette, are replaced; entries past 16 keep
    // their colors.
    const std::size_t swapped = std::min<std::size_t>(SLOT_COLORS, palette.length / 3);
    for (std::size_t i = 0; i < swapped; ++i) {
        result.bytes[data + 3 * i] = to[i].red;
        result.bytes[data + 3 * i + 1] = to[i].green;
        result.bytes[data + 3 * i + 2] = to[i].blue;
    }
    // The palette's bytes have changed, so its CRC must be computed anew or the chunk would read
    // as corrupt.
    renew_png_crc(result.bytes, palette);
    return result;
}

}  // namespace

std::string art_error(const png_chunks& chunks, bool has_from, bool& needs_from)
{
    // needs_from is set only for non-indexed art given no slot, so the caller can tell that case
    // from the others.
    needs_from = false;
    const std::uint8_t type = chunks.header.color_type;
    if (type == PNG_INDEXED && has_from) {
        return "the art is indexed: its pixel index i shows color i of the slot, so it takes no slot it is "
               "drawn in";
    }
    if (type != PNG_INDEXED && !has_from) {
        needs_from = true;
        return "the art is " + std::string(color_type_name(type)) +
               ", not indexed: name the slot it is drawn in";
    }
    return {};
}

rgba_pixels art_indices(std::span<const std::uint8_t> art, const png_chunks& chunks)
{
    const png_chunk& palette = chunks.chunks[chunks.palette];
    std::vector<std::uint8_t> grays;
    for (std::size_t i = 0; i < GRAYS; ++i) {
        grays.insert(grays.end(), 3, static_cast<std::uint8_t>(i));
    }
    // Everything before the palette chunk is kept, the gray palette is put in its place, and the
    // rest follows from just past the old chunk's frame. Decoding then yields each index as a
    // gray.
    std::vector<std::uint8_t> copy(art.begin(), art.begin() + static_cast<std::ptrdiff_t>(palette.at));
    append_png_chunk(copy, palette.type, grays);
    copy.insert(copy.end(),
                art.begin() +
                    static_cast<std::ptrdiff_t>(palette.at + PNG_CHUNK_FRAME_BYTES + palette.length),
                art.end());
    return decode_png_pixels(copy);
}

std::vector<rgb_color> art_palette(std::span<const std::uint8_t> art, const png_chunks& chunks)
{
    const png_chunk& palette = chunks.chunks[chunks.palette];
    std::vector<rgb_color> colors;
    for (std::size_t at = palette.at + 8; at < palette.at + 8 + palette.length; at += 3) {
        colors.push_back({art[at], art[at + 1], art[at + 2]});
    }
    return colors;
}

std::uint64_t recolor_pixels(rgba_pixels& image, const slot_colors& from, const slot_colors& to)
{
    std::uint64_t outside = 0;
    std::vector<std::uint8_t>& p = image.pixels;
    // Only whole four-byte pixels are visited.
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
        const rgb_color color{p[i], p[i + 1], p[i + 2]};
        const auto* const found = std::find(from.begin(), from.end(), color);
        if (found == from.end()) {
            // A pixel in no color of `from` keeps its color, and is counted only when not fully
            // transparent.
            outside += p[i + 3] == 0 ? 0U : 1U;
            continue;
        }
        const rgb_color& now = to[static_cast<std::size_t>(found - from.begin())];
        p[i] = now.red;
        p[i + 1] = now.green;
        p[i + 2] = now.blue;
    }
    return outside;
}

int recolored_channels(const rgba_pixels& image)
{
    // Alpha is kept when the source had an alpha channel or any pixel is not fully opaque;
    // otherwise the output is plain RGB.
    bool alpha = image.channels == 2 || image.channels == 4;
    for (std::size_t i = 3; !alpha && i < image.pixels.size(); i += 4) {
        alpha = image.pixels[i] != 255;
    }
    return alpha ? 4 : 3;
}

png_chunks read_art(std::span<const std::uint8_t> art, bool has_from, art_recoloring& result)
{
    png_chunks chunks = read_png_chunks(art);
    // The chunk error comes first, then the slot mismatch, then the image data error, which also
    // counts the pixels of index 16 and above into result.outside.
    result.error = !chunks.error.empty() ? chunks.error : art_error(chunks, has_from, result.needs_from);
    if (result.error.empty()) {
        result.error = png_image_data_error(art, chunks, &result.outside);
    }
    return chunks;
}

namespace {

// The recoloring, seen by `view` when there is one.
art_recoloring recolored(std::span<const std::uint8_t> art, const slot_colors& to,
                         const std::optional<slot_colors>& from, const std::optional<vision>& view)
{
    art_recoloring result;
    const png_chunks chunks = read_art(art, from.has_value(), result);
    if (!result.error.empty()) {
        return result;
    }
    if (!from) {
        // With no `from`, art_error has already made sure the art is indexed. The result is
        // replaced whole, and its count of outside pixels is passed through.
        result = swapped_palette(art, chunks, to, result.outside);
        if (view) {
            see_palette(result.bytes, chunks.chunks[chunks.palette], *view);
        }
        return result;
    }
    rgba_pixels image = decode_png_pixels(art);
    if (!image.error.empty()) {
        result.error = image.error;
        return result;
    }
    // Colors are matched before any viewer is applied, so matching uses the true colors of `from`.
    result.outside = recolor_pixels(image, *from, to);
    if (view) {
        see_pixels(image, *view);
    }
    result.bytes = encode_png_pixels(image, recolored_channels(image));
    // encode_png_pixels gives no bytes when it fails, and that is reported as a lack of memory.
    if (result.bytes.empty()) {
        result.error = "there is no memory to deflate the recolored image";
    }
    return result;
}

}  // namespace

art_recoloring recolor_art(std::span<const std::uint8_t> art, const slot_colors& to,
                           const std::optional<slot_colors>& from)
{
    return recolored(art, to, from, std::nullopt);
}

art_recoloring recolor_art(std::span<const std::uint8_t> art, const slot_colors& to,
                           const std::optional<slot_colors>& from, vision view)
{
    return recolored(art, to, from, view);
}
