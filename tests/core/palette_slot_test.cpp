// The slot rule and filling the color buffer from a slot's bytes.
#include "core/slot_cases.h"
#include "palette_slot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SlotOfFile : public testing::TestWithParam<slot_case> {};

TEST_P(SlotOfFile, FillsWhatTheFileHolds)
{
    const slot_case& c = GetParam();
    const std::vector<std::uint8_t> file = numbered_file(c.file_size);

    const std::span<const std::uint8_t> slot = slot_bytes_of(file, c.slot);
    ASSERT_EQ(slot.size(), c.bytes_held);
    if (!slot.empty()) {
        EXPECT_EQ(slot.data(), file.data() + slot_start(c.slot));
    }

    EXPECT_EQ(bytes_of(fill_color_buffer(slot)), expected_buffer(c, file));
}

INSTANTIATE_TEST_SUITE_P(Files, SlotOfFile, testing::ValuesIn(slot_cases), slot_case_name);

TEST(SlotStart, IsTheSlotTimes64)
{
    EXPECT_EQ(slot_start(0), 0U);
    EXPECT_EQ(slot_start(3), 192U);
    EXPECT_EQ(slot_start(MAX_OFFSET), 960U);
}

TEST(FillColorBuffer, NeverFillsEntry17)
{
    const std::vector<std::uint8_t> bytes(SLOT_BYTES + 4, 255);

    const color_buffer buffer = fill_color_buffer(bytes);

    for (std::size_t i = 0; i < 16; ++i) {
        const color_entry& e = buffer.entries[i];
        EXPECT_TRUE(e.blue == 255 && e.green == 255 && e.red == 255 && e.spare == 255) << "entry " << i + 1;
    }
    const color_entry& last = buffer.entries[16];
    EXPECT_TRUE(last.blue == 0 && last.green == 0 && last.red == 0 && last.spare == 0);
}

TEST(SlotExtentOf, TellsHowMuchOfTheSlotTheFileHolds)
{
    EXPECT_EQ(slot_extent_of(0, 0), slot_extent::none);
    EXPECT_EQ(slot_extent_of(63, 0), slot_extent::partial);
    EXPECT_EQ(slot_extent_of(64, 0), slot_extent::whole);
    EXPECT_EQ(slot_extent_of(64, 1), slot_extent::none);
    EXPECT_EQ(slot_extent_of(98, 1), slot_extent::partial);
    EXPECT_EQ(slot_extent_of(1024, 15), slot_extent::whole);
    EXPECT_EQ(slot_extent_of(1023, 15), slot_extent::partial);
    EXPECT_EQ(slot_extent_of(6ULL << 30U, 15), slot_extent::whole);
}

}  // namespace
