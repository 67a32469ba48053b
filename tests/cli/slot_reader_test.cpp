// read_palette_slot: positioning at a slot and reading it into the buffer.
#include "slot_reader.h"
#include "temp_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>

namespace {

using buffer_bytes = std::array<unsigned char, sizeof(color_buffer)>;

buffer_bytes bytes_of(const color_buffer& buffer)
{
    buffer_bytes bytes;
    std::memcpy(bytes.data(), &buffer, bytes.size());
    return bytes;
}

// A file whose every byte tells its position: byte i is (i * 7 + 1) mod 256,
// so every slot differs and the file is not one constant.
std::string numbered_file(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + 1) & 0xFF);
    }
    return bytes;
}

struct slot_case {
    std::size_t file_size;
    int offset;
    std::size_t bytes_read;  // how many of the slot's bytes the file holds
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

class ReadPaletteSlot : public testing::TestWithParam<slot_case> {};

TEST_P(ReadPaletteSlot, FillsWhatTheFileHolds)
{
    const slot_case& c = GetParam();
    const std::string content = numbered_file(c.file_size);
    const file_handle input = file_holding(content);
    ASSERT_NE(input, nullptr);
    color_buffer buffer = starting_color_buffer();

    ASSERT_EQ(read_palette_slot(input.get(), c.offset, buffer), slot_read_result::ok);

    buffer_bytes expected = bytes_of(starting_color_buffer());
    const std::size_t start = static_cast<std::size_t>(c.offset) * SLOT_BYTES;
    for (std::size_t i = 0; i < c.bytes_read; ++i) {
        expected[i] = static_cast<unsigned char>(content[start + i]);
    }
    EXPECT_EQ(bytes_of(buffer), expected);
    EXPECT_EQ(contents_of(input.get()), content) << "the input was changed";
}

INSTANTIATE_TEST_SUITE_P(Files, ReadPaletteSlot,
                         testing::Values(slot_case{1024, 0, 64},   // first slot of a full file
                                         slot_case{1024, 15, 64},  // last slot: the file's last 64 bytes
                                         slot_case{5000, 15, 64},  // bytes after slot 15 are never used
                                         slot_case{98, 1, 34},     // short: entries 1..8 and blue, green of 9
                                         slot_case{64, 1, 0},      // slot past the end: starting state
                                         slot_case{0, 0, 0},       // empty file
                                         slot_case{0, 15, 0}),
                         case_name);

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

#ifdef _WIN32

TEST(ReadPaletteSlot, ReadErrorIsReported)
{
    GTEST_SKIP() << "no Windows file fails to read once opened; the end-to-end cases cover it under Wine";
}

#else

TEST(ReadPaletteSlot, ReadErrorIsReported)
{
    // A directory can be opened for reading and positioned, but reading it
    // fails (EISDIR): an error, not the end of the file.
    const file_handle input(std::fopen(".", "rb"));
    if (input == nullptr) {
        GTEST_SKIP() << "this system does not open a directory as a stream";
    }
    color_buffer buffer = starting_color_buffer();

    EXPECT_EQ(read_palette_slot(input.get(), 3, buffer), slot_read_result::read_failed);
}

#endif

}  // namespace
