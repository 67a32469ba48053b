// Art as a viewer sees it (art_vision.h).
#include "art_vision.h"

#include "byte_order.h"
#include "png_pixels.h"

#include <algorithm>
#include <unordered_map>

namespace {

void see_palette(std::vector<std::uint8_t>& png, const png_chunk& palette, vision view)
{
    const std::size_t data = palette.at + 8;
    for (std::size_t at = data; at + 2 < data + palette.length; at += 3) {
        const rgb_color seen = seen_color({png[at], png[at + 1], png[at + 2]}, view);
        png[at] = seen.red;
        png[at + 1] = seen.green;
        png[at + 2] = seen.blue;
    }
    std::vector<std::uint8_t> crc;
    append_u32(crc, png_crc(std::span(png).subspan(palette.at + 4, 4 + std::size_t{palette.length})));
    std::copy(crc.begin(), crc.end(), png.begin() + static_cast<std::ptrdiff_t>(data + palette.length));
}

}  // namespace

// Each distinct color is seen once: art has far fewer colors than pixels.
void see_pixels(rgba_pixels& image, vision view)
{
    std::unordered_map<std::uint32_t, rgb_color> seen;
    std::vector<std::uint8_t>& p = image.pixels;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
        const std::uint32_t key = (std::uint32_t{p[i]} << 16U) | (std::uint32_t{p[i + 1]} << 8U) | p[i + 2];
        auto found = seen.find(key);
        if (found == seen.end()) {
            found = seen.emplace(key, seen_color({p[i], p[i + 1], p[i + 2]}, view)).first;
        }
        p[i] = found->second.red;
        p[i + 1] = found->second.green;
        p[i + 2] = found->second.blue;
    }
}

art_recoloring seen_art(const art_recoloring& made, vision view)
{
    if (!made.error.empty()) {
        return made;
    }
    art_recoloring result;
    result.outside = made.outside;
    const png_chunks chunks = read_png_chunks(made.bytes);
    if (!chunks.error.empty()) {
        result.error = chunks.error;
        return result;
    }
    if (chunks.header.color_type == PNG_INDEXED) {
        result.bytes = made.bytes;
        see_palette(result.bytes, chunks.chunks[chunks.palette], view);
        return result;
    }
    rgba_pixels image = decode_png_pixels(made.bytes);
    if (!image.error.empty()) {
        result.error = image.error;
        return result;
    }
    see_pixels(image, view);
    result.bytes = encode_png_pixels(image, image.channels);
    if (result.bytes.empty()) {
        result.error = "there is no memory to deflate the image as it is seen";
    }
    return result;
}
