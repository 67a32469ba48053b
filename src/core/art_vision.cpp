// Art as a viewer sees it (art_vision.h).
#include "art_vision.h"

#include "byte_order.h"
#include "png_pixels.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace {

// How many distinct colors see_pixels keeps seen at once: art has far
// fewer colors than pixels, and 16 million distinct ones take no more room.
constexpr unsigned SEEN_BITS = 16;
// 2^32 over the golden ratio: a key times it, its high bits, spread keys
// that differ in any bits over the table.
constexpr std::uint32_t KEY_SPREAD = 2654435761U;

}  // namespace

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

// Each color seen once while it stays in a table of the colors last seen,
// a place a color, found by its key's hash.
void see_pixels(rgba_pixels& image, vision view)
{
    struct seen_entry {
        std::uint32_t key = UINT32_MAX;  // no color's: a key has 24 bits
        rgb_color seen;
    };
    std::vector<seen_entry> seen(std::size_t{1} << SEEN_BITS);
    std::vector<std::uint8_t>& p = image.pixels;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
        const std::uint32_t key = (std::uint32_t{p[i]} << 16U) | (std::uint32_t{p[i + 1]} << 8U) | p[i + 2];
        seen_entry& entry = seen[(key * KEY_SPREAD) >> (32U - SEEN_BITS)];
        if (entry.key != key) {
            entry = {key, seen_color({p[i], p[i + 1], p[i + 2]}, view)};
        }
        p[i] = entry.seen.red;
        p[i + 1] = entry.seen.green;
        p[i + 2] = entry.seen.blue;
    }
}
