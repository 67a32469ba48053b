// Options and the locked edit shared by adjust and ramp (see slot_edit.h).
#include "slot_edit.h"

#include "messages.h"
#include "open_files.h"
#include "palette_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr std::size_t MAX_FILE_BYTES = std::size_t{64} << 20U;  // a custom-palette file is 1 KiB

}  // namespace

std::optional<color_range> range_named(std::string_view text)
{
    const std::size_t dash = text.find('-');
    const auto first = whole_number(text.substr(0, dash), SLOT_COLORS - 1);
    const auto last =
        dash == std::string_view::npos ? first : whole_number(text.substr(dash + 1), SLOT_COLORS - 1);
    if (!first || !last || *last < *first) {
        return std::nullopt;
    }
    return color_range{*first, *last};
}

bool slot_option(const arguments& args, std::string_view command, int& slot)
{
    const native_char* const given = option_value(args, "--slot");
    if (given == nullptr) {
        usage_error(std::string(command) + " needs --slot N, the slot to change (0 to 15)");
        return false;
    }
    const auto number = whole_number(argument(given), MAX_OFFSET);
    if (!number) {
        usage_error(quoted(given) + " is no slot: --slot takes 0 to 15");
        return false;
    }
    slot = static_cast<int>(*number);
    return true;
}

bool colors_option(const arguments& args, std::string_view command, bool required, std::size_t min_colors,
                   color_range& range)
{
    const native_char* const given = option_value(args, "--colors");
    if (given == nullptr) {
        if (required) {
            usage_error(std::string(command) + " needs --colors A-B, the colors to change (0 to 15)");
            return false;
        }
        range = {0, SLOT_COLORS - 1};
        return true;
    }
    const auto named = range_named(argument(given));
    if (!named) {
        usage_error(quoted(given) +
                    " is no range of colors: --colors takes A-B or A, colors 0 to 15, A at most B");
        return false;
    }
    if (!is_color_range(*named, min_colors)) {
        usage_error("--colors " + argument(given) + ": " + std::string(command) + " takes at least " +
                    std::to_string(min_colors) + " colors, its two ends and one or more between");
        return false;
    }
    range = *named;
    return true;
}

bool number_option(const arguments& args, std::string_view name, bool factor, double& value)
{
    const native_char* const given = option_value(args, name);
    if (given == nullptr) {
        return true;
    }
    const std::string text = argument(given);
    const std::size_t start = text.starts_with('+') ? 1 : 0;
    double number = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data() + start, end, number);
    if (failure == std::errc::result_out_of_range && stop == end) {
        // Too large or too small for a double: strtod, in the C locale
        // palslots keeps, tells which (infinity, or about 0, which is kept).
        number = std::strtod(text.c_str() + start, nullptr);
    }
    const bool in_range =
        failure == std::errc{} || (failure == std::errc::result_out_of_range && stop == end);
    const bool read = in_range && stop == end && std::isfinite(number) && (start == 0 || text.size() > 1) &&
                      !(start == 1 && text[1] == '-');
    if (!read || (factor && number < 0.0)) {
        usage_error(quoted(given) + (factor ? " is no factor: " + std::string(name) +
                                                  " takes a decimal number, 0 or more (1 leaves it as it is)"
                                            : " is no number of degrees: " + std::string(name) +
                                                  " takes a decimal number such as -30 or 12.5"));
        return false;
    }
    value = number;
    return true;
}

int edit_slot(const arguments& args, std::string_view command,
              const std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>& edit)
{
    const native_char* const path = args.words[0];
    const native_char* const output = option_value(args, "--output");
    const native_char* const target = output == nullptr ? path : output;
    const std::string name = name_text(path);
    if (!output_named(args)) {
        return STATUS_USAGE;
    }
    // With --output, FILE is an input and never changed: OUT may not be it
    // under any name or link.
    if (output != nullptr && same_regular_file(identify_path(output), identify_path(path))) {
        return error(name_text(output) + ": is " + name +
                     " itself: leave --output out for an edit in place " +
                     "(with --output, FILE is never changed): nothing was written");
    }
    replacement replacing = begin_replacement(target);
    if (replacing.outcome != replace_outcome::replaced) {
        return error(replace_failure(target, replacing));
    }
    const file_contents file = read_file(path, MAX_FILE_BYTES + 1);
    if (!file.read) {
        return error(read_failure(path, file));
    }
    if (file.bytes.size() > MAX_FILE_BYTES) {
        return error(name + ": larger than 64 MiB, too large for a custom-palette file");
    }
    if (is_palette_file(file.bytes)) {
        return error(name + ": is a palette file, not a custom-palette file (" + std::string(command) +
                     " changes a slot of one): nothing was written");
    }
    const std::vector<std::uint8_t> bytes = edit(file.bytes);
    if (output == nullptr && bytes == file.bytes) {
        return EXIT_SUCCESS;
    }
    finish_replacement(replacing, bytes);
    const std::string failure = replace_failure(target, replacing);
    return failure.empty() ? EXIT_SUCCESS : error(failure);
}
