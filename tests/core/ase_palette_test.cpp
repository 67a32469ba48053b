// Adobe swatch exchange files: the exact bytes of a slot's file, groups
// and rounding, and every error, naming the byte and the swatch.
#include "ase_palette.h"
#include "format_cases.h"
#include "palette_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>

namespace {

std::string u16(std::uint16_t value)
{
    return {static_cast<char>(value >> 8U), static_cast<char>(value & 0xFFU)};
}

std::string u32(std::uint32_t value)
{
    return u16(static_cast<std::uint16_t>(value >> 16U)) + u16(static_cast<std::uint16_t>(value & 0xFFFFU));
}

std::string f32(float value)
{
    return u32(std::bit_cast<std::uint32_t>(value));
}

std::string block(std::uint16_t type, const std::string& content)
{
    return u16(type) + u32(static_cast<std::uint32_t>(content.size())) + content;
}

// An ASCII name as UTF-16BE with its NUL, after its length.
std::string name_field(std::string_view name)
{
    std::string field = u16(static_cast<std::uint16_t>(name.size() + 1));
    for (const char c : name) {
        field += u16(static_cast<std::uint16_t>(c));
    }
    return field + u16(0);
}

std::string color_block(std::string_view name, std::string_view model, std::initializer_list<float> values,
                        std::uint16_t type = 0)
{
    std::string content = name_field(name) + std::string(model);
    for (const float value : values) {
        content += f32(value);
    }
    return block(0x0001, content + u16(type));
}

std::string ase_file(std::uint32_t blocks, const std::string& body)
{
    return "ASEF" + u16(1) + u16(0) + u32(blocks) + body;
}

TEST(AsePalette, WritesOneGlobalRgbSwatchAColor)
{
    const std::vector<std::uint8_t> expected = from_hex(
        "41534546000100000000001000010000002400080063006f006c006f007200200031000052474220000000003f800000"
        "00000000000000010000002400080063006f006c006f0072002000320000524742203d8888893f6eeeef3b8080810000"
        "00010000002400080063006f006c006f0072002000330000524742203e0888893f5dddde3d1090910000000100000024"
        "00080063006f006c006f0072002000340000524742203e4ccccd3f4ccccd3d20a0a1000000010000002400080063006f"
        "006c006f0072002000350000524742203e8888893f3bbbbc3ec6c6c7000000010000002400080063006f006c006f0072"
        "002000360000524742203eaaaaab3f2aaaab3ec8c8c9000000010000002400080063006f006c006f0072002000370000"
        "524742203ecccccd3f19999a3f008081000000010000002400080063006f006c006f0072002000380000524742203eee"
        "eeef3f0888893f48c8c9000000010000002400080063006f006c006f0072002000390000524742203f0888893eeeeeef"
        "3f7efeff000000010000002600090063006f006c006f00720020003100300000524742203f19999a3ecccccd3f800000"
        "000000010000002600090063006f006c006f00720020003100310000524742203f2aaaab3eaaaaab3ce0e0e100000001"
        "0000002600090063006f006c006f00720020003100320000524742203f3bbbbc3e8888893e28a8a90000000100000026"
        "00090063006f006c006f00720020003100330000524742203f4ccccd3e4ccccd3e808081000000010000002600090063"
        "006f006c006f00720020003100340000524742203f5dddde3e0888893f2aaaab000000010000002600090063006f006c"
        "006f00720020003100350000524742203f6eeeef3d8888893c40c0c1000000010000002600090063006f006c006f0072"
        "0020003100360000524742203f800000000000003e9a9a9b0000");

    EXPECT_EQ(format_slot(palette_format::ase, fixture_file(), 3, "ramps"), expected);
    EXPECT_EQ(expected.size(), 698U);
}

TEST(AsePalette, EveryByteValueComesBack)
{
    for (int value = 0; value < 256; ++value) {
        const auto v = static_cast<std::uint8_t>(value);
        slot_colors colors{};
        colors.fill({v, static_cast<std::uint8_t>(255 - value), v});
        const std::vector<std::uint8_t> bytes = format_ase_palette(colors);
        const palette_reading reading = read_ase_palette(bytes);
        ASSERT_EQ(reading.error, "");
        ASSERT_EQ(reading.colors, std::vector<rgb_color>(colors.begin(), colors.end())) << "value " << value;
    }
}

class ReadsAsePalette : public testing::TestWithParam<read_case> {};

TEST_P(ReadsAsePalette, Colors)
{
    const palette_reading reading = read_ase_palette(byte_span(GetParam().bytes));

    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.colors, GetParam().colors);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadsAsePalette,
    testing::Values(read_case{"as_written", as_text(format_slot(palette_format::ase, fixture_file(), 3, "x")),
                              fixture_colors(16)},
                    read_case{"groups_skipped",
                              ase_file(4, block(0xC001, name_field("ramps")) +
                                              color_block("a", "RGB ", {0.0F, 1.0F, 0.0F}) +
                                              block(0xC002, "") +
                                              color_block("b", "RGB ", {1.0F, 0.0F, 0.5F}, 2)),
                              {{0, 255, 0}, {255, 0, 128}}},
                    read_case{"rounded_to_nearest",
                              ase_file(1, color_block("", "RGB ", {0.1F, 0.498F, 0.9999F})),
                              {{26, 127, 255}}},
                    read_case{"longer_block_and_bytes_after",
                              ase_file(1, block(0x0001, name_field("x") + "RGB " + f32(0.0F) + f32(1.0F) +
                                                            f32(0.0F) + u16(1) + "more")) +
                                  "trailing",
                              fixture_colors(1)}),
    case_name<read_case>);

