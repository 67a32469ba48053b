// What the palette format tests share: one slot's 16 colors and a file
// whose slot 3 holds them, bytes written as hexadecimal, and the tables of
// a reader's accepted files and errors.
#pragma once

#include "palette.h"
#include "palette_format.h"
#include "palette_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline void PrintTo(const rgb_color& c, std::ostream* out)
{
    *out << '{' << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << '}';
}

inline void PrintTo(palette_format format, std::ostream* out)
{
    *out << palette_format_name(format);
}

// The slot every format's exact bytes are written from: red rising by 17,
// green falling by 17, and blue values of one, two and three digits.
inline const slot_colors FIXTURE_COLORS = {{{0, 255, 0},
                                            {17, 238, 1},
                                            {34, 221, 9},
                                            {51, 204, 10},
                                            {68, 187, 99},
                                            {85, 170, 100},
                                            {102, 153, 128},
                                            {119, 136, 200},
                                            {136, 119, 254},
                                            {153, 102, 255},
                                            {170, 85, 7},
                                            {187, 68, 42},
                                            {204, 51, 64},
                                            {221, 34, 170},
                                            {238, 17, 3},
                                            {255, 0, 77}}};

// A 256-byte custom-palette file: slots 0 to 2 hold 0xEE, slot 3 the
// fixture's colors (blue, green, red, spare 0x5A).
inline std::vector<std::uint8_t> fixture_file()
{
    std::vector<std::uint8_t> file(192, 0xEE);
    for (const rgb_color& color : FIXTURE_COLORS) {
        file.insert(file.end(), {color.blue, color.green, color.red, 0x5A});
    }
    return file;
}

// The bytes that hexadecimal text spells, two digits a byte.
inline std::vector<std::uint8_t> from_hex(std::string_view digits)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

inline std::string as_text(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// A file a reader takes, and the colors it must give.
struct read_case {
    std::string_view name;
    std::string bytes;
    std::vector<rgb_color> colors;
};

// A file a reader refuses, and its message.
struct error_case {
    std::string_view name;
    std::string bytes;
    std::string error;
};

inline void PrintTo(const read_case& c, std::ostream* out)
{
    *out << c.name;
}

inline void PrintTo(const error_case& c, std::ostream* out)
{
    *out << c.name;
}

template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info)
{
    return std::string(info.param.name);
}

// The first `count` fixture colors.
inline std::vector<rgb_color> fixture_colors(std::size_t count)
{
    return {FIXTURE_COLORS.begin(), FIXTURE_COLORS.begin() + static_cast<std::ptrdiff_t>(count)};
}

inline std::string repeated(std::string_view text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

inline std::span<const std::uint8_t> byte_span(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}
