// A slot learned on the page from the open indexed art and a recolor of it:
// the colors palslots learn gives the slot (slot_learning.h), by the same core.
#include "slot_learning.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace {

// {ok, error, recolorFailed, colors, disagreeing, outside}: what `sprite`
// and `recolor` (Uint8Arrays holding PNGs) teach `slot` (16 colors, red,
// green, blue bytes each): its colors with each one told in place of its
// own, as a Uint8Array of 48 bytes; `disagreeing` the pixels that told
// another color, `outside` the sprite's pixels of index 16 and above.
emscripten::val learned_slot(const emscripten::val& sprite, const emscripten::val& recolor,
                             const std::string& slot)
{
    const slot_lesson lesson = learn_from_recolor(bytes_of(string_of(sprite)), bytes_of(string_of(recolor)));
    emscripten::val result = emscripten::val::object();
    result.set("ok", lesson.error.empty());
    result.set("error", lesson.error);
    result.set("recolorFailed", lesson.recolor_failed);
    result.set("disagreeing", static_cast<double>(lesson.disagreeing));
    result.set("outside", static_cast<double>(lesson.outside));
    if (lesson.error.empty()) {
        result.set("colors", rgb_array(learned_colors(lesson, slot_colors_of(slot))));
    }
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(art_learn)
{
    emscripten::function("learned_slot", &learned_slot);
}
