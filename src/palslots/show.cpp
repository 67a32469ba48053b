// palslots show FILE [--json]: one line a slot, or one JSON document.
#include "command.h"
#include "messages.h"
#include "palette_files.h"
#include "palette_slot.h"
#include "slot_listing.h"
#include "terminal_size.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t HEAD_BYTES = (MAX_OFFSET + 1) * SLOT_BYTES;

constexpr std::array<option, 1> OPTIONS = {{{"--json", false}}};

int show(const arguments& args)
{
    if (args.words.size() != 1) {
        return usage_error("show takes one FILE");
    }
    const native_char* const path = args.words[0];
    const file_contents file = read_file(path, HEAD_BYTES);
    if (!file.read) {
        return error(read_failure(path, file));
    }
    const std::string refusal = palette_refusal(path, file, "show lists the slots of one");
    if (!refusal.empty()) {
        return error(refusal);
    }
    if (has_option(args, "--json")) {
        return written_or_error(write_output(slots_json(name_text(path), file.bytes, file.size)));
    }
    const char* const term = std::getenv("TERM");
    const bool swatches = std::getenv("NO_COLOR") == nullptr &&
                          (term == nullptr || std::string_view(term) != "dumb") && color_terminal();
    // On a terminal the colors fit its width; piped, each slot is one line.
    return written_or_error(
        write_output(list_slots(file.bytes, file.size, swatches, output_terminal_columns())));
}

}  // namespace

const command SHOW = {
    "show",
    "FILE [--json]",
    "one line a slot: its number, whole, partial or past the end, and its\n"
    "16 colors as #rrggbb; --json prints one JSON document instead",
    false,
    OPTIONS,
    show,
};
