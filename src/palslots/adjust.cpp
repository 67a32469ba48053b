// palslots adjust FILE --slot N [--colors A-B] [--hue D] [--chroma F]
// [--lightness F] [--output OUT]: a slot's colors, or a range of them,
// turned in hue and scaled in chroma and lightness in OKLCH
// (slot_variants.h), into OUT or FILE itself.
#include "command.h"
#include "messages.h"
#include "slot_edit.h"

#include <array>

namespace {

constexpr std::array<option, 6> OPTIONS = {{{"--slot", true},
                                            {"--colors", true},
                                            {"--hue", true},
                                            {"--chroma", true},
                                            {"--lightness", true},
                                            {"--output", true}}};

int adjust(const arguments& args)
{
    if (args.words.size() != 1) {
        return usage_error("adjust takes one FILE");
    }
    int slot = 0;
    color_range range{};
    color_adjustment adjustment;
    if (!slot_option(args, "adjust", slot) || !colors_option(args, "adjust", false, 1, range) ||
        !number_option(args, "--hue", false, adjustment.hue_degrees) ||
        !number_option(args, "--chroma", true, adjustment.chroma_factor) ||
        !number_option(args, "--lightness", true, adjustment.lightness_factor)) {
        return STATUS_USAGE;
    }
    if (!has_option(args, "--hue") && !has_option(args, "--chroma") && !has_option(args, "--lightness")) {
        return usage_error("adjust needs --hue, --chroma or --lightness");
    }
    return edit_slot(args, "adjust", [&](std::span<const std::uint8_t> file) {
        return adjusted_slot(file, slot, range, adjustment);
    });
}

}  // namespace

const command ADJUST = {
    "adjust",
    "FILE --slot N [--colors A-B] [--hue D] [--chroma F] [--lightness F] [--output OUT]",
    "slot N's colors A to B (0 to 15; all when not given) in OKLCH: the hue\n"
    "turned by D degrees, the chroma and the lightness multiplied by F (1\n"
    "leaves them); colors outside sRGB lose chroma alone; into OUT, else FILE",
    false,
    OPTIONS,
    adjust,
};
