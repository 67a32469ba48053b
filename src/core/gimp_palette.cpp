// GIMP palette files (format in gimp_palette.h).
#include "gimp_palette.h"

#include "text_lines.h"

#include <array>
#include <charconv>

namespace {

constexpr std::string_view SIGNATURE = "GIMP Palette";

// A channel right-aligned in three characters, as GIMP writes it.
void append_channel(std::string& out, std::uint8_t value)
{
    std::array<char, 3> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    out.append(3 - length, ' ');
    out.append(digits.data(), length);
}

palette_reading failure(std::size_t line, std::string_view what)
{
    return {{}, line_error(line, what)};
}

}  // namespace

std::string format_gimp_palette(const slot_colors& colors, std::string_view name)
{
    std::string out = std::string(SIGNATURE) + "\nName: " + std::string(name) + "\nColumns: 16\n#\n";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        append_channel(out, colors[i].red);
        out += ' ';
        append_channel(out, colors[i].green);
        out += ' ';
        append_channel(out, colors[i].blue);
        out += "\tcolor " + std::to_string(i + 1) + '\n';
    }
    return out;
}

palette_reading read_gimp_palette(std::string_view text)
{
    text = without_byte_order_mark(text);
    const std::string_view first = next_line(text);
    if (!trimmed(first).starts_with(SIGNATURE)) {
        return failure(1, quoted(first) + " is not a GIMP palette (the first line must read GIMP Palette)");
    }
    palette_reading reading;
    std::size_t line = 2;
    for (; !text.empty(); ++line) {
        std::string_view rest = trimmed(next_line(text));
        if (rest.empty() || rest.starts_with('#')) {
            continue;
        }
        if (reading.colors.empty() && (rest.starts_with("Name:") || rest.starts_with("Columns:"))) {
            continue;
        }
        std::array<std::uint8_t, 3> channels{};
        for (std::size_t i = 0; i < channels.size(); ++i) {
            const std::string_view value = next_value(rest);
            if (value.empty()) {
                return failure(line, "a color line needs three values (red, green, blue), this has " +
                                         std::to_string(i));
            }
            const int channel = decimal(value, 255);
            if (channel < 0) {
                return failure(line, printable(value) + " is not a color value (0 to 255)");
            }
            channels[i] = static_cast<std::uint8_t>(channel);
        }
        reading.colors.push_back({channels[0], channels[1], channels[2]});
    }
    if (reading.colors.empty()) {
        return failure(line, "the file ends before its first color line (R G B)");
    }
    return reading;
}
