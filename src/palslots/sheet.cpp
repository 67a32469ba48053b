// palslots sheet FILE ART.png [--from M] [--vision V] [--output OUT]: the
// art in all 16 slots, 4 by 4 tiles (art_sheet.h), as viewer V sees it when
// given (art_vision.h), written to ARTBASE-slots.png here or OUT.
#include "art_files.h"
#include "art_sheet.h"
#include "command.h"
#include "messages.h"
#include "palette_format.h"

#include <array>
#include <string>

namespace {

constexpr std::array<option, 3> OPTIONS = {{{"--from", true}, {"--vision", true}, {"--output", true}}};

int sheet(const arguments& args)
{
    if (args.words.size() != 2) {
        return usage_error("sheet takes FILE and ART");
    }
    std::string wrong;
    const std::optional<int> from = slot_option(args, "--from", wrong);
    const std::optional<vision> view = wrong.empty() ? vision_option(args, wrong) : std::nullopt;
    if (!wrong.empty()) {
        return usage_error(wrong);
    }
    if (!output_named(args)) {
        return STATUS_USAGE;
    }
    const native_char* const file = args.words[0];
    const native_char* const art = args.words[1];
    const native_string target = art_target(args, art, "-slots.png");
    art_inputs inputs;
    if (!read_art_inputs(file, art, target.c_str(),
                         "sheet's FILE is the custom-palette file, ART.png comes after it", inputs)) {
        return STATUS_ERROR;
    }
    every_slot slots{};
    for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
        slots[static_cast<std::size_t>(slot)] = shown_slot_colors(inputs.file, slot);
    }
    std::optional<slot_colors> from_colors;
    if (from) {
        from_colors = slots[static_cast<std::size_t>(*from)];
    }
    const art_recoloring result =
        view ? art_sheet(inputs.art, slots, from_colors, *view) : art_sheet(inputs.art, slots, from_colors);
    return write_art(art, target.c_str(), result, kept_their_own(from, "of each tile "));
}

}  // namespace

const command SHEET = {
    "sheet",
    "FILE ART.png [--from M] [--vision protan|deutan|tritan|value] [--output OUT]",
    "the PNG art in all 16 slots, 4 by 4 tiles (slot N at column N mod 4,\n"
    "row N / 4), as ARTBASE-slots.png here or OUT; --from M and --vision V\n"
    "as recolor's",
    false,
    OPTIONS,
    sheet,
};
