// What the readers of text palettes share: taking a file apart into lines,
// trimming blanks, and showing a wrong value in a message.
#pragma once

#include "palette.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

inline bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// `line` without the blanks (spaces, tabs) around it.
std::string_view trimmed(std::string_view line);

// Takes the next line, without its LF or CR LF, from `text`.
std::string_view next_line(std::string_view& text);

// `text` without a UTF-8 byte-order mark at its start.
std::string_view without_byte_order_mark(std::string_view text);

// The length of the whole UTF-8 sequence of two to four bytes at `at`
// (its lead byte 0x80 or above); 0 when the bytes there are none.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// A value as a message shows it: cut when long, anything but printable
// ASCII as '?'.
std::string printable(std::string_view value);

// A whole line as a message shows it: "an empty line" or the line in quotes.
std::string quoted(std::string_view line);

// A decimal number of digits only, at most `limit`; -1 when it is not one.
int decimal(std::string_view text, int limit);

// The value of two hexadecimal digits (either case); -1 when they are not.
int hex_byte(std::string_view two_digits);

// The color of six hexadecimal digits, rrggbb (either case); none when they
// are not.
std::optional<rgb_color> rrggbb_color(std::string_view digits);

// "line N: what"
std::string line_error(std::size_t line, std::string_view what);

// "byte N: what", for the readers of binary formats.
std::string byte_error(std::size_t at, std::string_view what);

// `value` as "0x" and eight lower-case hexadecimal digits: a checksum.
std::string hex32(std::uint32_t value);

// Appends the two hexadecimal digits of `value`, lower case unless `upper`.
void append_hex_byte(std::string& out, std::uint8_t value, bool upper = false);

// Takes the next blank-separated value from `line`, and the blanks after it.
std::string_view next_value(std::string_view& line);
