// Art indexed to a slot for the page: the bytes palslots remap writes
// (art_remap.h) for a PNG and a slot's colors, by the same core.
#include "art_remap.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <optional>
#include <string>

namespace {

// {ok, error, translucent, bytes}: `art` (a Uint8Array holding a PNG)
// indexed to `slot` (16 colors, red, green, blue bytes each) with the
// dithering `dither` names, `transparent` its index K (0 to 15) for the
// pixels of alpha below 128, or -1 for none; `translucent` those pixels
// indexed by their color for want of K.
emscripten::val remapped_art(const emscripten::val& art, const std::string& slot, const std::string& dither,
                             int transparent)
{
    emscripten::val result = emscripten::val::object();
    const std::optional<dithering> chosen = dithering_named(dither);
    art_remapping made;
    if (!chosen) {
        made.error = "\"" + dither + "\" is no dithering: none, ordered or diffusion";
    } else if (transparent < -1 || transparent >= static_cast<int>(SLOT_COLORS)) {
        made.error = "the transparent index is no color of a slot: 0 to 15";
    } else {
        const std::optional<std::size_t> index =
            transparent < 0 ? std::nullopt
                            : std::optional<std::size_t>(static_cast<std::size_t>(transparent));
        made = remap_art(bytes_of(string_of(art)), slot_colors_of(slot), *chosen, index);
    }
    result.set("ok", made.error.empty());
    result.set("error", made.error);
    result.set("translucent", static_cast<double>(made.translucent));
    if (made.error.empty()) {
        result.set("bytes", uint8_array(made.bytes));
    }
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(art_remap)
{
    emscripten::function("remapped_art", &remapped_art);
}
