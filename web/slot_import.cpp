// The page's way back: a palette read and put into a slot of the file's
// first bytes, and colors stored into a slot, by the same core as the rest.
#include "palette_format.h"
#include "slot_store.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

namespace {

// Reads `palette` (a palette file's bytes, in any format the core reads,
// found from its content) into slot `slot` of `head`.
// Gives {ok: false, error} when the palette cannot be read, else {ok: true,
// error: "", file, colorsRead, colorsLeftOut}: `file` the new first bytes,
// `colorsRead` how many colors the palette holds, `colorsLeftOut` how many
// after the 16th are not black. Null for a slot that is not 0..15.
emscripten::val import_slot(const std::string& head, int slot, const std::string& palette)
{
    if (!is_slot(slot)) {
        return emscripten::val::null();
    }
    emscripten::val result = emscripten::val::object();
    const palette_reading reading = read_palette(bytes_of(palette));
    result.set("ok", reading.error.empty());
    result.set("error", reading.error);
    if (!reading.error.empty()) {
        return result;
    }
    result.set("file", uint8_array(store_palette_slot(bytes_of(head), slot, reading.colors)));
    result.set("colorsRead", static_cast<double>(reading.colors.size()));
    result.set("colorsLeftOut", static_cast<double>(colors_left_out(reading.colors)));
    return result;
}

// `head` with slot `slot` holding the colors of `rgb` (red, green, blue each,
// up to 16 colors): a Uint8Array. Null for a slot that is not 0..15.
emscripten::val store_colors(const std::string& head, int slot, const std::string& rgb)
{
    if (!is_slot(slot)) {
        return emscripten::val::null();
    }
    std::vector<rgb_color> colors;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const std::span<const std::uint8_t> color = bytes_of(rgb).subspan(i, 3);
        colors.push_back({color[0], color[1], color[2]});
    }
    return uint8_array(store_palette_slot(bytes_of(head), slot, colors));
}

// True when `start`, a file's first bytes, opens with a palette format's
// signature: such a file is a palette to import, not a custom-palette file.
bool is_palette_file(const std::string& start)
{
    return opens_with_palette_signature(bytes_of(start));
}

}  // namespace

EMSCRIPTEN_BINDINGS(slot_import)
{
    emscripten::function("import_slot", &import_slot);
    emscripten::function("store_colors", &store_colors);
    emscripten::function("is_palette_file", &is_palette_file);
}
