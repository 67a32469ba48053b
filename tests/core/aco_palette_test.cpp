// Photoshop swatch files: the exact bytes of a slot's file, the files
// Photoshop and other tools write (version 1 alone, version 2 alone, both),
// the rounding of 16-bit channels, and every error, naming the byte.
#include "aco_palette.h"
#include "format_cases.h"
#include "palette_format.h"

#include <gtest/gtest.h>

namespace {

// A 16-bit big-endian number as two characters.
std::string u16(std::uint16_t value)
{
    return {static_cast<char>(value >> 8U), static_cast<char>(value & 0xFFU)};
}

// One color entry: its space and four values.
std::string entry(std::uint16_t space, std::uint16_t w, std::uint16_t x, std::uint16_t y, std::uint16_t z = 0)
{
    return u16(space) + u16(w) + u16(x) + u16(y) + u16(z);
}

// A version 2 name: its length with the closing 0, the UTF-16 units, 0.
std::string name(std::string_view text)
{
    std::string out = u16(0) + u16(static_cast<std::uint16_t>(text.size() + 1));
    for (const char c : text) {
        out += u16(static_cast<std::uint16_t>(c));
    }
    return out + u16(0);
}

TEST(AcoPalette, WritesVersion1ThenVersion2WithNames)
{
    const std::vector<std::uint8_t> written = format_slot(palette_format::aco, fixture_file(), 3, "ramps");
    std::string expected = u16(1) + u16(16);
    for (const rgb_color& c : FIXTURE_COLORS) {
        expected += entry(0, c.red * 257, c.green * 257, c.blue * 257);
    }
    expected += u16(2) + u16(16);
    for (std::size_t i = 0; i < FIXTURE_COLORS.size(); ++i) {
        const rgb_color& c = FIXTURE_COLORS[i];
        expected +=
            entry(0, c.red * 257, c.green * 257, c.blue * 257) + name("color " + std::to_string(i + 1));
    }

    EXPECT_EQ(as_text(written), expected);
    EXPECT_EQ(written.size(), 662U);
    // The first color as bytes: RGB space, 0000 ffff 0000, z 0.
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.begin() + 14),
              from_hex("0001001000000000ffff00000000"));
}

class ReadsAcoPalette : public testing::TestWithParam<read_case> {};

TEST_P(ReadsAcoPalette, Colors)
{
    const palette_reading reading = read_aco_palette(byte_span(GetParam().bytes));

    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.colors, GetParam().colors);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadsAcoPalette,
    testing::Values(read_case{"as_written", as_text(format_slot(palette_format::aco, fixture_file(), 3, "x")),
                              fixture_colors(16)},
                    read_case{"version_1_alone",
                              u16(1) + u16(2) + entry(0, 0, 65535, 0) + entry(0, 4369, 61166, 257),
                              fixture_colors(2)},
                    read_case{"version_2_alone", u16(2) + u16(1) + entry(0, 0, 65535, 0) + name("Grün"),
                              fixture_colors(1)},
                    // Photoshop reads the version 2 colors when both are there.
                    read_case{"version_2_after_1_wins",
                              u16(1) + u16(1) + entry(0, 1, 2, 3) + u16(2) + u16(1) +
                                  entry(0, 4369, 61166, 257) + name(""),
                              {FIXTURE_COLORS[1]}},
                    // Each channel to the nearest of 0 to 255 (v / 257): 128 is below half, 129 above;
                    // 65406 is 254.49, 65407 254.5.
                    read_case{"rounding",
                              u16(1) + u16(2) + entry(0, 128, 129, 65406) + entry(0, 65407, 0, 0),
                              {{0, 1, 254}, {255, 0, 0}}}),
    case_name<read_case>);

class RefusesAcoPalette : public testing::TestWithParam<error_case> {};

TEST_P(RefusesAcoPalette, NamingTheByte)
{
    const palette_reading reading = read_aco_palette(byte_span(GetParam().bytes));

    EXPECT_EQ(reading.error, GetParam().error);
    EXPECT_TRUE(reading.colors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesAcoPalette,
    testing::Values(
        error_case{"short_header", u16(1), "byte 2: the file ends inside the swatch file's 4-byte header"},
        error_case{"version_3", u16(3) + u16(1) + entry(0, 0, 0, 0),
                   "byte 0: version 3 is not one this reads (1 or 2)"},
        error_case{"no_colors", u16(1) + u16(0), "byte 2: the version 1 section holds no colors"},
        error_case{"cmyk", u16(1) + u16(2) + entry(0, 0, 0, 0) + entry(2, 1, 2, 3, 4),
                   "byte 14: color 1 is a CMYK color, only RGB colors are read"},
        error_case{"lab", u16(1) + u16(1) + entry(7, 1, 2, 3),
                   "byte 4: color 0 is a Lab color, only RGB colors are read"},
        error_case{"gray_in_version_2",
                   u16(1) + u16(1) + entry(0, 0, 0, 0) + u16(2) + u16(1) + entry(8, 1, 0, 0),
                   "byte 18: color 0 is a gray color, only RGB colors are read"},
        error_case{"hsb", u16(2) + u16(1) + entry(1, 0, 0, 0),
                   "byte 4: color 0 is an HSB color, only RGB colors are read"},
        error_case{"pantone", u16(1) + u16(1) + entry(3, 0, 0, 0),
                   "byte 4: color 0 is of color space 3, only RGB colors are read"},
        error_case{"cut_inside_a_color", u16(1) + u16(2) + entry(0, 0, 0, 0) + u16(0),
                   "byte 14: the file ends inside color 1, after 1 of the 2 colors it declares"},
        error_case{"no_name", u16(2) + u16(1) + entry(0, 0, 0, 0) + u16(0),
                   "byte 14: the file ends before the name of color 0"},
        error_case{"name_past_the_end", u16(2) + u16(1) + entry(0, 0, 0, 0) + u16(0) + u16(3) + u16('a'),
                   "byte 14: the name of color 0 is 3 characters, more than the file holds"},
        error_case{"garbage_after_version_1", u16(1) + u16(1) + entry(0, 0, 0, 0) + "xyzw",
                   "byte 14: after the version 1 colors only a version 2 section may follow"},
        error_case{"garbage_after_version_2", u16(2) + u16(1) + entry(0, 0, 0, 0) + name("a") + "x",
                   "byte 22: the file goes on after its last color"}),
    case_name<error_case>);

}  // namespace
