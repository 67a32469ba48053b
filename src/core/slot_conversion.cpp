// The whole conversion in memory (see slot_conversion.h).
#include "slot_conversion.h"

#include "palette_slot.h"

std::size_t convert_slot(std::span<const std::uint8_t> file, int slot,
                         std::span<char, JASC_PAL_MAX_BYTES> text)
{
    return format_jasc_pal(fill_color_buffer(slot_bytes_of(file, slot)), text);
}
