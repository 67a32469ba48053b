// read_offset: the slot number's text, read as signed decimal and clamped.
#include "offset_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct offset_case {
    std::string text;
    int offset;
    offset_warning warning;
};

class ReadOffset : public testing::TestWithParam<offset_case> {};

TEST_P(ReadOffset, ReadsAndClamps)
{
    const offset_case& c = GetParam();
    const offset_reading reading = read_offset(c.text);
    EXPECT_EQ(reading.offset, c.offset);
    EXPECT_EQ(reading.warning, c.warning);
}

using enum offset_warning;

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadOffset,
    testing::Values(
        // plain numbers and the edges of the slot range
        offset_case{"0", 0, none}, offset_case{"7", 7, none}, offset_case{"15", 15, none},
        offset_case{"16", 15, too_large}, offset_case{"99", 15, too_large}, offset_case{"-1", 0, too_small},
        offset_case{"-0", 0, none},
        // white space: codes 9 to 13 and 32 only
        offset_case{" 7", 7, none}, offset_case{"\t\n\v\f\r 7", 7, none}, offset_case{"\x08" "7", 0, none},
        offset_case{"\xa0" "7", 0, none}, offset_case{"\xc2\xa0" "7", 0, none}, offset_case{"\x85" "7", 0, none},
        // signs: one, directly before a digit
        offset_case{"+7", 7, none}, offset_case{"-7", 0, too_small}, offset_case{"+-7", 0, none},
        offset_case{"--7", 0, none}, offset_case{"- 7", 0, none}, offset_case{"+", 0, none},
        offset_case{" -16", 0, too_small},
        // digits: decimal, leading zeros included; the rest is ignored
        offset_case{"010", 10, none}, offset_case{"0000000000000000000000000000012", 12, none},
        offset_case{"0x10", 0, none}, offset_case{"12abc", 12, none}, offset_case{"3 4", 3, none},
        offset_case{"1.9", 1, none}, offset_case{"\xd9\xa3", 0, none},
        // no number at all
        offset_case{"", 0, none}, offset_case{"abc", 0, none}, offset_case{"   ", 0, none},
        // beyond 32 bits: saturates, never wraps
        offset_case{"2147483647", 15, too_large}, offset_case{"2147483648", 15, too_large},
        offset_case{"4294967296", 15, too_large}, offset_case{"4294967301", 15, too_large},
        offset_case{"9223372036854775808", 15, too_large},
        offset_case{"18446744073709551621", 15, too_large},
        offset_case{"-2147483648", 0, too_small}, offset_case{"-4294967296", 0, too_small},
        offset_case{"-18446744073709551615", 0, too_small},
        offset_case{"99999999999999999999999999999999999999999", 15, too_large}));

TEST(OffsetWarningMessage, IsTheConsoleText)
{
    EXPECT_EQ(offset_warning_message(too_large), "Offset too large - adjusting offset to 15\n");
    EXPECT_EQ(offset_warning_message(too_small), "Offset too small - adjusting offset to 0\n");
    EXPECT_EQ(offset_warning_message(none), "");
}

}  // namespace
