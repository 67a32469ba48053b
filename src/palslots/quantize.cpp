// palslots quantize FILE ART.png --slot N [--colors A-B] [--output OUT]: a
// range of a slot's colors made a palette of the art's own colors
// (picture_palette.h), into OUT or FILE itself; says how near the palette
// comes to the art.
#include "art_recolor.h"
#include "command.h"
#include "messages.h"
#include "open_files.h"
#include "palette_format.h"
#include "picture_palette.h"
#include "png_palette.h"
#include "slot_edit.h"
#include "slot_store.h"

#include <array>
#include <charconv>
#include <string>

namespace {

constexpr std::array<option, 3> OPTIONS = {{{"--slot", true}, {"--colors", true}, {"--output", true}}};

// "slot 3: 16 colors from art.png, mean error 2.41"
std::string report(int slot, std::size_t count, const native_char* art, double mean_error)
{
    std::array<char, 32> figure{};
    const auto written =
        std::to_chars(figure.data(), figure.data() + figure.size(), mean_error, std::chars_format::fixed, 2);
    return "slot " + std::to_string(slot) + ": " + std::to_string(count) +
           (count == 1 ? " color" : " colors") + " from " + name_text(art) + ", mean error " +
           std::string(figure.data(), written.ptr) + "\n";
}

int quantize(const arguments& args)
{
    if (args.words.size() != 2) {
        return usage_error("quantize takes FILE and ART");
    }
    int slot = 0;
    color_range range{};
    if (!slot_option(args, "quantize", slot) || !colors_option(args, "quantize", false, 1, range) ||
        !output_named(args)) {
        return STATUS_USAGE;
    }
    const native_char* const file = args.words[0];
    const native_char* const art = args.words[1];
    const native_char* const output = option_value(args, "--output");
    const native_char* const target = output == nullptr ? file : output;
    if (same_regular_file(identify_path(target), identify_path(art))) {
        return error(name_text(target) + ": is " + name_text(art) + " itself: nothing was written");
    }
    // The art is read and checked whole, and its palette made, before the
    // target is locked or anything written.
    const file_contents image = read_file(art, ART_MAX_BYTES + 1, PNG_SIGNATURE);
    if (!image.read) {
        return error(read_failure(art, image));
    }
    if (image.bytes.size() > ART_MAX_BYTES) {
        return error(name_text(art) + ": " + std::string(ART_TOO_LARGE));
    }
    const std::size_t count = range.last - range.first + 1;
    const picture_palette palette = palette_from_picture(image.bytes, count);
    if (!palette.error.empty()) {
        return error(name_text(art) + ": " + palette.error);
    }
    const int status = edit_slot(args, "quantize", [&](std::span<const std::uint8_t> bytes) {
        slot_colors colors = shown_slot_colors(bytes, slot);
        std::copy(palette.colors.begin(), palette.colors.end(),
                  colors.begin() + static_cast<std::ptrdiff_t>(range.first));
        return store_changed_palette_slot(bytes, slot, colors);
    });
    if (status != EXIT_SUCCESS) {
        return status;
    }
    return written_or_error(write_output(report(slot, count, art, palette.mean_error)));
}

}  // namespace

const command QUANTIZE = {
    "quantize",
    "FILE ART.png --slot N [--colors A-B] [--output OUT]",
    "slot N's colors A to B (0 to 15; all when not given) made the palette\n"
    "of that many colors nearest the PNG art's opaque pixels (alpha 128 or\n"
    "more) in Oklab, dark to light; art of fewer colors gives them all, its\n"
    "lightest repeated; into OUT, else FILE; prints the mean Oklab error\n"
    "x 100 of each opaque pixel from its nearest color",
    false,
    OPTIONS,
    quantize,
};
