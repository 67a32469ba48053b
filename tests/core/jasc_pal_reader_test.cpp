// read_jasc_pal: the palettes paint programs write, and every way a file
// can be wrong.
#include "jasc_pal_reader.h"
#include "jasc_pal_writer.h"
#include "palette.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// `count` color lines "i i+1 i+2" for i = 0.., each ending in `line_end`.
std::string color_lines(std::size_t count, std::string_view line_end)
{
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines += std::to_string(i % 254) + ' ' + std::to_string((i + 1) % 254) + ' ' +
                 std::to_string((i + 2) % 254);
        lines += line_end;
    }
    return lines;
}

struct good_case {
    std::string_view name;
    std::string text;
    std::size_t colors;
    rgb_color first;
    rgb_color last;
};

void PrintTo(const good_case& c, std::ostream* out)
{
    *out << c.name;
}

std::string good_name(const testing::TestParamInfo<good_case>& info)
{
    return std::string(info.param.name);
}

class ReadsPalette : public testing::TestWithParam<good_case> {};

TEST_P(ReadsPalette, AsWritten)
{
    const good_case& c = GetParam();
    const palette_reading reading = read_jasc_pal(c.text);

    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.colors.size(), c.colors);
    EXPECT_EQ(reading.colors.front(), c.first);
    EXPECT_EQ(reading.colors.back(), c.last);
}

std::string crlf_header()
{
    return "JASC-PAL\r\n0100\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadsPalette,
    testing::Values(
        good_case{
            "crlf_256", crlf_header() + "256\r\n" + color_lines(256, "\r\n"), 256, {0, 1, 2}, {1, 2, 3}},
        good_case{"lf_16", "JASC-PAL\n0100\n16\n" + color_lines(16, "\n"), 16, {0, 1, 2}, {15, 16, 17}},
        good_case{"no_final_line_end", crlf_header() + "2\r\n1 2 3\r\n4 5 6", 2, {1, 2, 3}, {4, 5, 6}},
        good_case{
            "byte_order_mark", "\xEF\xBB\xBF" + crlf_header() + "1\r\n7 8 9\r\n", 1, {7, 8, 9}, {7, 8, 9}},
        good_case{"alpha_column", crlf_header() + "2\r\n1 2 3 255\r\n4 5 6 0\r\n", 2, {1, 2, 3}, {4, 5, 6}},
        good_case{"blanks_around_and_between",
                  " JASC-PAL \r\n\t0100\r\n 2\t\r\n  10\t 20  30 \r\n0 0 0\r\n",
                  2,
                  {10, 20, 30},
                  {0, 0, 0}},
        good_case{"extremes", crlf_header() + "2\r\n0 0 0\r\n255 255 255\r\n", 2, {0, 0, 0}, {255, 255, 255}},
        good_case{"lines_after_the_colors_unread",
                  crlf_header() + "1\r\n1 2 3\r\nnot a color\r\n",
                  1,
                  {1, 2, 3},
                  {1, 2, 3}},
        good_case{"more_than_a_slot",
                  crlf_header() + "20\r\n" + color_lines(20, "\r\n"),
                  20,
                  {0, 1, 2},
                  {19, 20, 21}}),
    good_name);

TEST(ReadJascPal, ReadsWhatTheWriterWrites)
{
    color_buffer buffer = starting_color_buffer();
    buffer.entries[3] = {10, 20, 30, 40};
    std::array<char, JASC_PAL_MAX_BYTES> text{};
    const palette_reading reading = read_jasc_pal({text.data(), format_jasc_pal(buffer, text)});

    ASSERT_EQ(reading.colors.size(), 256U);
    EXPECT_EQ(reading.colors[0], (rgb_color{0, 0, 255}));
    EXPECT_EQ(reading.colors[3], (rgb_color{30, 20, 10}));
    EXPECT_EQ(reading.colors[255], (rgb_color{0, 0, 0}));
}

struct bad_case {
    std::string_view name;
    std::string text;
    std::string error;
};

void PrintTo(const bad_case& c, std::ostream* out)
{
    *out << c.name;
}

std::string bad_name(const testing::TestParamInfo<bad_case>& info)
{
    return std::string(info.param.name);
}

