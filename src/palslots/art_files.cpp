// What palslots recolor and sheet share (art_files.h).
#include "art_files.h"

#include "download_name.h"
#include "messages.h"
#include "open_files.h"
#include "palette_files.h"
#include "palette_slot.h"
#include "png_palette.h"

#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t HEAD_BYTES = (MAX_OFFSET + 1) * SLOT_BYTES;

}  // namespace

std::optional<int> slot_option(const arguments& args, std::string_view name, std::string& wrong)
{
    const native_char* const value = option_value(args, name);
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::optional<std::size_t> slot = whole_number(argument(value), MAX_OFFSET);
    if (!slot) {
        wrong = std::string(name) + " " + quoted(value) + " is no slot: a slot is 0 to 15";
        return std::nullopt;
    }
    return static_cast<int>(*slot);
}

std::optional<vision> vision_option(const arguments& args, std::string& wrong)
{
    const native_char* const value = option_value(args, "--vision");
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::optional<vision> named = vision_named(argument(value));
    if (!named) {
        wrong = "--vision " + quoted(value) + " is no view: protan, deutan, tritan or value";
    }
    return named;
}

native_string art_target(const arguments& args, const native_char* art, std::string_view suffix)
{
    const native_char* const output = option_value(args, "--output");
    if (output != nullptr) {
        return output;
    }
    return native_name(download_name(last_path_part(art), suffix));
}

bool read_art_inputs(const native_char* file, const native_char* art, const native_char* target,
                     std::string_view command_takes, art_inputs& inputs)
{
    const file_identity written = identify_path(target);
    for (const native_char* const input : {art, file}) {
        if (same_regular_file(identify_path(input), written)) {
            error(name_text(target) + ": is " + name_text(input) + " itself: nothing was written");
            return false;
        }
    }
    file_contents slots = read_file(file, HEAD_BYTES);
    if (!slots.read) {
        error(read_failure(file, slots));
        return false;
    }
    const std::string refusal = palette_refusal(file, slots, command_takes);
    if (!refusal.empty()) {
        error(refusal + ": nothing was written");
        return false;
    }
    // Its signature first: a file that begins as no PNG (/dev/zero) is refused by its first bytes.
    file_contents image = read_file(art, ART_MAX_BYTES + 1, PNG_SIGNATURE);
    if (!image.read) {
        error(read_failure(art, image));
        return false;
    }
    if (image.bytes.size() > ART_MAX_BYTES) {
        error(name_text(art) + ": " + std::string(ART_TOO_LARGE));
        return false;
    }
    inputs.file = std::move(slots.bytes);
    inputs.art = std::move(image.bytes);
    return true;
}

pixel_words kept_their_own(std::optional<int> from, std::string_view of_what)
{
    if (!from) {
        const std::string entries = " palette entries 16 and above, which kept the art's colors";
        return {std::string(of_what).append("uses").append(entries),
                std::string(of_what).append("use").append(entries)};
    }
    const std::string slot =
        std::string(" in none of slot ").append(std::to_string(*from)).append("'s colors");
    return {std::string(of_what).append("is").append(slot).append(" and kept its own"),
            std::string(of_what).append("are").append(slot).append(" and kept their own")};
}

int write_art(const native_char* art, const native_char* target, const art_recoloring& result,
              const pixel_words& outside)
{
    if (!result.error.empty()) {
        return error(name_text(art) + ": " + result.error + (result.needs_from ? " (--from M)" : ""));
    }
    replacement replacing = begin_replacement(target);
    if (replacing.outcome == replace_outcome::replaced) {
        finish_replacement(replacing, result.bytes);
    }
    const std::string failure = replace_failure(target, replacing);
    if (!failure.empty()) {
        return error(failure);
    }
    if (result.outside == 1) {
        say(name_text(art) + ": 1 pixel " + outside.one);
    } else if (result.outside > 1) {
        say(name_text(art) + ": " + std::to_string(result.outside) + " pixels " + outside.many);
    }
    return EXIT_SUCCESS;
}
