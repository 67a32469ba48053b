// Palette slots of a custom-palette file (format in palette_slot.h).
#include "palette_slot.h"

#include <algorithm>
#include <cstring>

color_buffer fill_color_buffer(std::span<const std::uint8_t> slot_bytes)
{
    color_buffer buffer = starting_color_buffer();
    // An empty span may have a null data pointer, and memcpy with a null pointer is undefined even
    // for zero bytes, so the copy is skipped and the buffer stays in its starting state.
    if (!slot_bytes.empty()) {
        std::memcpy(buffer.entries.data(), slot_bytes.data(), std::min(slot_bytes.size(), SLOT_BYTES));
    }
    return buffer;
}

slot_extent slot_extent_of(std::uint64_t file_size, int slot)
{
    const std::uint64_t start = slot_start(slot);
    // Slot 2 starts at byte 128: a file of 128 bytes gives none, 150 gives partial, 192 or more
    // gives whole.
    if (file_size <= start) {
        return slot_extent::none;
    }
    return file_size - start >= SLOT_BYTES ? slot_extent::whole : slot_extent::partial;
}

std::span<const std::uint8_t> slot_bytes_of(std::span<const std::uint8_t> file, int slot)
{
    const std::size_t start = slot_start(slot);
    // This matches slot_extent_of: where the file ends at or before the slot, no bytes are taken.
    if (start >= file.size()) {
        return {};
    }
    return file.subspan(start, std::min(file.size() - start, SLOT_BYTES));
}
