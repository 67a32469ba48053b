// Bytes across the boundary between the core and the page: a Uint8Array
// arrives as a std::string, and leaves as a new Uint8Array of its own.
#pragma once

#include "palette.h"
#include "palette_reading.h"

#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline bool is_slot(int slot)
{
    return slot >= 0 && slot <= MAX_OFFSET;
}

inline std::span<const std::uint8_t> bytes_of(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Colors given as red, green and blue bytes each (a Uint8Array, as
// slot_colors gives them); a last color cut short is left out.
inline std::vector<rgb_color> colors_of(const std::string& rgb)
{
    std::vector<rgb_color> colors;
    const std::span<const std::uint8_t> bytes = bytes_of(rgb);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        colors.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    }
    return colors;
}

// A slot's 16 colors given as red, green, blue bytes each; black past the
// given ones.
inline slot_colors slot_colors_of(const std::string& rgb)
{
    const std::vector<rgb_color> given = colors_of(rgb);
    slot_colors colors{};
    std::copy_n(given.begin(), std::min(given.size(), colors.size()), colors.begin());
    return colors;
}

// A copy: a view into the module's memory is valid only until it next allocates.
// The bytes of a Uint8Array, copied in one TypedArray.set: as fast as a
// memory copy, where a std::string argument is filled a byte at a time
// (a second for 128 MiB of art).
inline std::string string_of(const emscripten::val& array)
{
    std::string bytes(array["length"].as<std::size_t>(), '\0');
    emscripten::val(
        emscripten::typed_memory_view(bytes.size(), reinterpret_cast<std::uint8_t*>(bytes.data())))
        .call<void>("set", array);
    return bytes;
}

inline emscripten::val uint8_array(std::span<const std::uint8_t> bytes)
{
    return emscripten::val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// A slot's 16 colors as a Uint8Array of red, green, blue bytes each.
inline emscripten::val rgb_array(const slot_colors& colors)
{
    std::array<std::uint8_t, SLOT_COLORS * 3> rgb{};
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        rgb[i * 3] = colors[i].red;
        rgb[i * 3 + 1] = colors[i].green;
        rgb[i * 3 + 2] = colors[i].blue;
    }
    return uint8_array(rgb);
}
