// palslots unpack FILE [--format F] [--output-dir DIR]: every slot as a
// palette file, BASE-N.EXT.
#include "command.h"
#include "download_name.h"
#include "format_list.h"
#include "messages.h"
#include "open_files.h"
#include "palette_files.h"
#include "palette_format.h"
#include "palette_slot.h"
#include "replacement.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t HEAD_BYTES = (MAX_OFFSET + 1) * SLOT_BYTES;

constexpr std::array<option, 2> OPTIONS = {{{"--format", true}, {"--output-dir", true}}};

int unpack(const arguments& args)
{
    if (args.words.size() != 1) {
        return usage_error("unpack takes one FILE");
    }
    const native_char* const format_name = option_value(args, "--format");
    const native_char* const output_dir = option_value(args, "--output-dir");
    const std::optional<palette_format> format =
        format_name == nullptr ? palette_format::pal : palette_format_named(argument(format_name));
    if (!format) {
        return usage_error(quoted(format_name) + " is no format: " + format_names(""));
    }
    // An empty name (an unset variable in a script) is no folder, never ".".
    if (output_dir != nullptr && argument(output_dir).empty()) {
        return usage_error("--output-dir names no folder: it is empty");
    }
    const native_char* const path = args.words[0];
    const file_contents file = read_file(path, HEAD_BYTES);
    if (!file.read) {
        return error(read_failure(path, file));
    }
    const std::string refusal = palette_refusal(path, file, "unpack writes the slots of one");
    if (!refusal.empty()) {
        return error(refusal + ": nothing was written");
    }
    const file_identity input = identify_path(path);
    const std::string file_name = last_path_part(path);
    const std::string base(base_name(file_name));
    std::vector<native_string> targets;
    for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
        const native_string name = native_name(download_name(file_name, download_suffix(*format, slot)));
        targets.push_back(output_dir == nullptr ? name : path_in(output_dir, name));
        if (same_regular_file(identify_path(targets.back().c_str()), input)) {
            return error(name_text(targets.back().c_str()) + ": is " + name_text(path) +
                         " itself: nothing was written");
        }
    }
    for (int slot = 0; slot <= MAX_OFFSET; ++slot) {
        const native_char* const target = targets[static_cast<std::size_t>(slot)].c_str();
        const std::string suffix = download_suffix(*format, slot);
        const std::vector<std::uint8_t> palette =
            format_slot(*format, file.bytes, slot, fitted_base(base, suffix));
        replacement replacing = begin_replacement(target);
        finish_replacement(replacing, palette);
        const std::string failure = replace_failure(target, replacing);
        if (!failure.empty()) {
            return error(slot == 0 ? failure
                                   : failure + " (slots 0 to " + std::to_string(slot - 1) + " were written)");
        }
    }
    return EXIT_SUCCESS;
}

}  // namespace

const command UNPACK = {
    "unpack",
    "FILE [--format F] [--output-dir DIR]",
    "writes every slot as BASE-N.EXT into DIR (default: here), in format F:",
    true,
    OPTIONS,
    unpack,
};
