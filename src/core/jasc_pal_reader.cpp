// Reading a JASC-PAL palette file (format in jasc_pal_reader.h).
#include "jasc_pal_reader.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::size_t SHOWN_CHARACTERS = 16;  // of a wrong value, in a message

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && is_blank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && is_blank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// Takes the next line, without its LF or CR LF, from `text`.
std::string_view next_line(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// A value as a message shows it: cut when long, anything but printable
// ASCII as '?'.
std::string printable(std::string_view value)
{
    std::string out;
    for (const char c : value.substr(0, SHOWN_CHARACTERS)) {
        out += c >= ' ' && c <= '~' ? c : '?';
    }
    if (value.size() > SHOWN_CHARACTERS) {
        out += "...";
    }
    return out;
}

// A whole line as a message shows it.
std::string quoted(std::string_view line)
{
    return line.empty() ? "an empty line" : '"' + printable(line) + '"';
}

// A decimal number of digits only, at most `limit`; -1 when it is not one.
int decimal(std::string_view text, int limit)
{
    if (text.empty()) {
        return -1;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = std::min(value * 10 + (c - '0'), limit + 1);
    }
    return value <= limit ? value : -1;
}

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

jasc_pal_reading failure(std::size_t line, const std::string& what)
{
    return {{}, line, "line " + std::to_string(line) + ": " + what};
}

}  // namespace

jasc_pal_reading read_jasc_pal(std::string_view text)
{
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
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

    jasc_pal_reading reading{{}, 0, {}};
    reading.colors.reserve(static_cast<std::size_t>(count));
    for (std::size_t line = 4; reading.colors.size() < static_cast<std::size_t>(count); ++line) {
        if (text.empty()) {
            return failure(line, "the file ends before color " + std::to_string(reading.colors.size() + 1) +
                                     " of the " + std::to_string(count) + " it declares");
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
