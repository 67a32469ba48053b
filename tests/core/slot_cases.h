// The slot cases that the core's slot filling and the command line's slot
// reader both run: numbered fixture files of several sizes, and what of a
// slot each holds.
#pragma once

#include "palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using buffer_bytes = std::array<std::uint8_t, sizeof(color_buffer)>;

inline buffer_bytes bytes_of(const color_buffer& buffer)
{
    buffer_bytes bytes{};
    std::memcpy(bytes.data(), &buffer, bytes.size());
    return bytes;
}

// A file whose every byte tells its position: byte i is (i * 7 + 1) mod 256,
// so every slot differs and the file is not one constant.
inline std::vector<std::uint8_t> numbered_file(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 1) & 0xFF);
    }
    return bytes;
}

struct slot_case {
    std::size_t file_size;
    int slot;
    std::size_t bytes_held;  // how many of the slot's bytes the file holds
};

inline void PrintTo(const slot_case& c, std::ostream* out)
{
    *out << c.file_size << "-byte file, slot " << c.slot;
}

inline std::string slot_case_name(const testing::TestParamInfo<slot_case>& info)
{
    std::string name = "size";
    name += std::to_string(info.param.file_size);
    name += "_slot";
    name += std::to_string(info.param.slot);
    return name;
}

inline const slot_case slot_cases[] = {
    {1024, 0, 64},   // first slot of a full file
    {1024, 15, 64},  // last slot: the file's last 64 bytes
    {5000, 15, 64},  // bytes after slot 15 are never used
    {98, 1, 34},     // short: entries 1..8 and blue, green of 9
    {65, 1, 1},      // one byte: the blue of entry 1
    {64, 1, 0},      // slot past the end: starting state
    {0, 0, 0},       // empty file
    {0, 15, 0},
};

// The buffer a slot case must give: the starting state with the slot's
// bytes over it.
inline buffer_bytes expected_buffer(const slot_case& c, const std::vector<std::uint8_t>& file)
{
    buffer_bytes expected = bytes_of(starting_color_buffer());
    const std::size_t start = static_cast<std::size_t>(c.slot) * SLOT_BYTES;
    for (std::size_t i = 0; i < c.bytes_held; ++i) {
        expected[i] = file[start + i];
    }
    return expected;
}
