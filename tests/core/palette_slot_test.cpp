// The slot rule and filling the color buffer from a slot's bytes.
#include "palette_slot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using buffer_bytes = std::array<std::uint8_t, sizeof(color_buffer)>;

buffer_bytes bytes_of(const color_buffer& buffer)
{
    buffer_bytes bytes{};
    std::memcpy(bytes.data(), &buffer, bytes.size());
    return bytes;
}

// Byte i is (i * 7 + 1) mod 256: every slot differs from every other.
std::vector<std::uint8_t> numbered_file(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 1) & 0xFF);
    }
    return bytes;
}

struct slot_case {
    std::size_t file_size;
    int offset;
    std::size_t bytes_held;  // how many of the slot's bytes the file holds
};

void PrintTo(const slot_case& c, std::ostream* out)
{
    *out << c.file_size << "-byte file, slot " << c.offset;
}

std::string case_name(const testing::TestParamInfo<slot_case>& info)
{
    std::string name = "size";
    name += std::to_string(info.param.file_size);
    name += "_slot";
    name += std::to_string(info.param.offset);
    return name;
}

class SlotOfFile : public testing::TestWithParam<slot_case> {};

TEST_P(SlotOfFile, FillsWhatTheFileHolds)
{
    const slot_case& c = GetParam();
    const std::vector<std::uint8_t> file = numbered_file(c.file_size);

    const std::span<const std::uint8_t> slot = slot_bytes_of(file, c.offset);
    ASSERT_EQ(slot.size(), c.bytes_held);
    if (!slot.empty()) {
        EXPECT_EQ(slot.data(), file.data() + slot_start(c.offset));
    }

    buffer_bytes expected = bytes_of(starting_color_buffer());
    for (std::size_t i = 0; i < c.bytes_held; ++i) {
        expected[i] = file[slot_start(c.offset) + i];
    }
    EXPECT_EQ(bytes_of(fill_color_buffer(slot)), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, SlotOfFile,
                         testing::Values(slot_case{1024, 0, 64},   // first slot of a full file
                                         slot_case{1024, 15, 64},  // last slot: the file's last 64 bytes
                                         slot_case{5000, 15, 64},  // bytes after slot 15 are never used
                                         slot_case{98, 1, 34},     // entries 1..8 and blue, green of 9
                                         slot_case{65, 1, 1},      // one byte: the blue of entry 1
                                         slot_case{64, 1, 0},      // slot past the end: starting state
                                         slot_case{0, 0, 0},       // empty file
                                         slot_case{0, 15, 0}),
                         case_name);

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
