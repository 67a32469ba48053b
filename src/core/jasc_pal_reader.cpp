// Reading a JASC-PAL palette file (format in jasc_pal_reader.h).
#include "jasc_pal_reader.h"

#include "text_lines.h"

#include <algorithm>
#include <array>

namespace {

// The blank-separated values of a line, up to `N` + 1 of them.
template <std::size_t N>
std::size_t split_values(std::string_view line, std::array<std::string_view, N>& values)
{
    std::size_t count = 0;
    while (!line.empty() && count < N) {
        const auto end =
            static_cast<std::size_t>(std::find_if(line.begin(), line.end(), is_blank) - line.begin());
        values[count++] = line.substr(0, end);
        line = trimmed(line.substr(end));
    }
    return line.empty() ? count : N + 1;
}

bool ends_value(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Takes the common color line from the start of `text`: "R G B" or
// "R G B A", decimal values 0 to 255 apart by blanks, with its line end, in
// one pass. False, with `text` as it was, for any other line: the general
// path then reads it and names what is wrong.
bool take_quick_color_line(std::string_view& text, rgb_color& color)
{
    // The line that pads every 256-color palette palconv writes, 240 times.
    constexpr std::string_view BLACK_LINE = "0 0 0\r\n";
    if (text.starts_with(BLACK_LINE)) {
        text.remove_prefix(BLACK_LINE.size());
        color = {0, 0, 0};
        return true;
    }
    const char* at = text.data();
    const char* const end = at + text.size();
    std::array<unsigned, 4> values{};
    std::size_t count = 0;
    for (;;) {
        while (at != end && is_blank(*at)) {
            ++at;
        }
        if (at == end || static_cast<unsigned>(*at - '0') > 9U) {
            break;
        }
        unsigned value = static_cast<unsigned>(*at++ - '0');
        for (int digit = 1; digit < 3 && at != end && static_cast<unsigned>(*at - '0') <= 9U; ++digit) {
            value = value * 10 + static_cast<unsigned>(*at++ - '0');
        }
        if (count == values.size() || value > 255 || (at != end && !ends_value(*at))) {
            return false;
        }
        values[count++] = value;
    }
    if (count < 3 || (at != end && *at != '\r' && *at != '\n')) {
        return false;
    }
    if (at != end && *at == '\r' && ++at != end && *at != '\n') {
        return false;  // a CR inside the line
    }
    if (at != end) {
        ++at;  // the LF
    }
    text.remove_prefix(static_cast<std::size_t>(at - text.data()));
    color = {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
             static_cast<std::uint8_t>(values[2])};
    return true;
}

palette_reading failure(std::size_t line, std::string_view what)
{
    return {{}, line_error(line, what)};
}

}  // namespace

palette_reading read_jasc_pal(std::string_view text)
{
    text = without_byte_order_mark(text);
    if (text.empty()) {
        return failure(1, "the file is empty, not a JASC-PAL palette");
    }
    const std::string_view name = trimmed(next_line(text));
    if (name != "JASC-PAL") {
        return failure(1, quoted(name) + " is not a JASC-PAL palette (the first line must read JASC-PAL)");
    }
    if (text.empty()) {
        return failure(2, "the file ends before the version line (0100)");
    }
    const std::string_view version = trimmed(next_line(text));
    if (version != "0100") {
        return failure(2, quoted(version) + " is not a JASC-PAL version this reads (0100)");
    }
    if (text.empty()) {
        return failure(3, "the file ends before the number of colors");
    }
    const std::string_view count_text = trimmed(next_line(text));
    const int count = decimal(count_text, static_cast<int>(JASC_PAL_MAX_COLORS));
    if (count < 1) {
        return failure(3, quoted(count_text) + " is not a number of colors (1 to 256)");
    }

    palette_reading reading{{}, {}};
    reading.colors.reserve(static_cast<std::size_t>(count));
    for (std::size_t line = 4; reading.colors.size() < static_cast<std::size_t>(count); ++line) {
        if (text.empty()) {
            return failure(line, "the file ends before color " + std::to_string(reading.colors.size()) +
                                     ", after " + std::to_string(reading.colors.size()) + " of the " +
                                     std::to_string(count) + " colors it declares");
        }
        rgb_color color{};
        if (take_quick_color_line(text, color)) {
            reading.colors.push_back(color);
            continue;
        }
        std::array<std::string_view, 4> values{};
        const std::size_t found = split_values(trimmed(next_line(text)), values);
        if (found < 3) {
            return failure(line, "a color line needs three values (red, green, blue), this has " +
                                     std::to_string(found));
        }
        if (found > 4) {
            return failure(line,
                           "too many values: a color line holds red, green, blue and an optional alpha");
        }
        std::array<std::uint8_t, 3> channels{};
        for (std::size_t i = 0; i < 3; ++i) {
            const int value = decimal(values[i], 255);
            if (value < 0) {
                return failure(line, printable(values[i]) + " is not a color value (0 to 255)");
            }
            channels[i] = static_cast<std::uint8_t>(value);
        }
        if (found == 4 && decimal(values[3], 255) < 0) {
            return failure(line, printable(values[3]) + " is not an alpha value (0 to 255)");
        }
        reading.colors.push_back({channels[0], channels[1], channels[2]});
    }
    return reading;
}
