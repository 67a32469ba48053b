// The page's way back: an edited JASC-PAL palette read and put into a slot
// of the custom-palette file's first bytes, by the same core as the rest.
#include "jasc_pal_reader.h"
#include "palette.h"
#include "slot_store.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// `head` holds the file's first bytes and `palette` the .pal file's bytes
// (the page passes Uint8Arrays). Gives {error} when the palette cannot be
// read, else {error: "", file, colorsLeftOut}: `file` the new first bytes,
// `colorsLeftOut` how many colors after the 16th are not black.
emscripten::val import_slot(const std::string& head, int offset, const std::string& palette)
{
    emscripten::val result = emscripten::val::object();
    if (offset < 0 || offset > MAX_OFFSET) {
        result.set("error", std::string("there is no slot ") + std::to_string(offset));
        return result;
    }
    const jasc_pal_reading reading = read_jasc_pal(palette);
    result.set("error", reading.error);
    if (!reading.error.empty()) {
        return result;
    }
    const std::span file(reinterpret_cast<const std::uint8_t*>(head.data()), head.size());
    const std::vector<std::uint8_t> stored = store_palette_slot(file, offset, reading.colors);
    // A copy: the view into the module's memory is only valid until it next allocates.
    result.set("file", emscripten::val::global("Uint8Array")
                           .new_(emscripten::typed_memory_view(stored.size(), stored.data())));
    result.set("colorsLeftOut", static_cast<double>(colors_left_out(reading.colors)));
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(slot_import)
{
    emscripten::function("import_slot", &import_slot);
}
