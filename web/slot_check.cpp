// A slot's check for the page's check panel: the findings of palslots check
// (slot_check.h) for one slot's colors, and each color's Oklab lightness,
// chroma and hue for the panel's chart.
#include "slot_check.h"
#include "oklab.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace {

// The findings of slot `slot` of `rgb` (its 16 colors, red, green and blue
// each), `used` (16 bytes, 1 for a color the art uses) or null without art:
// [{kind, colors, vision, distance}], vision "" but for kind "vision",
// distance null for none.
emscripten::val slot_findings(int slot, const std::string& rgb, const emscripten::val& used)
{
    std::optional<std::array<bool, SLOT_COLORS>> uses;
    if (!used.isNull() && !used.isUndefined()) {
        const std::string given = string_of(used);
        uses.emplace();
        for (std::size_t i = 0; i < SLOT_COLORS && i < given.size(); ++i) {
            (*uses)[i] = given[i] != 0;
        }
    }
    emscripten::val found = emscripten::val::array();
    for (const slot_finding& finding : check_slot(slot, slot_colors_of(rgb), {}, uses)) {
        emscripten::val item = emscripten::val::object();
        emscripten::val colors = emscripten::val::array();
        for (const std::size_t color : finding.colors) {
            colors.call<void>("push", static_cast<int>(color));
        }
        item.set("kind", std::string(finding_kind_name(finding.kind)));
        item.set("colors", colors);
        item.set("vision",
                 finding.deficiency ? std::string(vision_name(*finding.deficiency)) : std::string());
        item.set("distance", finding.distance ? emscripten::val(*finding.distance) : emscripten::val::null());
        found.call<void>("push", item);
    }
    return found;
}

// [[lightness, chroma, hue degrees]] in Oklab, a color of `rgb` each.
emscripten::val slot_curves(const std::string& rgb)
{
    emscripten::val curves = emscripten::val::array();
    for (const rgb_color& color : colors_of(rgb)) {
        const oklch_color lch = oklch_from_oklab(oklab_from_rgb(color));
        emscripten::val point = emscripten::val::array();
        point.call<void>("push", lch.lightness);
        point.call<void>("push", lch.chroma);
        point.call<void>("push", lch.hue);
        curves.call<void>("push", point);
    }
    return curves;
}

}  // namespace

EMSCRIPTEN_BINDINGS(slot_check)
{
    emscripten::function("slot_findings", &slot_findings);
    emscripten::function("slot_curves", &slot_curves);
}
