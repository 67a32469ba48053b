// Reading the slot number from the command line's `offset` text.
#include "offset_reader.h"

#include "palette.h"

namespace {

bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

offset_reading clamp(int value)
{
    if (value > MAX_OFFSET) {
        return {MAX_OFFSET, offset_warning::too_large};
    }
    if (value < 0) {
        return {0, offset_warning::too_small};
    }
    return {value, offset_warning::none};
}

}  // namespace

offset_reading read_offset(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_space(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at + 1 < text.size() && (text[at] == '+' || text[at] == '-') && is_digit(text[at + 1])) {
        negative = text[at] == '-';
        ++at;
    }
    // Saturating to 32 bits and then clamping to 0..MAX_OFFSET gives what
    // clamping the exact number gives, and once the magnitude is past
    // MAX_OFFSET more digits cannot bring it back: it stops growing there.
    int magnitude = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
        if (magnitude <= MAX_OFFSET) {
            magnitude = magnitude * 10 + (text[at] - '0');
        }
    }
    return clamp(negative ? -magnitude : magnitude);
}

std::string_view offset_warning_message(offset_warning warning)
{
    switch (warning) {
    case offset_warning::too_large:
        return "Offset too large - adjusting offset to 15\n";
    case offset_warning::too_small:
        return "Offset too small - adjusting offset to 0\n";
    case offset_warning::none:
        break;
    }
    return {};
}
