// palslots pack OUTPUT [--base FILE] [--strict] [--by-name] PALETTE...:
// palette files into the slots of a custom-palette file, the Nth into slot
// N, or each into the slot its name says (--by-name). The palettes are read
// first; then OUTPUT is locked, its base read, the slots stored and OUTPUT
// replaced, all under the one lock.
#include "command.h"
#include "messages.h"
#include "native_text.h"
#include "open_files.h"
#include "palette_files.h"
#include "palette_format.h"
#include "palette_slot.h"
#include "replacement.h"
#include "slot_store.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t HEAD_BYTES = (MAX_OFFSET + 1) * SLOT_BYTES;
constexpr std::size_t MAX_BASE_BYTES = std::size_t{64} << 20U;  // a custom-palette file is 1 KiB

constexpr std::array<option, 3> OPTIONS = {{{"--base", true}, {"--strict", false}, {"--by-name", false}}};

// True when `name` ends in `suffix`, of ASCII letters either case.
bool ends_with_any_case(std::string_view name, std::string_view suffix)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

// The slot a palette's file name says, as unpack names its files: the name
// ends in "-N" and a format's suffix after it ("ramps-10.gpl", "ramps-3-8x.png"
// and "ramps-3.pal" say 10, 3 and 3; "RAMPS-3.GPL" too, a name on Windows,
// whose file systems ignore case); none for any other name.
std::optional<int> slot_in_name(std::string_view file_name)
{
    for (const palette_format format : PALETTE_FORMATS) {
        // The format's suffix is what follows "-0" in slot 0's.
        const std::string suffix = download_suffix(format, 0).substr(2);
        if (!ends_with_any_case(file_name, suffix)) {
            continue;
        }
        const std::string_view stem = file_name.substr(0, file_name.size() - suffix.size());
        for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
            const std::string number = '-' + std::to_string(slot);
            if (stem.size() > number.size() && stem.ends_with(number)) {
                return slot;
            }
        }
    }
    return std::nullopt;
}

struct placement {
    std::vector<int> slots;  // the slot of each PALETTE; -1 for "-", which leaves its slot
    std::string wrong;       // why the palettes cannot go there: a usage error; empty when they can
};

// Where the PALETTEs go: the Nth into slot N; with `by_name`, one whose name
// says a slot into that slot, the others by their place. Two palettes in one
// slot are wrong, and so, without `by_name`, is a palette whose name says
// another slot than its place (a shell's glob sorts ramps-10.gpl before
// ramps-2.gpl).
placement place_palettes(const arguments& args, bool by_name)
{
    placement placed;
    std::vector<const native_char*> in_slot(MAX_OFFSET + 1, nullptr);
    std::size_t astray = 0;
    for (std::size_t i = 1; i < args.words.size(); ++i) {
        const native_char* const path = args.words[i];
        const int place = static_cast<int>(i - 1);
        if (name_text(path) == "-") {
            placed.slots.push_back(-1);
            continue;
        }
        const std::optional<int> named = slot_in_name(last_path_part(path));
        const int slot = by_name && named ? *named : place;
        placed.slots.push_back(slot);
        if (!by_name && named && *named != place && astray++ == 0) {
            placed.wrong = name_text(path) + " would go into slot " + std::to_string(place) +
                           ", but its name says slot " + std::to_string(*named);
        }
        const native_char*& taken = in_slot[static_cast<std::size_t>(slot)];
        if (by_name && taken != nullptr && placed.wrong.empty()) {
            placed.wrong = name_text(taken) + " and " + name_text(path) + " both go into slot " +
                           std::to_string(slot) +
                           " (--by-name puts a palette whose name says a slot there, " +
                           "the others by their place): nothing was written";
        }
        taken = path;
    }
    if (astray > 0) {
        placed.wrong +=
            (astray == 1   ? std::string()
             : astray == 2 ? std::string(" (1 more palette is out of its slot)")
                           : " (" + std::to_string(astray - 1) + " more palettes are out of their slots)") +
            ": give the palettes in slot order (a shell's glob sorts name-10 before name-2), or "
            "--by-name to put each into the slot its name says; nothing was written";
    }
    return placed;
}

