// palslots remap FILE ART.png --slot N [--dither none|ordered|diffusion]
// [--transparent K] [--output OUT]: any art indexed to slot N's colors
// (art_remap.h), written to ARTBASE-indexed-N.png here or OUT.
#include "art_files.h"
#include "art_remap.h"
#include "command.h"
#include "messages.h"
#include "palette_format.h"

#include <array>
#include <string>

namespace {

constexpr std::array<option, 4> OPTIONS = {
    {{"--slot", true}, {"--dither", true}, {"--transparent", true}, {"--output", true}}};

int remap(const arguments& args)
{
    if (args.words.size() != 2) {
        return usage_error("remap takes FILE and ART");
    }
    std::string wrong;
    const std::optional<int> slot = slot_option(args, "--slot", wrong);
    if (!wrong.empty()) {
        return usage_error(wrong);
    }
    if (!slot) {
        return usage_error("remap needs the slot to index the art to: --slot N");
    }
    dithering dither = dithering::none;
    if (const native_char* const named = option_value(args, "--dither"); named != nullptr) {
        const std::optional<dithering> chosen = dithering_named(argument(named));
        if (!chosen) {
            return usage_error("--dither " + quoted(named) + " is no dithering: none, ordered or diffusion");
        }
        dither = *chosen;
    }
    std::optional<std::size_t> transparent;
    if (const native_char* const index = option_value(args, "--transparent"); index != nullptr) {
        transparent = whole_number(argument(index), SLOT_COLORS - 1);
        if (!transparent) {
            return usage_error("--transparent " + quoted(index) + " is no color of a slot: 0 to 15");
        }
    }
    if (!output_named(args)) {
        return STATUS_USAGE;
    }
    const native_char* const file = args.words[0];
    const native_char* const art = args.words[1];
    // Built by appending: g++ 12 warns falsely of overlapping copies in "-" + text.
    std::string suffix("-indexed-");
    const native_string target = art_target(args, art, suffix.append(std::to_string(*slot)).append(".png"));
    art_inputs inputs;
    if (!read_art_inputs(file, art, target.c_str(),
                         "remap's FILE is the custom-palette file, ART.png comes after it", inputs)) {
        return STATUS_ERROR;
    }
    const art_remapping remapped =
        remap_art(inputs.art, shown_slot_colors(inputs.file, *slot), dither, transparent);
    art_recoloring result;
    result.bytes = remapped.bytes;
    result.outside = remapped.translucent;
    result.error = remapped.error;
    return write_art(
        art, target.c_str(), result,
        {"of alpha below 128, indexed by color as if opaque (--transparent K makes it index K, "
         "transparent)",
         "of alpha below 128, indexed by color as if opaque (--transparent K makes them index K, "
         "transparent)"});
}

}  // namespace

const command REMAP = {
    "remap",
    "FILE ART.png --slot N [--dither none|ordered|diffusion] [--transparent K] [--output OUT]",
    "any PNG art indexed to slot N, as ARTBASE-indexed-N.png here or OUT: an\n"
    "8-bit indexed PNG whose palette is the slot's 16 colors, each opaque\n"
    "pixel (alpha 128 or more) the slot color nearest in Oklab; --dither\n"
    "ordered (8 x 8 Bayer) or diffusion (Floyd-Steinberg in linear light)\n"
    "shades between them (default none); --transparent K: pixels of alpha\n"
    "below 128 become index K, marked transparent, which no opaque pixel\n"
    "takes; without it they are indexed by their color, with a warning",
    false,
    OPTIONS,
    remap,
};
