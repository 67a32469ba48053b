// A slot's colors as a viewer sees them, for the page's "Seen as": each
// color as color_vision.h sees it, so that the art, the sheet and the
// swatches are drawn in what a protan, deutan or tritan viewer, or a value
// study, sees.
#include "color_vision.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// `rgb` (colors, red, green and blue each) as the viewer named `view`
// sees them; `rgb` itself for any other name ("normal").
emscripten::val seen_colors_of(const std::string& rgb, const std::string& view)
{
    std::vector<rgb_color> colors = colors_of(rgb);
    const std::optional<vision> named = vision_named(view);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(colors.size() * 3);
    for (const rgb_color& color : colors) {
        const rgb_color seen = named ? seen_color(color, *named) : color;
        bytes.insert(bytes.end(), {seen.red, seen.green, seen.blue});
    }
    return uint8_array(bytes);
}

}  // namespace

EMSCRIPTEN_BINDINGS(slot_vision)
{
    emscripten::function("seen_colors", &seen_colors_of);
}
