// Paint.NET palette files (format in paint_net_palette.h).
#include "paint_net_palette.h"

#include "text_lines.h"

#include <optional>

namespace {

// The color of an AARRGGBB or RRGGBB value; none when it is neither.
std::optional<rgb_color> paint_net_color(std::string_view value)
{
    if (value.size() == 8) {
        if (hex_byte(value.substr(0, 2)) < 0) {
            return std::nullopt;
        }
        value.remove_prefix(2);
    }
    return rrggbb_color(value);
}

}  // namespace

std::string format_paint_net_palette(const slot_colors& colors, std::string_view name)
{
    std::string out = ";paint.net Palette File\r\n;Palette Name: " + std::string(name) +
                      "\r\n;Colors: " + std::to_string(colors.size()) + "\r\n";
    for (const rgb_color& color : colors) {
        out += "FF";
        append_hex_byte(out, color.red, true);
        append_hex_byte(out, color.green, true);
        append_hex_byte(out, color.blue, true);
        out += "\r\n";
    }
    return out;
}

palette_reading read_paint_net_palette(std::string_view text)
{
    text = without_byte_order_mark(text);
    palette_reading reading;
    std::size_t line = 1;
    for (; !text.empty(); ++line) {
        const std::string_view value = trimmed(next_line(text));
        if (value.empty() || value.starts_with(';')) {
            continue;
        }
        if (reading.colors.size() == PAINT_NET_MAX_COLORS) {
            return {{},
                    line_error(line, "a Paint.NET palette holds at most 96 colors, this line is past them")};
        }
        const std::optional<rgb_color> color = paint_net_color(value);
        if (!color) {
            return {{}, line_error(line, quoted(value) + " is not a color (AARRGGBB in hexadecimal)")};
        }
        reading.colors.push_back(*color);
    }
    if (reading.colors.empty()) {
        return {{}, line_error(line, "the file ends before its first color line (AARRGGBB)")};
    }
    return reading;
}

bool reads_a_paint_net_color(std::string_view text)
{
    text = without_byte_order_mark(text);
    while (!text.empty()) {
        const std::string_view value = trimmed(next_line(text));
        if (!value.empty() && !value.starts_with(';')) {
            return paint_net_color(value).has_value();
        }
    }
    return false;
}
