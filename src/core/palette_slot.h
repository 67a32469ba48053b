// Palette slots of a custom-palette file: where a slot lies, and how its
// bytes fill the color buffer.
//
// A custom-palette file has no header, magic or checksum: it is up to 16
// palette slots of 64 bytes, back to back, slot n at byte n * 64. A slot holds
// 16 color entries of 4 bytes each (blue, green, red, spare), entry 1 first.
// Bytes after slot 15 are never used and the file's length is never tested.
// A file that ends inside or before a slot is no error: the bytes it lacks
// keep the color buffer's starting values.
#pragma once

#include "palette.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The byte at which `slot` (0..MAX_OFFSET) begins.
constexpr std::size_t slot_start(int slot)
{
    return static_cast<std::size_t>(slot) * SLOT_BYTES;
}

// The color buffer in its starting state with the first bytes of a slot over
// it: `slot_bytes` holds what the file yields of the slot, 0 to SLOT_BYTES
// bytes (any beyond SLOT_BYTES are ignored). Entry 17 is never filled.
color_buffer fill_color_buffer(std::span<const std::uint8_t> slot_bytes);

// How much of `slot` a file of `file_size` bytes holds.
enum class slot_extent {
    whole,    // all SLOT_BYTES of it
    partial,  // some: the file ends inside the slot
    none,     // nothing: the file ends before the slot begins
};
slot_extent slot_extent_of(std::uint64_t file_size, int slot);

// The bytes of `file` that `slot` takes: up to SLOT_BYTES from
// slot_start(slot), fewer or none where the file ends first.
std::span<const std::uint8_t> slot_bytes_of(std::span<const std::uint8_t> file, int slot);
