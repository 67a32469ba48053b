// The page's view of a custom-palette file: the format's numbers, how much
// of a slot a file holds, and the 16 colors a slot shows, all from the core.
#include "palette.h"
#include "palette_slot.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

// SlotExtent.whole, .partial or .none for a file of `file_size` bytes (a
// JavaScript number, exact to 2^53); null for a slot that is not 0..15.
emscripten::val extent_of_slot(double file_size, int slot)
{
    if (!is_slot(slot) || !(file_size >= 0)) {
        return emscripten::val::null();
    }
    return emscripten::val(slot_extent_of(static_cast<std::uint64_t>(file_size), slot));
}

// The slot's 16 colors as they show, red, green, blue each: a Uint8Array of
// 48 bytes; null for a slot that is not 0..15.
emscripten::val slot_colors(const std::string& head, int slot)
{
    if (!is_slot(slot)) {
        return emscripten::val::null();
    }
    const color_buffer buffer = fill_color_buffer(slot_bytes_of(bytes_of(head), slot));
    std::array<std::uint8_t, SLOT_COLORS * 3> rgb{};
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        rgb[i * 3] = buffer.entries[i].red;
        rgb[i * 3 + 1] = buffer.entries[i].green;
        rgb[i * 3 + 2] = buffer.entries[i].blue;
    }
    return uint8_array(rgb);
}

}  // namespace

EMSCRIPTEN_BINDINGS(slot_view)
{
    emscripten::constant("SLOT_COUNT", MAX_OFFSET + 1);
    emscripten::constant("SLOT_COLORS", static_cast<int>(SLOT_COLORS));
    emscripten::constant("HEAD_BYTES", static_cast<int>((MAX_OFFSET + 1) * SLOT_BYTES));
    emscripten::enum_<slot_extent>("SlotExtent")
        .value("whole", slot_extent::whole)
        .value("partial", slot_extent::partial)
        .value("none", slot_extent::none);
    emscripten::function("slot_extent", &extent_of_slot);
    emscripten::function("slot_colors", &slot_colors);
}
