// What the readers of text palettes share (see text_lines.h).
#include "text_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::size_t SHOWN_CHARACTERS = 16;  // of a wrong value, in a message

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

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

std::string_view without_byte_order_mark(std::string_view text)
{
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    return text;
}

std::size_t utf8_sequence_length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    if (length == 0 || text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    // The second byte's range after E0, ED, F0 and F4: no overlong form, no
    // surrogate (U+D800 to U+DFFF), nothing above U+10FFFF.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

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

std::string quoted(std::string_view line)
{
    return line.empty() ? "an empty line" : '"' + printable(line) + '"';
}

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

int hex_byte(std::string_view two_digits)
{
    if (two_digits.size() != 2) {
        return -1;
    }
    const int high = hex_digit(two_digits[0]);
    const int low = hex_digit(two_digits[1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::optional<rgb_color> rrggbb_color(std::string_view digits)
{
    if (digits.size() != 6) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const int value = hex_byte(digits.substr(i * 2, 2));
        if (value < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<std::uint8_t>(value);
    }
    return rgb_color{channels[0], channels[1], channels[2]};
}

std::string line_error(std::size_t line, std::string_view what)
{
    return "line " + std::to_string(line) + ": " + std::string(what);
}

std::string byte_error(std::size_t at, std::string_view what)
{
    return "byte " + std::to_string(at) + ": " + std::string(what);
}

std::string hex32(std::uint32_t value)
{
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        text += DIGITS[(value >> static_cast<unsigned>(shift)) & 0xFU];
    }
    return text;
}

void append_hex_byte(std::string& out, std::uint8_t value, bool upper)
{
    const std::string_view digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    out += digits[value >> 4U];
    out += digits[value & 0x0fU];
}

std::string_view next_value(std::string_view& line)
{
    line = trimmed(line);
    const auto end =
        static_cast<std::size_t>(std::find_if(line.begin(), line.end(), is_blank) - line.begin());
    const std::string_view value = line.substr(0, end);
    line = trimmed(line.substr(end));
    return value;
}
