// Reading the slot number from the command line's `offset` text.
#pragma once

#include <string_view>

enum class offset_warning {
    none,
    too_large,  // the text read above MAX_OFFSET: 15 is used
    too_small,  // the text read below 0: 0 is used
};

struct offset_reading {
    int slot;                // always 0..MAX_OFFSET
    offset_warning warning;  // set when the number read was clamped
};

// Reads `text` as signed decimal, as strtol does in the C locale: leading
// white space (codes 9 to 13 and 32), one optional sign directly before a
// digit, then digits up to the first other character; the rest is ignored.
// Text without a leading number reads as 0. A number beyond the signed 32-bit
// range saturates to its limit. The result is clamped to 0..MAX_OFFSET.
offset_reading read_offset(std::string_view text);

// The console message for a warning, with its line end; empty for none.
std::string_view offset_warning_message(offset_warning warning);
