// palslots pack OUTPUT [--base FILE] [--strict] PALETTE...: palette files
// into the slots of a custom-palette file. The palettes are read first;
// then OUTPUT is locked, its base read, the slots stored and OUTPUT
// replaced, all under the one lock.
#include "command.h"
#include "messages.h"
#include "open_files.h"
#include "palette_format.h"
#include "palette_slot.h"
#include "replacement.h"
#include "slot_store.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t HEAD_BYTES = (MAX_OFFSET + 1) * SLOT_BYTES;
constexpr std::size_t MAX_BASE_BYTES = std::size_t{64} << 20U;  // a custom-palette file is 1 KiB

constexpr std::array<option, 2> OPTIONS = {{{"--base", true}, {"--strict", false}}};

// The colors of the palette file `path`, read whole; false after a message.
bool read_palette_file(const native_char* path, bool strict, std::vector<rgb_color>& colors)
{
    const std::string name = name_text(path);
    const file_contents palette = read_file(path, PALETTE_MAX_BYTES + 1);
    if (!palette.read) {
        error(read_failure(path, palette));
        return false;
    }
    if (palette.bytes.size() > PALETTE_MAX_BYTES) {
        error(name + ": " + std::string(PALETTE_TOO_LARGE));
        return false;
    }
    palette_reading reading = read_palette(palette.bytes);
    if (!reading.error.empty()) {
        error(name + ": " + reading.error);
        return false;
    }
    if (!reading.warning.empty()) {
        say(name + ": " + reading.warning);
    }
    const std::size_t left_out = colors_left_out(reading.colors);
    if (left_out > 0) {
        const std::string what = name + ": " + std::to_string(left_out) +
                                 (left_out == 1 ? " color after the 16th is" : " colors after the 16th are") +
                                 " not black; a slot holds 16";
        if (strict) {
            error(what);
            return false;
        }
        say(what + (left_out == 1 ? ", so it was left out" : ", so they were left out"));
    }
    colors = std::move(reading.colors);
    return true;
}

// The file pack starts from: a copy of --base, or 1024 zero bytes; false
// after a message.
bool read_base(const native_char* base, std::vector<std::uint8_t>& bytes)
{
    if (base == nullptr) {
        bytes.assign(HEAD_BYTES, 0);
        return true;
    }
    file_contents file = read_file(base, MAX_BASE_BYTES + 1);
    if (!file.read) {
        error(read_failure(base, file));
        return false;
    }
    if (file.bytes.size() > MAX_BASE_BYTES) {
        error(name_text(base) + ": larger than 64 MiB, too large for a custom-palette file");
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

// True when the existing file `path` is a palette file (is_palette_file):
// the OUTPUT a pack of palettes alone would write over. Of a file larger
// than any palette without a signature, only its signature is looked at.
bool is_palette(const native_char* path)
{
    constexpr std::size_t CONTENT_BYTES = std::size_t{1} << 20U;
    const file_contents start = read_file(path, CONTENT_BYTES + 1);
    if (!start.read) {
        return false;
    }
    return start.bytes.size() > CONTENT_BYTES ? opens_with_palette_signature(start.bytes)
                                              : is_palette_file(start.bytes);
}

int pack(const arguments& args)
{
    if (args.words.size() < 2) {
        return usage_error("pack takes OUTPUT and at least one PALETTE");
    }
    if (args.words.size() > MAX_OFFSET + 2U) {
        return usage_error("a custom-palette file has 16 slots: at most 16 palettes");
    }
    const native_char* const output = args.words[0];
    const native_char* const base = option_value(args, "--base");
    const bool strict = has_option(args, "--strict");
    const file_identity output_id = identify_path(output);
    // Every palette is read before OUTPUT is locked, so that the lock is
    // held only while the base is read and OUTPUT replaced.
    std::vector<std::vector<rgb_color>> palettes(args.words.size() - 1);
    std::vector<bool> given(palettes.size(), false);
    for (std::size_t i = 1; i < args.words.size(); ++i) {
        const native_char* const path = args.words[i];
        if (name_text(path) == "-") {
            continue;
        }
        if (same_regular_file(identify_path(path), output_id)) {
            return error(name_text(output) + ": is the palette " + name_text(path) +
                         " itself: a palette is never changed");
        }
        if (!read_palette_file(path, strict, palettes[i - 1])) {
            return STATUS_ERROR;
        }
        given[i - 1] = true;
    }
    replacement replacing = begin_replacement(output);
    if (replacing.outcome != replace_outcome::replaced) {
        return error(replace_failure(output, replacing));
    }
    if (replacing.existed && is_palette(output)) {
        return error(name_text(output) +
                     ": is a palette file, not a custom-palette file (pack's first file is OUTPUT): "
                     "nothing was written");
    }
    std::vector<std::uint8_t> bytes;
    if (!read_base(base, bytes)) {
        return STATUS_ERROR;
    }
    for (std::size_t slot = 0; slot < palettes.size(); ++slot) {
        if (given[slot]) {
            bytes = store_changed_palette_slot(bytes, static_cast<int>(slot), palettes[slot]);
        }
    }
    finish_replacement(replacing, bytes);
    const std::string failure = replace_failure(output, replacing);
    return failure.empty() ? EXIT_SUCCESS : error(failure);
}

}  // namespace

const command PACK = {
    "pack",
    "OUTPUT [--base FILE] [--strict] PALETTE...",
    "the Nth PALETTE into slot N (- leaves slot N as it is); OUTPUT starts\n"
    "as a copy of FILE, or as 1024 zero bytes; --strict refuses a palette\n"
    "with colors after its 16th that are not black",
    false,
    OPTIONS,
    pack,
};
