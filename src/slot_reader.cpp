// Reading one palette slot out of a custom-palette file (format in slot_reader.h).
#include "slot_reader.h"

slot_read_result read_palette_slot(std::FILE* input, int offset, color_buffer& buffer)
{
    const long position = static_cast<long>(offset) * static_cast<long>(SLOT_BYTES);
    if (std::fseek(input, position, SEEK_SET) != 0) {
        return slot_read_result::seek_failed;
    }
    const std::size_t got = std::fread(buffer.entries.data(), 1, SLOT_BYTES, input);
    if (got < SLOT_BYTES && std::ferror(input) != 0) {
        return slot_read_result::read_failed;
    }
    return slot_read_result::ok;
}
