// Art as a viewer sees it (art_vision.h).
#include "art_vision.h"

#include "png_pixels.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace {

constexpr unsigned SEEN_BITS = 16;  // the table holds 2^16 colors
// 2^32 over the golden ratio: a key times it, its high bits, spread keys
// that differ in any bits over the table.
constexpr std::uint32_t KEY_SPREAD = 2654435761U;

}  // namespace

seen_colors make_seen_colors(vision view)
{
    return {view, std::vector<seen_colors::entry>(std::size_t{1} << SEEN_BITS)};
}

rgb_color seen_in(seen_colors& seen, const rgb_color& color)
{
    const std::uint32_t key =
        (std::uint32_t{color.red} << 16U) | (std::uint32_t{color.green} << 8U) | color.blue;
    seen_colors::entry& entry = seen.table[(key * KEY_SPREAD) >> (32U - SEEN_BITS)];
    if (entry.key != key) {
        entry = {key, seen_color(color, seen.view)};
    }
    return entry.seen;
}

void see_palette(std::vector<std::uint8_t>& png, const png_chunk& palette, vision view)
{
    const std::size_t data = palette.at + 8;
    for (std::size_t at = data; at + 2 < data + palette.length; at += 3) {
        const rgb_color seen = seen_color({png[at], png[at + 1], png[at + 2]}, view);
        png[at] = seen.red;
        png[at + 1] = seen.green;
        png[at + 2] = seen.blue;
    }
    renew_png_crc(png, palette);
}

void see_pixels(rgba_pixels& image, vision view)
{
    seen_colors seen = make_seen_colors(view);
    std::vector<std::uint8_t>& p = image.pixels;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
        const rgb_color color = seen_in(seen, {p[i], p[i + 1], p[i + 2]});
        p[i] = color.red;
        p[i + 1] = color.green;
        p[i + 2] = color.blue;
    }
}
