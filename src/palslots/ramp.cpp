// palslots ramp FILE --slot N --colors A-B [--output OUT]: the colors
// between A and B of a slot replaced by an even ramp from A to B in Oklab
// (slot_variants.h), into OUT or FILE itself.
#include "command.h"
#include "messages.h"
#include "slot_edit.h"

#include <array>

namespace {

constexpr std::array<option, 3> OPTIONS = {{{"--slot", true}, {"--colors", true}, {"--output", true}}};

int ramp(const arguments& args)
{
    if (args.words.size() != 1) {
        return usage_error("ramp takes one FILE");
    }
    int slot = 0;
    color_range range{};
    if (!slot_option(args, "ramp", slot) || !colors_option(args, "ramp", true, RAMP_MIN_COLORS, range)) {
        return STATUS_USAGE;
    }
    return edit_slot(args, "ramp",
                     [&](std::span<const std::uint8_t> file) { return ramped_slot(file, slot, range); });
}

}  // namespace

const command RAMP = {
    "ramp",
    "FILE --slot N --colors A-B [--output OUT]",
    "slot N's colors between A and B (0 to 15; at least 3 colors) made an\n"
    "even ramp from color A to color B in Oklab; into OUT, else FILE",
    false,
    OPTIONS,
    ramp,
};
