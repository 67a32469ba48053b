// palslots recolor FILE ART.png --slot N [--from M] [--vision V] [--output
// OUT]: the art in slot N's colors (art_recolor.h), as viewer V (protan,
// deutan, tritan or value) sees it when given (art_vision.h), written to
// ARTBASE-N.png here or OUT.
#include "art_files.h"
#include "art_recolor.h"
#include "command.h"
#include "messages.h"
#include "palette_format.h"

#include <array>
#include <string>

namespace {

constexpr std::array<option, 4> OPTIONS = {
    {{"--slot", true}, {"--from", true}, {"--vision", true}, {"--output", true}}};

int recolor(const arguments& args)
{
    if (args.words.size() != 2) {
        return usage_error("recolor takes FILE and ART");
    }
    std::string wrong;
    const std::optional<int> slot = slot_option(args, "--slot", wrong);
    const std::optional<int> from = slot_option(args, "--from", wrong);
    const std::optional<vision> view = wrong.empty() ? vision_option(args, wrong) : std::nullopt;
    if (!wrong.empty()) {
        return usage_error(wrong);
    }
    if (!output_named(args)) {
        return STATUS_USAGE;
    }
    if (!slot) {
        return usage_error("recolor needs the slot to show the art in: --slot N");
    }
    const native_char* const file = args.words[0];
    const native_char* const art = args.words[1];
    // Built by appending: g++ 12 warns falsely of overlapping copies in "-" + text.
    std::string suffix(1, '-');
    const native_string target = art_target(args, art, suffix.append(std::to_string(*slot)).append(".png"));
    art_inputs inputs;
    if (!read_art_inputs(file, art, target.c_str(),
                         "recolor's FILE is the custom-palette file, ART.png comes after it", inputs)) {
        return STATUS_ERROR;
    }
    std::optional<slot_colors> from_colors;
    if (from) {
        from_colors = shown_slot_colors(inputs.file, *from);
    }
    const slot_colors to = shown_slot_colors(inputs.file, *slot);
    const art_recoloring result =
        view ? recolor_art(inputs.art, to, from_colors, *view) : recolor_art(inputs.art, to, from_colors);
    return write_art(art, target.c_str(), result, kept_their_own(from, ""));
}

}  // namespace

const command RECOLOR = {
    "recolor",
    "FILE ART.png --slot N [--from M] [--vision protan|deutan|tritan|value] [--output OUT]",
    "the PNG art in slot N's colors, as ARTBASE-N.png here or OUT: indexed\n"
    "art shows slot color i for index i; other art is drawn in slot M's\n"
    "colors (--from M), each becoming the same color of slot N; --vision\n"
    "protan, deutan, tritan or value writes what that viewer sees",
    false,
    OPTIONS,
    recolor,
};
