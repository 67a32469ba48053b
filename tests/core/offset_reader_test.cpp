// read_offset: the slot number's text, read as signed decimal and clamped.
#include "offset_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace {

struct offset_case {
    std::string_view text;
    int slot;
    offset_warning warning;
};

// The text with every byte outside printable ASCII as an octal escape.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"') {
            out += c;
        } else {
            char escape[5];
            (void)std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out;
}

void PrintTo(const offset_case& c, std::ostream* out)
{
    *out << '"' << escaped(c.text) << "\" reads as " << c.slot;
}

// A test name from the case's position and its text, letters and digits kept.
std::string case_name(const testing::TestParamInfo<offset_case>& info)
{
    std::string name = "case";
    name += std::to_string(info.index);
    name += '_';
    for (const char c : info.param.text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            name += c;
        } else if (c == '+') {
            name += "plus";
        } else if (c == '-') {
            name += "minus";
        } else if (c == ' ') {
            name += "space";
        } else {
            name += 'x';
            name += std::to_string(byte);
        }
    }
    return name;
}

class ReadOffset : public testing::TestWithParam<offset_case> {};

TEST_P(ReadOffset, ReadsAndClamps)
{
    const offset_case& c = GetParam();
    const offset_reading reading = read_offset(c.text);
    EXPECT_EQ(reading.slot, c.slot);
    EXPECT_EQ(reading.warning, c.warning);
}

using enum offset_warning;

const offset_case offset_cases[] = {
    // plain numbers and the edges of the slot range
    {"0", 0, none},
    {"7", 7, none},
    {"15", 15, none},
    {"16", 15, too_large},
    {"99", 15, too_large},
    {"-1", 0, too_small},
    {"-0", 0, none},
    // white space: codes 9 to 13 and 32, nothing else (octal escapes)
    {" 7", 7, none},
    {"\t\n\v\f\r 7", 7, none},
    {"\b7", 0, none},
    {"\2407", 0, none},      // 0xA0, no-break space in Latin-1
    {"\302\2407", 0, none},  // U+00A0 in UTF-8
    {"\2057", 0, none},      // 0x85, next line in Latin-1
    // signs: one, directly before a digit
    {"+7", 7, none},
    {"-7", 0, too_small},
    {" -16", 0, too_small},
    {"+-7", 0, none},
    {"--7", 0, none},
    {"- 7", 0, none},
    {"+", 0, none},
    // digits: decimal, leading zeros included, up to the first non-digit
    {"010", 10, none},
    {"0000000000000000000000000000012", 12, none},
    {"0x10", 0, none},
    {"12abc", 12, none},
    {"3 4", 3, none},
    {"1.9", 1, none},
    {"\331\243", 0, none},  // U+0663, an Arabic-Indic three
    // no number at all
    {"", 0, none},
    {"abc", 0, none},
    {"   ", 0, none},
    // beyond 32 bits: saturates, never wraps (4294967301 wraps to 5)
    {"2147483647", 15, too_large},
    {"2147483648", 15, too_large},
    {"4294967296", 15, too_large},
    {"4294967301", 15, too_large},
    {"9223372036854775808", 15, too_large},
    {"18446744073709551621", 15, too_large},
    {"99999999999999999999999999999999999999999", 15, too_large},
    {"-2147483648", 0, too_small},
    {"-4294967296", 0, too_small},
    {"-18446744073709551615", 0, too_small},
};

INSTANTIATE_TEST_SUITE_P(Texts, ReadOffset, testing::ValuesIn(offset_cases), case_name);

TEST(OffsetWarningMessage, IsTheConsoleText)
{
    EXPECT_EQ(offset_warning_message(too_large), "Offset too large - adjusting offset to 15\n");
    EXPECT_EQ(offset_warning_message(too_small), "Offset too small - adjusting offset to 0\n");
    EXPECT_EQ(offset_warning_message(none), "");
}

}  // namespace
