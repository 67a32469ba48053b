// What the slot fuzz targets share: their checks, and the layout of their
// input (byte 0 chooses the slot, mod 16; the rest is the file).
#pragma once

#include "palette.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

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
