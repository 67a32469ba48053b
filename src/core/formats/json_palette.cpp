// JSON palettes (format in json_palette.h): the writer, and a reader of
// JSON's whole grammar that keeps only the "colors" array.
#include "json_palette.h"

#include "text_lines.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int MAX_DEPTH = 64;
// `text` as a JSON string: quotes and backslashes escaped, control
// characters and bytes that are not UTF-8 as '?'.
std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = utf8_sequence_length(text, i);
            out += length == 0 ? std::string_view("?") : text.substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            out += '\\';
        }
        out += byte < 0x20 || byte == 0x7F ? '?' : text[i];
        ++i;
    }
    return out + '"';
}

bool is_white_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The reader's place in the text, and the first error met.
struct json_reader {
    std::string_view text;
    std::size_t at = 0;
    std::string error;  // "line L, column C: what"
    std::optional<std::vector<rgb_color>> colors;
    bool any_bytes = false;     // a byte that is not UTF-8 is a character of a string
    bool read_a_color = false;  // the colors array's first color was read

    bool failed() const { return !error.empty(); }

    // The error at the reader's place, its column counted in characters
    // (a byte-order mark and UTF-8's continuation bytes are none).
    bool fail(std::string_view what)
    {
        if (error.empty()) {
            std::size_t line = 1;
            std::size_t column = 1;
            const std::size_t start = text.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
            for (std::size_t i = start; i < at && i < text.size(); ++i) {
                if (text[i] == '\n') {
                    ++line;
                    column = 1;
                } else if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
                    ++column;
                }
            }
            error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                    std::string(what);
        }
        return false;
    }

    bool at_end() const { return at >= text.size(); }
    char peek() const { return at_end() ? '\0' : text[at]; }

    void skip_white_space()
    {
        while (!at_end() && is_white_space(text[at])) {
            ++at;
        }
    }

    // What stands at the reader's place, for a message.
    std::string found() const
    {
        if (at_end()) {
            return "the end of the file";
        }
        if (static_cast<unsigned char>(text[at]) >= 0x80 && utf8_sequence_length(text, at) == 0) {
            return "a byte that is not UTF-8";
        }
        return '"' + printable(text.substr(at, 1)) + '"';
    }

    bool expect(char c, std::string_view what)
    {
        skip_white_space();
        if (peek() != c) {
            return fail("expected " + std::string(what) + ", found " + found());
        }
        ++at;
        return true;
    }

    // The four hexadecimal digits of a \u escape, at the reader's place.
    bool code_unit(unsigned& unit)
    {
        unit = 0;
        for (std::size_t i = 0; i < 4; ++i, ++at) {
            const char c = peek();
            const bool hex = is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex) {
                return fail("expected a hexadecimal digit of a \\u escape, found " + found());
            }
            const auto digit = static_cast<unsigned>(is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
            unit = unit * 16U + digit;
        }
        return true;
    }

    // A \u escape after its "\u": its character in UTF-8, a pair of
    // surrogates as one; a surrogate without its other half as '?'.
    bool unicode_escape(std::string& value)
    {
        unsigned unit = 0;
        if (!code_unit(unit)) {
            return false;
        }
        unsigned code = unit;
        const bool high = unit >= 0xD800U && unit <= 0xDBFFU;
        if (high && text.substr(at, 2) == "\\u") {
            const std::size_t back = at;
            at += 2;
            unsigned low = 0;
            if (!code_unit(low)) {
                return false;
            }
            if (low >= 0xDC00U && low <= 0xDFFFU) {
                code = 0x10000U + ((unit - 0xD800U) << 10U) + (low - 0xDC00U);
            } else {
                at = back;
            }
        }
        if (code >= 0xD800U && code <= 0xDFFFU) {
            value += '?';
        } else if (code < 0x80U) {
            value += static_cast<char>(code);
        } else if (code < 0x800U) {
            value += static_cast<char>(0xC0U | (code >> 6U));
            value += static_cast<char>(0x80U | (code & 0x3FU));
        } else if (code < 0x10000U) {
            value += static_cast<char>(0xE0U | (code >> 12U));
            value += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
            value += static_cast<char>(0x80U | (code & 0x3FU));
        } else {
            value += static_cast<char>(0xF0U | (code >> 18U));
            value += static_cast<char>(0x80U | ((code >> 12U) & 0x3FU));
            value += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
            value += static_cast<char>(0x80U | (code & 0x3FU));
        }
        return true;
    }

    // A string at the reader's place (its opening quote next), its value
    // into `value`, every escape decoded.
    bool string(std::string& value)
    {
        if (!expect('"', "a string")) {
            return false;
        }
        value.clear();
        while (true) {
            if (at_end()) {
                return fail("the file ends inside a string");
            }
            const char c = text[at];
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"') {
                ++at;
                return true;
            }
            if (byte < 0x20) {
                return fail("a control character inside a string");
            }
            if (byte >= 0x80) {
                std::size_t length = utf8_sequence_length(text, at);
                if (length == 0 && !any_bytes) {
                    return fail("a byte that is not UTF-8 inside a string");
                }
                length = length == 0 ? 1 : length;
                value.append(text.substr(at, length));
                at += length;
                continue;
            }
            ++at;
            if (c != '\\') {
                value += c;
                continue;
            }
            if (at_end()) {
                return fail("the file ends inside a string");
            }
            const char escaped = peek();
            constexpr std::string_view ESCAPES = "\"\\/bfnrt";
            constexpr std::string_view MEANINGS = "\"\\/\b\f\n\r\t";
            const std::size_t found_at = ESCAPES.find(escaped);
            if (escaped == 'u') {
                ++at;
                if (!unicode_escape(value)) {
                    return false;
                }
            } else if (found_at != std::string_view::npos) {
                value += MEANINGS[found_at];
                ++at;
            } else {
                // Built by appending: g++ 12 warns falsely of overlapping copies in "\\" + text.
                std::string what(1, '\\');
                return fail(what.append(printable(text.substr(at, 1))).append(" is not an escape of JSON"));
            }
        }
    }

    bool number()
    {
        if (peek() == '-') {
            ++at;
        }
        if (peek() == '0') {
            ++at;
        } else if (is_digit(peek())) {
            while (is_digit(peek())) {
                ++at;
            }
        } else {
            return fail("expected a digit, found " + found());
        }
        if (peek() == '.') {
            ++at;
            if (!is_digit(peek())) {
                return fail("expected a digit after the decimal point, found " + found());
            }
            while (is_digit(peek())) {
                ++at;
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at;
            if (peek() == '+' || peek() == '-') {
                ++at;
            }
            if (!is_digit(peek())) {
                return fail("expected a digit of the exponent, found " + found());
            }
            while (is_digit(peek())) {
                ++at;
            }
        }
        return true;
    }

    bool word(std::string_view literal)
    {
        if (text.substr(at, literal.size()) != literal) {
            return fail("expected a value, found " + found());
        }
        at += literal.size();
        return true;
    }

    // Any value, skipped.
    bool value(int depth)
    {
        skip_white_space();
        if (depth > MAX_DEPTH) {
            return fail("values nested more than 64 deep");
        }
        std::string ignored;
        switch (peek()) {
        case '{':
            return object(depth + 1, false);
        case '[':
            return array(depth + 1);
        case '"':
            return string(ignored);
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    bool array(int depth)
    {
        ++at;  // '['
        skip_white_space();
        if (peek() == ']') {
            ++at;
            return true;
        }
        while (true) {
            if (!value(depth)) {
                return false;
            }
            skip_white_space();
            if (peek() == ']') {
                ++at;
                return true;
            }
            if (!expect(',', "\",\" or \"]\" in an array")) {
                return false;
            }
        }
    }

    // The "colors" array of the top-level object.
    bool color_array()
    {
        if (!expect('[', "the colors array (\"[\")")) {
            return false;
        }
        std::vector<rgb_color> read;
        skip_white_space();
        if (peek() == ']') {
            return fail("the colors array is empty");
        }
        while (true) {
            skip_white_space();
            const std::size_t start = at;
            std::string digits;
            if (peek() != '"') {
                return fail("expected a color (a string \"rrggbb\"), found " + found());
            }
            if (!string(digits)) {
                return false;
            }
            const std::string_view hex = std::string_view(digits).starts_with('#')
                                             ? std::string_view(digits).substr(1)
                                             : std::string_view(digits);
            const std::optional<rgb_color> color = rrggbb_color(hex);
            if (!color) {
                at = start;
                std::string what(1, '"');  // appended, as above
                return fail(
                    what.append(printable(digits)).append("\" is not a color (rrggbb in hexadecimal)"));
            }
            read.push_back(*color);
            read_a_color = true;
            skip_white_space();
            if (peek() == ']') {
                ++at;
                colors = std::move(read);
                return true;
            }
            if (!expect(',', "\",\" or \"]\" in the colors array")) {
                return false;
            }
        }
    }

    bool object(int depth, bool top)
    {
        ++at;  // '{'
        skip_white_space();
        if (peek() == '}') {
            ++at;
            return true;
        }
        while (true) {
            skip_white_space();
            const std::size_t key_at = at;
            std::string key;
            if (!string(key) || !expect(':', "\":\" after a key")) {
                return false;
            }
            if (top && key == "colors") {
                if (colors) {
                    at = key_at;
                    return fail("a second \"colors\" key");
                }
                if (!color_array()) {
                    return false;
                }
            } else if (!value(depth)) {
                return false;
            }
            skip_white_space();
            if (peek() == '}') {
                ++at;
                return true;
            }
            if (!expect(',', "\",\" or \"}\" in an object")) {
                return false;
            }
        }
    }
};

}  // namespace

std::string format_json_palette(const slot_colors& colors, std::string_view name)
{
    std::string out = "{\"name\": " + json_string(name) + ", \"author\": \"\", \"colors\": [";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        out += i == 0 ? "\"" : ", \"";
        append_hex_byte(out, colors[i].red);
        append_hex_byte(out, colors[i].green);
        append_hex_byte(out, colors[i].blue);
        out += '"';
    }
    return out + "]}\n";
}

bool opens_as_json_object(std::string_view text)
{
    text = without_byte_order_mark(text);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

namespace {

// The reader after reading `text` whole, or as far as its first error.
json_reader json_read(std::string_view text, bool any_bytes)
{
    json_reader reader;
    reader.text = text;
    reader.any_bytes = any_bytes;
    if (text.starts_with(BYTE_ORDER_MARK)) {
        reader.at = BYTE_ORDER_MARK.size();
    }
    reader.skip_white_space();
    if (reader.peek() != '{') {
        reader.fail("expected a JSON object (\"{\"), found " + reader.found());
    } else if (reader.object(1, true)) {
        reader.skip_white_space();
        if (!reader.at_end()) {
            reader.fail("the file goes on after its object, with " + reader.found());
        } else if (!reader.colors) {
            reader.fail("the object has no \"colors\" array");
        }
    }
    return reader;
}

}  // namespace

palette_reading read_json_palette(std::string_view text)
{
    json_reader reader = json_read(text, false);
    if (reader.failed()) {
        return {{}, reader.error};
    }
    return {std::move(*reader.colors), {}};
}

bool reads_a_json_color(std::string_view text)
{
    return json_read(text, true).read_a_color;
}
