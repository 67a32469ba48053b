// palslots check FILE [--slot N] [--ramp A-B] [--art ART.png] [--threshold T]
// [--json]: the findings of the check of every slot the file holds, or of
// slot N (slot_check.h), one line each or one JSON document. What it finds
// is no failure: the exit status is 0 whatever it finds.
#include "art_files.h"
#include "art_recolor.h"
#include "command.h"
#include "messages.h"
#include "palette_files.h"
#include "palette_format.h"
#include "palette_slot.h"
#include "png_palette.h"
#include "slot_check.h"
#include "slot_edit.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr std::size_t HEAD_BYTES = (MAX_OFFSET + 1) * SLOT_BYTES;

constexpr std::array<option, 5> OPTIONS = {
    {{"--slot", true}, {"--ramp", true}, {"--art", true}, {"--threshold", true}, {"--json", false}}};

// --threshold T: a decimal number above 0, a sign before it as adjust's
// numbers take one (+0.05); false after a usage message.
bool threshold_option(const arguments& args, double& threshold)
{
    const native_char* const given = option_value(args, "--threshold");
    if (given == nullptr) {
        return true;
    }
    const std::string text = argument(given);
    // from_chars reads no '+': past it, "+-1" and "+" still read as no number above 0.
    const std::size_t start = text.starts_with('+') ? 1 : 0;
    double number = 0.0;
    const auto [stop, failure] = std::from_chars(text.data() + start, text.data() + text.size(), number);
    if (failure != std::errc{} || stop != text.data() + text.size() || !std::isfinite(number) ||
        !(number > 0.0)) {
        usage_error(quoted(given) + " is no threshold: --threshold takes a decimal number above 0, an Oklab "
                                    "distance (0.02 by default)");
        return false;
    }
    threshold = number;
    return true;
}

// --ramp A-B: at least two colors; false after a usage message.
bool ramp_option(const arguments& args, std::optional<color_range>& ramp)
{
    const native_char* const given = option_value(args, "--ramp");
    if (given == nullptr) {
        return true;
    }
    const std::optional<color_range> named = range_named(argument(given));
    if (!named || named->last == named->first) {
        usage_error(quoted(given) + " is no ramp: --ramp takes A-B, colors 0 to 15, A below B");
        return false;
    }
    ramp = named;
    return true;
}

int check(const arguments& args)
{
    if (args.words.size() != 1) {
        return usage_error("check takes one FILE");
    }
    std::string wrong;
    const std::optional<int> slot = slot_option(args, "--slot", wrong);
    if (!wrong.empty()) {
        return usage_error(wrong);
    }
    check_settings settings;
    const native_char* const art = option_value(args, "--art");
    if (art != nullptr && argument(art).empty()) {
        return usage_error("--art names no file: it is empty");
    }
    if (!threshold_option(args, settings.threshold) || !ramp_option(args, settings.ramp)) {
        return STATUS_USAGE;
    }
    const native_char* const path = args.words[0];
    const file_contents file = read_file(path, HEAD_BYTES);
    if (!file.read) {
        return error(read_failure(path, file));
    }
    const std::string refusal = palette_refusal(path, file, "check reads the slots of one");
    if (!refusal.empty()) {
        return error(refusal);
    }
    std::optional<art_use> use;
    if (art != nullptr) {
        const file_contents image = read_file(art, ART_MAX_BYTES + 1, PNG_SIGNATURE);
        if (!image.read) {
            return error(read_failure(art, image));
        }
        if (image.bytes.size() > ART_MAX_BYTES) {
            return error(name_text(art) + ": " + std::string(ART_TOO_LARGE));
        }
        use = colors_art_uses(image.bytes);
        if (!use->error.empty()) {
            return error(name_text(art) + ": " + use->error);
        }
    }
    std::vector<slot_finding> findings;
    for (int n = 0; n <= MAX_OFFSET; ++n) {
        // Without --slot, the slots the file holds, whole or in part.
        if (slot ? n != *slot : slot_extent_of(file.size, n) == slot_extent::none) {
            continue;
        }
        const slot_colors colors = shown_slot_colors(file.bytes, n);
        std::optional<std::array<bool, SLOT_COLORS>> used;
        if (use) {
            used = colors_used(*use, colors);
        }
        const std::vector<slot_finding> found = check_slot(n, colors, settings, used);
        findings.insert(findings.end(), found.begin(), found.end());
    }
    if (has_option(args, "--json")) {
        return written_or_error(write_output(findings_json(name_text(path), findings)));
    }
    std::string lines;
    for (const slot_finding& finding : findings) {
        lines += finding_line(finding, settings);
    }
    return written_or_error(write_output(lines));
}

}  // namespace

const command CHECK = {
    "check",
    "FILE [--slot N] [--ramp A-B] [--art ART.png] [--threshold T] [--json]",
    "one line a finding in every slot FILE holds, or in slot N: two colors\n"
    "nearer than T in Oklab (0.02 by default), near-duplicate; two colors\n"
    "apart for normal vision but nearer than T as a protan, deutan or tritan\n"
    "viewer sees them, vision; a step of colors A to B whose lightness goes\n"
    "against the ramp's ends, ramp; a color no pixel of ART.png uses,\n"
    "unused; each with its distance; --json prints one JSON document; the\n"
    "exit status is 0 whatever it finds",
    false,
    OPTIONS,
    check,
};
