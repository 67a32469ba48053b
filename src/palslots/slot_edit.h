// What adjust and ramp share: reading their options (--slot N, --colors A-B
// and the numbers of adjust), and the edit of one slot of a file under one
// lock: the file written (FILE itself, or --output OUT) is locked before
// FILE is read, and replaced at once when the new bytes are made.
#pragma once

#include "command.h"
#include "slot_variants.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Slot numbers are 0 to 15, as show prints them, and so are the colors
// within their slot, as the web page and art's palette indices count them.

// "A-B" or "A", colors 0 to 15, A at most B; none for any other text.
std::optional<color_range> range_named(std::string_view text);

// --slot N, which must be given: false after a usage message.
bool slot_option(const arguments& args, std::string_view command, int& slot);

// --colors A-B (or A, one color), colors 0 to 15; all 16 when it is not
// given and `required` is false. A range of fewer than `min_colors` colors
// is refused. False after a usage message.
bool colors_option(const arguments& args, std::string_view command, bool required, std::size_t min_colors,
                   color_range& range);

// The decimal number of the option `name` ("-30", "12.5", "+1.5e-1"), left as
// it is when the option is not given; a factor must also be 0 or more. False
// after a usage message.
bool number_option(const arguments& args, std::string_view name, bool factor, double& value);

// Runs a slot edit of the one FILE in `args`: locks the target (--output OUT,
// else FILE), reads FILE whole, refuses a palette file, and replaces the
// target with `edit` of FILE's bytes. An in-place edit that changes no byte
// writes nothing. The exit status.
int edit_slot(const arguments& args, std::string_view command,
              const std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>& edit);
