// convert_slot: a file's bytes in, the JASC-PAL text of one slot out.
#include "slot_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::string converted(const std::vector<std::uint8_t>& file, int slot)
{
    std::array<char, JASC_PAL_MAX_BYTES> text{};
    return {text.data(), convert_slot(file, slot, text)};
}

std::string zero_lines(std::size_t count)
{
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines += "0 0 0\r\n";
    }
    return lines;
}

std::string header()
{
    return "JASC-PAL\r\n0100\r\n256\r\n";
}

TEST(ConvertSlot, ShortSlotKeepsTheStartingZeros)
{
    std::vector<std::uint8_t> file(64, 7);
    file.insert(file.end(), {16, 32, 48, 0, 9, 8});  // slot 1: entry 1 whole, entry 2 blue and green

    EXPECT_EQ(converted(file, 1), header() + "48 32 16\r\n0 8 9\r\n" + zero_lines(254));
}

TEST(ConvertSlot, SlotPastTheEndIsTheStartingState)
{
    const std::vector<std::uint8_t> file(70, 7);

    EXPECT_EQ(converted(file, 2), header() + "0 0 255\r\n" + zero_lines(255));
    EXPECT_EQ(converted({}, 0), header() + "0 0 255\r\n" + zero_lines(255));
}

TEST(ConvertSlot, LastSlotOfALongerFile)
{
    std::vector<std::uint8_t> file(2000, 0);
    file[960] = 1;  // slot 15, entry 1: blue 1, green 2, red 3
    file[961] = 2;
    file[962] = 3;
    file[1020] = 200;  // entry 16: blue 200
    file[1024] = 99;   // after slot 15: never used

    EXPECT_EQ(converted(file, 15), header() + "3 2 1\r\n" + zero_lines(14) + "0 0 200\r\n" + zero_lines(240));
}

}  // namespace
