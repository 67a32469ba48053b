// The page's paste: text put into a slot, and a typed hex code. Hex codes in a row, as palette
// sites and chats copy them (`#ff0000 #00ff00, #0000ff; ...`), are a hex
// list one code a line; any other text is read as a palette file.
#include "hex_palette.h"
#include "palette_format.h"
#include "slot_result.h"
#include "text_lines.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool is_code_separator(char c)
{
    return is_blank(c) || c == ',' || c == ';' || c == '\r' || c == '\n';
}

std::vector<std::string_view> codes_of(std::string_view text)
{
    std::vector<std::string_view> codes;
    while (!text.empty()) {
        std::size_t start = 0;
        while (start < text.size() && is_code_separator(text[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < text.size() && !is_code_separator(text[end])) {
            ++end;
        }
        if (end > start) {
            codes.push_back(text.substr(start, end - start));
        }
        text.remove_prefix(end);
    }
    return codes;
}

// True when a line of `text` holds two or more values.
bool has_row(std::string_view text)
{
    while (!text.empty()) {
        if (codes_of(next_line(text)).size() >= 2) {
            return true;
        }
    }
    return false;
}

// The colors of `text` when a line of it holds two or more values and all
// of them are hex codes apart by blanks, commas, semicolons or line ends;
// an error naming the first value that is no code, by its position, when
// it is one line of which some values are codes; none for any other text
// (one value a line included), to be read as a palette file.
std::optional<palette_reading> read_code_row(std::string_view text)
{
    text = without_byte_order_mark(text);
    if (!has_row(text)) {
        return std::nullopt;
    }
    const std::vector<std::string_view> codes = codes_of(text);
    palette_reading reading;
    std::optional<std::size_t> first_bad;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::optional<rgb_color> color = hex_line_color(codes[i]);
        if (color) {
            reading.colors.push_back(*color);
        } else if (!first_bad) {
            first_bad = i;
        }
    }
    if (reading.colors.empty()) {
        return std::nullopt;
    }
    if (!first_bad) {
        return reading;
    }
    const std::string_view body = text.substr(text.find_first_not_of(" \t\r\n"));
    if (body.substr(0, body.find_last_not_of(" \t\r\n") + 1).find_first_of("\r\n") !=
        std::string_view::npos) {
        return std::nullopt;
    }
    return palette_reading{{},
                           "color " + std::to_string(*first_bad) + ": " + quoted(codes[*first_bad]) +
                               " is not a hex color (#rrggbb)"};
}

// Puts the pasted `text` into slot `slot` of `head`: the same result as
// import_slot (web/slot_import.cpp) gives, for codes in a row or a palette
// file's text. Null for a slot that is not 0..15.
emscripten::val paste_slot(const std::string& head, int slot, const std::string& text)
{
    if (!is_slot(slot)) {
        return emscripten::val::null();
    }
    const std::optional<palette_reading> row = read_code_row(text);
    return slot_result(head, slot, row ? *row : read_palette(bytes_of(text)));
}

// The color of one hex code as the hex field takes it (#rrggbb or rrggbb,
// blanks around it): red, green and blue, a Uint8Array; null when it is none.
emscripten::val hex_color(const std::string& code)
{
    const std::optional<rgb_color> color = hex_line_color(code);
    if (!color) {
        return emscripten::val::null();
    }
    const std::array<std::uint8_t, 3> rgb{color->red, color->green, color->blue};
    return uint8_array(rgb);
}

}  // namespace

EMSCRIPTEN_BINDINGS(slot_paste)
{
    emscripten::function("paste_slot", &paste_slot);
    emscripten::function("hex_color", &hex_color);
}
