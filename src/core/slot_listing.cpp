// What a custom-palette file holds, slot by slot (see slot_listing.h).
#include "slot_listing.h"

#include "text_lines.h"

#include "palette_format.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

std::string hex_code(const rgb_color& color)
{
    std::string code = "#";
    for (const std::uint8_t value : {color.red, color.green, color.blue}) {
        append_hex_byte(code, value);
    }
    return code;
}

std::string swatch(const rgb_color& color)
{
    return "\x1b[48;2;" + std::to_string(color.red) + ';' + std::to_string(color.green) + ';' +
           std::to_string(color.blue) + "m  \x1b[0m";
}

// The length of the UTF-8 sequence that `text` starts with, 0 when it
// starts with none (a stray, overlong or surrogate byte sequence).
std::size_t utf8_sequence(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    const auto second = static_cast<unsigned char>(text.size() > 1 ? text[1] : 0);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string json_string(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        const char c = text[0];
        const std::size_t length = utf8_sequence(text);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            std::array<char, 8> escape{};
            (void)std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned>(c));
            out += escape.data();
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out + '"';
}

std::string_view slot_extent_words(slot_extent extent)
{
    switch (extent) {
    case slot_extent::whole:
        return "whole";
    case slot_extent::partial:
        return "partial";
    case slot_extent::none:
        break;
    }
    return "past the end";
}

std::string list_slots(std::span<const std::uint8_t> head, std::uint64_t size, bool swatches,
                       std::size_t width)
{
    // A line starts with the slot's number and extent, 16 columns; each
    // color takes a space and its code, and its swatch's two columns.
    constexpr std::size_t START_COLUMNS = 16;
    const std::size_t color_columns = swatches ? 10 : 8;
    const std::size_t per_line =
        width == 0
            ? SLOT_COLORS
            : std::max<std::size_t>(1, width > START_COLUMNS ? (width - START_COLUMNS) / color_columns : 0);
    std::string out;
    for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
        std::array<char, 32> start{};
        (void)std::snprintf(start.data(), start.size(), "%2d  %-12s", slot,
                            slot_extent_words(slot_extent_of(size, slot)).data());
        out += start.data();
        std::size_t on_line = 0;
        for (const rgb_color& color : shown_slot_colors(head, slot)) {
            if (on_line == per_line) {
                out.append("\n").append(START_COLUMNS, ' ');
                on_line = 0;
            }
            ++on_line;
            out += ' ';
            if (swatches) {
                out += swatch(color);
            }
            out += hex_code(color);
        }
        out += '\n';
    }
    return out;
}

std::string slots_json(std::string_view file_name, std::span<const std::uint8_t> head, std::uint64_t size)
{
    std::string out =
        "{\"file\": " + json_string(file_name) + ", \"size\": " + std::to_string(size) + ", \"slots\": [";
    for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
        out += slot == 0 ? "\n  " : ",\n  ";
        out += "{\"slot\": " + std::to_string(slot) + ", \"extent\": \"" +
               std::string(slot_extent_words(slot_extent_of(size, slot))) + "\", \"colors\": [";
        const char* separator = "";
        for (const rgb_color& color : shown_slot_colors(head, slot)) {
            out += separator;
            out += '"' + hex_code(color) + '"';
            separator = ", ";
        }
        out += "]}";
    }
    return out + "\n]}\n";
}
