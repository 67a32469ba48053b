// read_palette_slot: positioning at a slot and reading it into the buffer.
#include "core/slot_cases.h"
#include "slot_reader.h"
#include "temp_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReadPaletteSlot : public testing::TestWithParam<slot_case> {};

TEST_P(ReadPaletteSlot, FillsWhatTheFileHolds)
{
    const slot_case& c = GetParam();
    const std::vector<std::uint8_t> file = numbered_file(c.file_size);
    const std::string content(file.begin(), file.end());
    const file_handle input = file_holding(content);
    ASSERT_NE(input, nullptr);
    color_buffer buffer = starting_color_buffer();

    ASSERT_EQ(read_palette_slot(input.get(), c.slot, buffer), slot_read_result::ok);

    EXPECT_EQ(bytes_of(buffer), expected_buffer(c, file));
    EXPECT_EQ(contents_of(input.get()), content) << "the input was changed";
}

INSTANTIATE_TEST_SUITE_P(Files, ReadPaletteSlot, testing::ValuesIn(slot_cases), slot_case_name);

TEST(ReadPaletteSlot, SlotOfAll255LeavesEntry17Zero)
{
    std::string content(128, '\0');
    content.replace(64, 64, 64, '\xFF');
    const file_handle input = file_holding(content);
    ASSERT_NE(input, nullptr);
    color_buffer buffer = starting_color_buffer();

    ASSERT_EQ(read_palette_slot(input.get(), 1, buffer), slot_read_result::ok);

    for (std::size_t i = 0; i < 16; ++i) {
        const color_entry& e = buffer.entries[i];
        EXPECT_TRUE(e.blue == 255 && e.green == 255 && e.red == 255 && e.spare == 255) << "entry " << i + 1;
    }
    const color_entry& last = buffer.entries[16];
    EXPECT_TRUE(last.blue == 0 && last.green == 0 && last.red == 0 && last.spare == 0);
}

TEST(ReadPaletteSlot, PipeCannotBePositioned)
{
    const file_handle input = pipe_holding("palette bytes");
    ASSERT_NE(input, nullptr);
    color_buffer buffer = starting_color_buffer();

    EXPECT_EQ(read_palette_slot(input.get(), 0, buffer), slot_read_result::seek_failed);
    EXPECT_EQ(bytes_of(buffer), bytes_of(starting_color_buffer())) << "nothing may be read";
}

TEST(ReadPaletteSlot, ReadErrorIsReported)
{
    std::string why_none;
    const file_handle input = unreadable_stream(why_none);
    if (input == nullptr) {
        GTEST_SKIP() << why_none;
    }
    color_buffer buffer = starting_color_buffer();

    EXPECT_EQ(read_palette_slot(input.get(), 3, buffer), slot_read_result::read_failed);
}

}  // namespace
