// Photoshop color tables: the exact bytes of a slot's file, the two sizes
// the reader takes, and every error.
#include "act_palette.h"
#include "format_cases.h"
#include "palette_format.h"

#include <gtest/gtest.h>

namespace {

// 256 colors of three bytes: `colors` first, the rest zero.
std::string color_table(const std::vector<rgb_color>& colors)
{
    std::string table;
    for (const rgb_color& color : colors) {
        table +=
            {static_cast<char>(color.red), static_cast<char>(color.green), static_cast<char>(color.blue)};
    }
    table.resize(768, '\0');
    return table;
}

TEST(ActPalette, WritesSixteenColorsACountAndNoTransparency)
{
    const std::vector<std::uint8_t> expected = from_hex(
        "00ff0011ee0122dd0933cc0a44bb6355aa646699807788c88877fe9966ffaa5507bb442acc3340dd22aaee1103ff004d" +
        std::string(1440, '0') + "0010ffff");  // 720 zero bytes, the count, no transparency

    EXPECT_EQ(format_slot(palette_format::act, fixture_file(), 3, "ramps"), expected);
    EXPECT_EQ(expected.size(), 772U);
}

class ReadsActPalette : public testing::TestWithParam<read_case> {};

TEST_P(ReadsActPalette, Colors)
{
    const palette_reading reading = read_act_palette(byte_span(GetParam().bytes));

    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.colors, GetParam().colors);
}

std::vector<rgb_color> with_zeros(std::vector<rgb_color> colors, std::size_t size)
{
    colors.resize(size, rgb_color{0, 0, 0});
    return colors;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadsActPalette,
    testing::Values(
        read_case{"as_written", as_text(format_slot(palette_format::act, fixture_file(), 3, "x")),
                  fixture_colors(16)},
        read_case{"768_bytes_all_256", color_table(fixture_colors(3)), with_zeros(fixture_colors(3), 256)},
        read_case{"count_1_transparent_0",
                  color_table(fixture_colors(16)) + std::string("\x00\x01\x00\x00", 4), fixture_colors(1)},
        read_case{"count_256", color_table(fixture_colors(16)) + std::string("\x01\x00\xff\xff", 4),
                  with_zeros(fixture_colors(16), 256)}),
    case_name<read_case>);

class RefusesActPalette : public testing::TestWithParam<error_case> {};

TEST_P(RefusesActPalette, NamingTheByte)
{
    const palette_reading reading = read_act_palette(byte_span(GetParam().bytes));

    EXPECT_EQ(reading.error, GetParam().error);
    EXPECT_TRUE(reading.colors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesActPalette,
    testing::Values(error_case{"count_0", color_table({}) + std::string("\x00\x00\xff\xff", 4),
                               "byte 768: 0 is not a number of colors (1 to 256)"},
                    error_case{"count_257", color_table({}) + std::string("\x01\x01\xff\xff", 4),
                               "byte 768: 257 is not a number of colors (1 to 256)"},
                    error_case{"769_bytes", color_table({}) + '\x10',
                               "a Photoshop color table is 768 or 772 bytes long, this file is 769"},
                    error_case{"empty", "",
                               "a Photoshop color table is 768 or 772 bytes long, this file is 0"}),
    case_name<error_case>);

}  // namespace
