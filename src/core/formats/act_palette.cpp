// Photoshop color tables (format in act_palette.h).
#include "act_palette.h"

#include "byte_order.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint16_t NO_TRANSPARENT_COLOR = 0xFFFF;
constexpr std::size_t TABLE_COLORS = ACT_COLORS_BYTES / 3;

}  // namespace

std::vector<std::uint8_t> format_act_palette(const slot_colors& colors)
{
    std::vector<std::uint8_t> out;
    out.reserve(ACT_BYTES);
    for (const rgb_color& color : colors) {
        out.insert(out.end(), {color.red, color.green, color.blue});
    }
    out.resize(ACT_COLORS_BYTES, 0);
    append_u16(out, static_cast<std::uint16_t>(colors.size()));
    append_u16(out, NO_TRANSPARENT_COLOR);
    return out;
}

palette_reading read_act_palette(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != ACT_COLORS_BYTES && bytes.size() != ACT_BYTES) {
        return {{},
                "a Photoshop color table is 768 or 772 bytes long, this file is " +
                    std::to_string(bytes.size())};
    }
    std::size_t count = TABLE_COLORS;
    if (bytes.size() == ACT_BYTES) {
        count = u16_at(bytes, ACT_COLORS_BYTES);
        if (count < 1 || count > TABLE_COLORS) {
            return {{}, "byte 768: " + std::to_string(count) + " is not a number of colors (1 to 256)"};
        }
    }
    palette_reading reading;
    reading.colors.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        reading.colors.push_back({bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]});
    }
    return reading;
}

bool is_counted_act_palette(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != ACT_BYTES) {
        return false;
    }
    const std::size_t count = u16_at(bytes, ACT_COLORS_BYTES);
    const std::size_t transparent = u16_at(bytes, ACT_COLORS_BYTES + 2);
    const auto unused = bytes.subspan(0, ACT_COLORS_BYTES).subspan(std::min(count, TABLE_COLORS) * 3);
    return count >= 1 && count < TABLE_COLORS &&
           (transparent == NO_TRANSPARENT_COLOR || transparent < count) &&
           std::all_of(unused.begin(), unused.end(), [](std::uint8_t byte) { return byte == 0; });
}

bool has_act_count(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != ACT_BYTES) {
        return false;
    }
    const std::size_t count = u16_at(bytes, ACT_COLORS_BYTES);
    const std::size_t transparent = u16_at(bytes, ACT_COLORS_BYTES + 2);
    return count >= 1 && count <= TABLE_COLORS &&
           (transparent == NO_TRANSPARENT_COLOR || transparent < count);
}
