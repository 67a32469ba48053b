// What the slot fuzz targets share: their checks, the layout of their input
// (byte 0 chooses the slot, mod 16; the rest is the file), and storing what
// a reader read into a slot.
#pragma once

#include "palette.h"
#include "palette_slot.h"
#include "slot_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Stops the run, so that libFuzzer keeps the input, when a check fails.
inline void require(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

struct slot_input {
    int slot;               // 0..MAX_OFFSET
    std::string_view file;  // the bytes after the first
};

// The slot and the file an input stands for; none for an empty input.
inline std::optional<slot_input> split_input(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return std::nullopt;
    }
    return slot_input{data[0] % (MAX_OFFSET + 1), {reinterpret_cast<const char*>(data) + 1, size - 1}};
}

// `colors` stored into slot `slot` of a file of 1000 bytes that all differ,
// checking that only the slot's blue, green and red bytes of the stored
// colors change, and that the file grows only up to the slot's end.
inline std::vector<std::uint8_t> checked_store(int slot, std::span<const rgb_color> colors)
{
    std::vector<std::uint8_t> file(1000);
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    std::vector<std::uint8_t> stored = store_palette_slot(file, slot, colors);
    const std::size_t start = slot_start(slot);
    require(stored.size() == std::max(file.size(), start + SLOT_BYTES));
    const std::size_t count = std::min(colors.size(), SLOT_COLORS);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::uint8_t before = i < file.size() ? file[i] : 0;
        if (i < start || i >= start + count * 4 || (i - start) % 4 == 3) {
            require(stored[i] == before);
        } else {
            const rgb_color& color = colors[(i - start) / 4];
            const std::uint8_t channels[] = {color.blue, color.green, color.red};
            require(stored[i] == channels[(i - start) % 4]);
        }
    }
    return stored;
}
