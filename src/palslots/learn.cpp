// palslots learn FILE SPRITE.png RECOLORED.png --slot N [--output OUT]: slot
// N learned from the game's indexed sprite and a recolor of it
// (slot_learning.h), into OUT or FILE itself.
#include "art_recolor.h"
#include "command.h"
#include "messages.h"
#include "open_files.h"
#include "palette_format.h"
#include "png_palette.h"
#include "slot_edit.h"
#include "slot_learning.h"
#include "slot_store.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

// Both options take a value, given after them or after "=".
constexpr std::array<option, 2> OPTIONS = {{{"--slot", true}, {"--output", true}}};

// Reads the PNG at `path` whole into `bytes`; false after a message.
bool read_png(const native_char* path, std::vector<std::uint8_t>& bytes)
{
    // Its signature first: a file that begins as no PNG (/dev/zero) is refused by its first bytes.
    file_contents image = read_file(path, ART_MAX_BYTES + 1, PNG_SIGNATURE);
    // The message names the file and gives the system's reason from the failed read.
    if (!image.read) {
        error(read_failure(path, image));
        return false;
    }
    // read_file was asked for one byte over ART_MAX_BYTES, so a longer result can only mean the
    // file exceeds the limit, and it is refused rather than read in part.
    if (image.bytes.size() > ART_MAX_BYTES) {
        error(name_text(path) + ": " + std::string(ART_TOO_LARGE));
        return false;
    }
    bytes = std::move(image.bytes);
    return true;
}

// Gives the count with its noun, singular only for 1: "1 pixel", "0 pixels", "7 pixels".
std::string pixels_text(std::uint64_t count)
{
    return std::to_string(count) + (count == 1 ? " pixel" : " pixels");
}

// Steps run in this order: check the usage, refuse a target that is one of the images, read both
// PNGs, learn the colors, write the slot, then warn. Warnings are said only once the write has
// succeeded.
int learn(const arguments& args)
{
    if (args.words.size() != 3) {
        return usage_error("learn takes FILE, SPRITE and RECOLORED");
    }
    int slot = 0;
    if (!slot_option(args, "learn", slot) || !output_named(args)) {
        return STATUS_USAGE;
    }
    const native_char* const file = args.words[0];
    const native_char* const sprite = args.words[1];
    const native_char* const recolor = args.words[2];
    const native_char* const output = option_value(args, "--output");
    // Without --output, FILE itself is edited in place. The target's identity is taken before
    // anything is read or written.
    const native_char* const target = output == nullptr ? file : output;
    const file_identity written = identify_path(target);
    // Comparing file identities catches any path that names the same file as the target. Writing
    // the slot there would replace an image still being read.
    for (const native_char* const image : {sprite, recolor}) {
        if (same_regular_file(identify_path(image), written)) {
            return error(name_text(target) + ": is " + name_text(image) + " itself: nothing was written");
        }
    }
    std::vector<std::uint8_t> sprite_bytes;
    std::vector<std::uint8_t> recolor_bytes;
    if (!read_png(sprite, sprite_bytes) || !read_png(recolor, recolor_bytes)) {
        return STATUS_ERROR;
    }
    const slot_lesson lesson = learn_from_recolor(sprite_bytes, recolor_bytes);
    if (!lesson.error.empty()) {
        // recolor_failed decides whether the sprite's or the recolor's name heads the message.
        return error(name_text(lesson.recolor_failed ? recolor : sprite) + ": " + lesson.error);
    }
    // edit_slot hands over the file's current bytes. learned_colors combines the lesson with the
    // slot's shown colors, so a color that no pixel tells of keeps its old value.
    const int status = edit_slot(args, "learn", [&](std::span<const std::uint8_t> bytes) {
        return store_changed_palette_slot(bytes, slot,
                                          learned_colors(lesson, shown_slot_colors(bytes, slot)));
    });
    // On a failed write, the status returns without the warnings below.
    if (status != EXIT_SUCCESS) {
        return status;
    }
    if (lesson.outside > 0) {
        say(name_text(sprite) + ": " + pixels_text(lesson.outside) +
            " of palette entries 16 and above, which no slot color shows, taught nothing");
    }
    // The wording follows the count. With 1 disagreeing pixel it reads "1 pixel of another color
    // than the one most pixels of its index have".
    if (lesson.disagreeing > 0) {
        say(name_text(recolor) + ": " + pixels_text(lesson.disagreeing) +
            " of another color than the one most pixels of " + (lesson.disagreeing == 1 ? "its" : "their") +
            " index have, which the slot took");
    }
    return EXIT_SUCCESS;
}

}  // namespace

const command LEARN = {
    "learn",
    "FILE SPRITE.png RECOLORED.png --slot N [--output OUT]",
    "slot N learned from the game's indexed sprite and a recolor of it of\n"
    "the same size (RGB, RGBA or any PNG): color i becomes the color the\n"
    "recolor has most often where the sprite has index i, a warning\n"
    "counting the pixels that differ; pixels where the recolor is not opaque\n"
    "(alpha below 128) tell nothing, and a color no pixel tells of stays;\n"
    "into OUT, else FILE",
    false,
    OPTIONS,
    learn,
};