// The colors of the palette file `path`, read whole; false after a message.
// A warning that colors were left out goes to `warnings`, said only once the
// file is written.
bool read_palette_file(const native_char* path, bool strict, std::vector<rgb_color>& colors,
                       std::vector<std::string>& warnings)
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
                                 (left_out == 1 ? " color after color 15 is" : " colors after color 15 are") +
                                 " not black; a slot holds 16";
        if (strict) {
            error(what);
            return false;
        }
        warnings.push_back(what + (left_out == 1 ? ", so it was left out" : ", so they were left out"));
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
    const std::string refusal =
        palette_refusal(base, file, "pack's --base is the custom-palette file OUTPUT starts from");
    if (!refusal.empty()) {
        error(refusal + ": nothing was written");
        return false;
    }
    if (file.bytes.size() > MAX_BASE_BYTES) {
        error(name_text(base) + ": larger than 64 MiB, too large for a custom-palette file");
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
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
    if (base != nullptr && argument(base).empty()) {
        return usage_error("--base names no file: it is empty");
    }
    const bool strict = has_option(args, "--strict");
    const bool by_name = has_option(args, "--by-name");
    const placement placed = place_palettes(args, by_name);
    if (by_name && !placed.wrong.empty()) {
        return usage_error(placed.wrong);
    }
    const file_identity output_id = identify_path(output);
    // Every palette is read before OUTPUT is locked, so that the lock is
    // held only while the base is read and OUTPUT replaced.
    std::vector<std::vector<rgb_color>> palettes(args.words.size() - 1);
    std::vector<bool> given(palettes.size(), false);
    std::vector<std::string> warnings;
    for (std::size_t i = 1; i < args.words.size(); ++i) {
        const native_char* const path = args.words[i];
        if (name_text(path) == "-") {
            continue;
        }
        if (same_regular_file(identify_path(path), output_id)) {
            return error(name_text(output) + ": is the palette " + name_text(path) +
                         " itself: a palette is never changed");
        }
        if (!read_palette_file(path, strict, palettes[i - 1], warnings)) {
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
    // Palettes out of their slots, after the palette OUTPUT of a forgotten
    // OUTPUT ("palslots pack ramps-*.gpl"), which says more.
    if (!placed.wrong.empty()) {
        return usage_error(placed.wrong);
    }
    std::vector<std::uint8_t> bytes;
    if (!read_base(base, bytes)) {
        return STATUS_ERROR;
    }
    // Slot by slot, so that the file grows as far as the last slot given.
    for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
        for (std::size_t i = 0; i < palettes.size(); ++i) {
            if (given[i] && placed.slots[i] == slot) {
                bytes = store_changed_palette_slot(bytes, slot, palettes[i]);
            }
        }
    }
    finish_replacement(replacing, bytes);
    const std::string failure = replace_failure(output, replacing);
    if (!failure.empty()) {
        return error(failure);
    }
    for (const std::string& warning : warnings) {
        say(warning);
    }
    return EXIT_SUCCESS;
}

}  // namespace

const command PACK = {
    "pack",
    "OUTPUT [--base FILE] [--strict] [--by-name] PALETTE...",
    "the Nth PALETTE (from 0) into slot N (- leaves slot N as it is); one\n"
    "named as unpack names them (NAME-N.EXT) goes into slot N alone: it is\n"
    "refused in another place, and --by-name puts it there; OUTPUT starts as\n"
    "a copy of FILE, or as 1024 zero bytes; --strict refuses a palette with\n"
    "colors after color 15 that are not black",
    false,
    OPTIONS,
    pack,
};