class RefusesAsePalette : public testing::TestWithParam<error_case> {};

TEST_P(RefusesAsePalette, NamingTheByte)
{
    const palette_reading reading = read_ase_palette(byte_span(GetParam().bytes));

    EXPECT_EQ(reading.error, GetParam().error);
    EXPECT_TRUE(reading.colors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesAsePalette,
    testing::Values(
        error_case{"short_header", "ASEF" + u16(1),
                   "byte 6: the file ends inside the swatch file's 12-byte header"},
        error_case{"other_signature", "ASEG" + u16(1) + u16(0) + u32(0),
                   "byte 0: not an Adobe swatch exchange file (it must begin with ASEF)"},
        error_case{"version_2", "ASEF" + u16(2) + u16(0) + u32(0),
                   "byte 4: version 2 is not one this reads (1)"},
        error_case{"cmyk",
                   ase_file(2, color_block("ok", "RGB ", {0, 0, 0}) +
                                   color_block("Pantone 300", "CMYK", {1, 0.5F, 0, 0})),
                   "byte 76: swatch \"Pantone 300\" is a CMYK color, only RGB colors are read"},
        error_case{"lab", ase_file(1, color_block("sky", "LAB ", {50, 0, 0})),
                   "byte 28: swatch \"sky\" is a LAB color, only RGB colors are read"},
        error_case{"gray", ase_file(1, color_block("mid", "Gray", {0.5F})),
                   "byte 28: swatch \"mid\" is a Gray color, only RGB colors are read"},
        error_case{"unknown_model", ase_file(1, color_block("odd", "HSV ", {0, 0, 0})),
                   "byte 28: swatch \"odd\" is of an unknown color model, only RGB colors are read"},
        error_case{"non_ascii_name", ase_file(1, color_block("\x7f", "CMYK", {0, 0, 0, 0})),
                   "byte 24: swatch \"?\" is a CMYK color, only RGB colors are read"},
        error_case{"value_above_1", ase_file(1, color_block("hot", "RGB ", {0, 1.5F, 0})),
                   "byte 36: swatch \"hot\" has a value out of the range 0 to 1"},
        error_case{"value_not_a_number",
                   ase_file(1, color_block("nan", "RGB ", {std::bit_cast<float>(0x7FC00000U), 0, 0})),
                   "byte 32: swatch \"nan\" has a value out of the range 0 to 1"},
        error_case{"too_few_values", ase_file(1, block(0x0001, name_field("x") + "RGB " + f32(0) + f32(0))),
                   "byte 28: swatch \"x\" ends before its three RGB values"},
        error_case{"name_past_block", ase_file(1, block(0x0001, u16(40) + "ab")),
                   "byte 20: the color block ends inside its name"},
        error_case{"block_past_file", ase_file(1, u16(1) + u32(100) + "abc"),
                   "byte 12: block 1 is 100 bytes long, more than the file holds"},
        error_case{"fewer_blocks_than_declared", ase_file(2, color_block("a", "RGB ", {0, 0, 0})),
                   "byte 42: the file ends before block 2 of the 2 it declares"},
        error_case{"unknown_block", ase_file(1, block(0x0042, "")),
                   "byte 12: block 1 is of an unknown type, not a color or a group"},
        error_case{"groups_only", ase_file(2, block(0xC001, name_field("g")) + block(0xC002, "")),
                   "byte 30: the swatch file holds no RGB colors"}),
    case_name<error_case>);

}  // namespace
