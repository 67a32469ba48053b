// What the page is given for a palette put into a slot, by an import or a
// paste: {ok: false, error} when the palette could not be read, else {ok:
// true, error: "", file, colorsRead, colorsLeftOut}: `file` the new first
// bytes, `colorsRead` how many colors the palette holds, `colorsLeftOut` how
// many after the 16th are not black, `warning` what the reader noticed
// (mostly empty).
#pragma once

#include "palette_reading.h"
#include "slot_store.h"
#include "web_bytes.h"

#include <emscripten/val.h>

#include <string>

inline emscripten::val slot_result(const std::string& head, int slot, const palette_reading& reading)
{
    emscripten::val result = emscripten::val::object();
    result.set("ok", reading.error.empty());
    result.set("error", reading.error);
    if (!reading.error.empty()) {
        return result;
    }
    result.set("file", uint8_array(store_palette_slot(bytes_of(head), slot, reading.colors)));
    result.set("colorsRead", static_cast<double>(reading.colors.size()));
    result.set("colorsLeftOut", static_cast<double>(colors_left_out(reading.colors)));
    result.set("warning", reading.warning);
    return result;
}