class RefusesPalette : public testing::TestWithParam<bad_case> {};

TEST_P(RefusesPalette, NamingTheLine)
{
    const bad_case& c = GetParam();
    const palette_reading reading = read_jasc_pal(c.text);

    EXPECT_EQ(reading.error, c.error);
    EXPECT_TRUE(reading.colors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesPalette,
    testing::Values(
        bad_case{"empty", "", "line 1: the file is empty, not a JASC-PAL palette"},
        bad_case{"only_a_byte_order_mark", "\xEF\xBB\xBF",
                 "line 1: the file is empty, not a JASC-PAL palette"},
        bad_case{"other_format", "GIMP Palette\nName: x\n",
                 "line 1: \"GIMP Palette\" is not a JASC-PAL palette (the first line must read JASC-PAL)"},
        bad_case{"binary", std::string("\x00\x01\xFF", 3) + "JASC",
                 "line 1: \"???JASC\" is not a JASC-PAL palette (the first line must read JASC-PAL)"},
        bad_case{"no_version", "JASC-PAL\r\n", "line 2: the file ends before the version line (0100)"},
        bad_case{"other_version", "JASC-PAL\r\n0200\r\n1\r\n0 0 0\r\n",
                 "line 2: \"0200\" is not a JASC-PAL version this reads (0100)"},
        bad_case{"no_count", "JASC-PAL\r\n0100\r\n", "line 3: the file ends before the number of colors"},
        bad_case{"count_zero", crlf_header() + "0\r\n", "line 3: \"0\" is not a number of colors (1 to 256)"},
        bad_case{"count_257", crlf_header() + "257\r\n" + color_lines(257, "\r\n"),
                 "line 3: \"257\" is not a number of colors (1 to 256)"},
        bad_case{"count_not_a_number", crlf_header() + "sixteen\r\n",
                 "line 3: \"sixteen\" is not a number of colors (1 to 256)"},
        bad_case{"count_empty", crlf_header() + "\r\n1 2 3\r\n",
                 "line 3: an empty line is not a number of colors (1 to 256)"},
        bad_case{"too_few_color_lines", crlf_header() + "3\r\n1 2 3\r\n4 5 6\r\n",
                 "line 6: the file ends before color 2, after 2 of the 3 colors it declares"},
        bad_case{"value_too_large", crlf_header() + "4\r\n1 2 3\r\n1 2 3\r\n1 2 3\r\n1 256 3\r\n",
                 "line 7: 256 is not a color value (0 to 255)"},
        bad_case{"huge_value", crlf_header() + "1\r\n99999999999999999999 0 0\r\n",
                 "line 4: 9999999999999999... is not a color value (0 to 255)"},
        bad_case{"negative_value", crlf_header() + "1\r\n-1 0 0\r\n",
                 "line 4: -1 is not a color value (0 to 255)"},
        bad_case{"not_a_number", crlf_header() + "1\r\n1 green 3\r\n",
                 "line 4: green is not a color value (0 to 255)"},
        bad_case{"comma_separated", crlf_header() + "1\r\n1,2,3\r\n",
                 "line 4: a color line needs three values (red, green, blue), this has 1"},
        bad_case{"two_values", crlf_header() + "1\r\n1 2\r\n",
                 "line 4: a color line needs three values (red, green, blue), this has 2"},
        bad_case{"empty_color_line", crlf_header() + "2\r\n1 2 3\r\n\r\n4 5 6\r\n",
                 "line 5: a color line needs three values (red, green, blue), this has 0"},
        bad_case{"five_values", crlf_header() + "1\r\n1 2 3 4 5\r\n",
                 "line 4: too many values: a color line holds red, green, blue and an optional alpha"},
        bad_case{"bad_alpha", crlf_header() + "1\r\n1 2 3 300\r\n",
                 "line 4: 300 is not an alpha value (0 to 255)"},
        bad_case{
            "carriage_returns_only", "JASC-PAL\r0100\r1\r0 0 0\r",
            "line 1: \"JASC-PAL?0100?1?...\" is not a JASC-PAL palette (the first line must read JASC-PAL)"}),
    bad_name);

}  // namespace
