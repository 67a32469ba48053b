// The JASC-PAL writer: the exact bytes of the text.
#include "jasc_pal_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

std::string formatted(const color_buffer& buffer)
{
    std::array<char, JASC_PAL_MAX_BYTES> text{};
    return {text.data(), format_jasc_pal(buffer, text)};
}

std::string zero_lines(std::size_t count)
{
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines += "0 0 0\r\n";
    }
    return lines;
}

TEST(FormatJascPal, ExactBytes)
{
    color_buffer buffer{};
    buffer.entries[0] = {16, 32, 48, 0};       // blue, green, red, spare
    buffer.entries[1] = {255, 255, 255, 255};  // spare byte is never written
    buffer.entries[2] = {9, 0, 100, 7};
    buffer.entries[15] = {1, 2, 3, 4};  // entry 16, the slot's last
    const std::string expected = "JASC-PAL\r\n0100\r\n256\r\n"
                                 "48 32 16\r\n"
                                 "255 255 255\r\n"
                                 "100 0 9\r\n" +
                                 zero_lines(12) + "3 2 1\r\n" + zero_lines(240);

    EXPECT_EQ(formatted(buffer), expected);
}

TEST(FormatJascPal, AllZeroFileLength)
{
    const std::string text = formatted(color_buffer{});

    EXPECT_EQ(text.size(), 21U + (256U * 7U));
    EXPECT_EQ(text, "JASC-PAL\r\n0100\r\n256\r\n" + zero_lines(256));
}

TEST(FormatJascPal, StartingStateReadsBlue255)
{
    const std::string text = formatted(starting_color_buffer());

    EXPECT_EQ(text, "JASC-PAL\r\n0100\r\n256\r\n0 0 255\r\n" + zero_lines(255));
}

TEST(FormatJascPal, LongestTextFitsExactly)
{
    color_buffer buffer{};
    for (color_entry& e : buffer.entries) {
        e = {255, 255, 255, 255};
    }
    EXPECT_EQ(formatted(buffer).size(), JASC_PAL_MAX_BYTES);
}

}  // namespace
