// The palette records shared by the reader, the writer and the driver: one
// color entry, the run's color buffer, and the format constants.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int SLOT_COUNT = 16;                    // palette slots in a custom-palette file
inline constexpr int MAX_OFFSET = SLOT_COUNT - 1;        // highest slot number
inline constexpr std::size_t SLOT_COLORS = 16;           // colors in one palette slot
inline constexpr std::size_t COLOR_BYTES = 4;            // bytes in one color entry
inline constexpr std::size_t SLOT_BYTES = 64;            // bytes in one palette slot
inline constexpr std::size_t BUFFER_ENTRIES = 17;        // entries in the color buffer
inline constexpr int PALETTE_COLORS = 256;               // color lines in a written file
inline constexpr std::size_t JASC_PAL_MAX_COLORS = 256;  // color lines a JASC-PAL file may declare

// One color as stored in a custom-palette file: blue, green, red, spare.
struct color_entry {
    std::uint8_t blue;
    std::uint8_t green;
    std::uint8_t red;
    std::uint8_t spare;  // read, never written
};

// A color as palette files other than the custom-palette file hold it.
struct rgb_color {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;

    friend bool operator==(const rgb_color&, const rgb_color&) = default;
};

// The 16 colors of a slot plus one trailing entry that nothing fills, kept
// because every written file's 17th color line has always read 0 0 0 from it.
struct color_buffer {
    std::array<color_entry, BUFFER_ENTRIES> entries;
};

static_assert(sizeof(color_entry) == COLOR_BYTES);
static_assert(sizeof(color_buffer) == 68, "the color buffer is 68 bytes");
static_assert(SLOT_BYTES == SLOT_COLORS * COLOR_BYTES);
static_assert(BUFFER_ENTRIES == SLOT_COLORS + 1);

// The state every run starts from: 255 in the first byte, 0 in the other 67.
constexpr color_buffer starting_color_buffer()
{
    color_buffer buffer{};
    buffer.entries[0].blue = 255;
    return buffer;
}
