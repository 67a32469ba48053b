// The page's way out: the JASC-PAL text of any slot of a custom-palette
// file, from the file's first bytes, made by the same core as the command
// line's output.
#include "palette_slot.h"
#include "slot_conversion.h"

#include <emscripten/bind.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace {

// `head` holds the file's first bytes (the page passes a Uint8Array).
std::string slot_jasc_pal(const std::string& head, int offset)
{
    if (offset < 0 || offset > MAX_OFFSET) {
        return {};
    }
    const std::span file(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
    std::array<char, JASC_PAL_MAX_BYTES> text{};
    return {text.data(), convert_slot(file, offset, text)};
}

// "whole", "partial" or "none": how much of the slot a file of `file_size`
// bytes holds. The size comes as a JavaScript number, exact to 2^53.
std::string slot_extent_name(double file_size, int offset)
{
    if (offset < 0 || offset > MAX_OFFSET || !(file_size >= 0)) {
        return "none";
    }
    switch (slot_extent_of(static_cast<std::uint64_t>(file_size), offset)) {
    case slot_extent::whole:
        return "whole";
    case slot_extent::partial:
        return "partial";
    case slot_extent::none:
        break;
    }
    return "none";
}

}  // namespace

EMSCRIPTEN_BINDINGS(slot_export)
{
    emscripten::constant("HEAD_BYTES", static_cast<int>((MAX_OFFSET + 1) * SLOT_BYTES));
    emscripten::function("slot_jasc_pal", &slot_jasc_pal);
    emscripten::function("slot_extent", &slot_extent_name);
}
