// Photoshop swatch files (format in aco_palette.h).
#include "aco_palette.h"

#include "text_lines.h"

#include "byte_order.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::size_t SECTION_HEADER_BYTES = 4;  // version, count
constexpr std::size_t COLOR_SPEC_BYTES = 10;     // space, w, x, y, z
constexpr std::uint16_t RGB_SPACE = 0;
constexpr std::uint16_t CHANNEL_SCALE = 257;  // 255 * 257 = 65535

std::string space_name(std::uint16_t space)
{
    switch (space) {
    case 1:
        return "an HSB color";
    case 2:
        return "a CMYK color";
    case 7:
        return "a Lab color";
    case 8:
        return "a gray color";
    case 9:
        return "a wide CMYK color";
    default:
        return "of color space " + std::to_string(space);
    }
}

// The section at `at`, its colors into `reading` (replacing any read
// before); where it ends, or the error.
struct section_end {
    std::size_t at;
    std::string error;
};

section_end read_section(std::span<const std::uint8_t> bytes, std::size_t at, std::uint16_t version,
                         palette_reading& reading)
{
    const std::size_t count = u16_at(bytes, at + 2);
    if (count == 0) {
        return {at,
                byte_error(at + 2, "the version " + std::to_string(version) + " section holds no colors")};
    }
    at += SECTION_HEADER_BYTES;
    reading.colors.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes.size() - at < COLOR_SPEC_BYTES) {
            return {at, byte_error(at, "the file ends inside color " + std::to_string(i) + ", after " +
                                           std::to_string(i) + " of the " + std::to_string(count) +
                                           " colors it declares")};
        }
        const std::uint16_t space = u16_at(bytes, at);
        if (space != RGB_SPACE) {
            return {at, byte_error(at, "color " + std::to_string(i) + " is " + space_name(space) +
                                           ", only RGB colors are read")};
        }
        std::array<std::uint8_t, 3> channels{};
        for (std::size_t c = 0; c < channels.size(); ++c) {
            const unsigned value = u16_at(bytes, at + 2 + c * 2);
            channels[c] = static_cast<std::uint8_t>((value + CHANNEL_SCALE / 2) / CHANNEL_SCALE);
        }
        reading.colors.push_back({channels[0], channels[1], channels[2]});
        at += COLOR_SPEC_BYTES;
        if (version == 2) {
            if (bytes.size() - at < 4) {
                return {at, byte_error(at, "the file ends before the name of color " + std::to_string(i))};
            }
            const std::uint32_t units = u32_at(bytes, at);
            if ((bytes.size() - at - 4) / 2 < units) {
                return {at,
                        byte_error(at, "the name of color " + std::to_string(i) + " is " +
                                           std::to_string(units) + " characters, more than the file holds")};
            }
            at += 4 + std::size_t{units} * 2;
        }
    }
    return {at, {}};
}

}  // namespace

std::vector<std::uint8_t> format_aco_palette(const slot_colors& colors)
{
    std::vector<std::uint8_t> out;
    for (const std::uint16_t version : {std::uint16_t{1}, std::uint16_t{2}}) {
        append_u16(out, version);
        append_u16(out, static_cast<std::uint16_t>(colors.size()));
        for (std::size_t i = 0; i < colors.size(); ++i) {
            append_u16(out, RGB_SPACE);
            for (const std::uint8_t channel : {colors[i].red, colors[i].green, colors[i].blue}) {
                append_u16(out, static_cast<std::uint16_t>(channel * CHANNEL_SCALE));
            }
            append_u16(out, 0);
            if (version == 2) {
                const std::string name = "color " + std::to_string(i + 1);
                append_u32(out, static_cast<std::uint32_t>(name.size() + 1));
                for (const char c : name) {
                    append_u16(out, static_cast<std::uint16_t>(c));
                }
                append_u16(out, 0);
            }
        }
    }
    return out;
}

bool opens_as_aco_palette(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= SECTION_HEADER_BYTES + COLOR_SPEC_BYTES &&
           (u16_at(bytes, 0) == 1 || u16_at(bytes, 0) == 2) && u16_at(bytes, 2) > 0;
}

palette_reading read_aco_palette(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < SECTION_HEADER_BYTES) {
        return {{}, byte_error(bytes.size(), "the file ends inside the swatch file's 4-byte header")};
    }
    const std::uint16_t first = u16_at(bytes, 0);
    if (first != 1 && first != 2) {
        return {{}, byte_error(0, "version " + std::to_string(first) + " is not one this reads (1 or 2)")};
    }
    palette_reading reading;
    section_end end = read_section(bytes, 0, first, reading);
    if (end.error.empty() && first == 1 && end.at < bytes.size()) {
        if (bytes.size() - end.at < SECTION_HEADER_BYTES || u16_at(bytes, end.at) != 2) {
            return {{}, byte_error(end.at, "after the version 1 colors only a version 2 section may follow")};
        }
        end = read_section(bytes, end.at, 2, reading);
    }
    if (!end.error.empty()) {
        return {{}, std::move(end.error)};
    }
    if (end.at != bytes.size()) {
        return {{}, byte_error(end.at, "the file goes on after its last color")};
    }
    return reading;
}
