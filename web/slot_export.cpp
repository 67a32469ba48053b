// The page's way out: a slot's palette file, made by the same core as the
// command line's output.
#include "slot_conversion.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <string>

namespace {

// The JASC-PAL file of slot `slot` of the file whose first bytes are `head`,
// byte for byte what palconv writes: a Uint8Array; null for a slot that is
// not 0..15.
emscripten::val slot_jasc_pal(const std::string& head, int slot)
{
    if (!is_slot(slot)) {
        return emscripten::val::null();
    }
    std::array<char, JASC_PAL_MAX_BYTES> text{};
    const std::size_t size = convert_slot(bytes_of(head), slot, text);
    return uint8_array({reinterpret_cast<const std::uint8_t*>(text.data()), size});
}

}  // namespace

EMSCRIPTEN_BINDINGS(slot_export)
{
    emscripten::function("slot_jasc_pal", &slot_jasc_pal);
}
