// Bytes across the boundary between the core and the page: a Uint8Array
// arrives as a std::string, and leaves as a new Uint8Array of its own.
#pragma once

#include "palette.h"

#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <string>

inline bool is_slot(int slot)
{
    return slot >= 0 && slot <= MAX_OFFSET;
}

inline std::span<const std::uint8_t> bytes_of(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// A copy: a view into the module's memory is valid only until it next allocates.
inline emscripten::val uint8_array(std::span<const std::uint8_t> bytes)
{
    return emscripten::val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}
