// A palette made from the page's art: the colors palslots quantize puts into
// a range of a slot (picture_palette.h), and its figure as palslots prints it.
#include "picture_palette.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// {ok, error, colors, meanError}: `count` (1 to 16) colors made from `art`
// (a Uint8Array holding a PNG), dark to light, as a Uint8Array of red,
// green and blue bytes each; meanError the mean Oklab error times 100.
emscripten::val quantized_art(const emscripten::val& art, int count)
{
    emscripten::val result = emscripten::val::object();
    picture_palette made;
    if (count < 1 || count > static_cast<int>(PICTURE_PALETTE_MAX_COLORS)) {
        made.error = "a palette of " + std::to_string(count) + " colors is none: 1 to 16";
    } else {
        made = palette_from_picture(bytes_of(string_of(art)), static_cast<std::size_t>(count));
    }
    result.set("ok", made.error.empty());
    result.set("error", made.error);
    if (!made.error.empty()) {
        return result;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(made.colors.size() * 3);
    for (const rgb_color& color : made.colors) {
        rgb.insert(rgb.end(), {color.red, color.green, color.blue});
    }
    result.set("colors", uint8_array(rgb));
    result.set("meanError", made.mean_error);
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(art_quantize)
{
    emscripten::function("quantized_art", &quantized_art);
}
