// Reading one palette slot out of a custom-palette file (format in slot_reader.h).
#include "slot_reader.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

// POSIX systems refuse to position a pipe or a terminal, and fseek says so.
// Windows accepts a position for any handle and ignores it where it means
// nothing, so there only a disk file counts as positionable.
bool positionable([[maybe_unused]] std::FILE* input)
{
#ifdef _WIN32
    return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(input)))) == FILE_TYPE_DISK;
#else
    return true;
#endif
}

}  // namespace

slot_read_result read_palette_slot(std::FILE* input, int offset, color_buffer& buffer)
{
    const long position = static_cast<long>(offset) * static_cast<long>(SLOT_BYTES);
    if (!positionable(input) || std::fseek(input, position, SEEK_SET) != 0) {
        return slot_read_result::seek_failed;
    }
    const std::size_t got = std::fread(buffer.entries.data(), 1, SLOT_BYTES, input);
    if (got < SLOT_BYTES && std::ferror(input) != 0) {
        return slot_read_result::read_failed;
    }
    return slot_read_result::ok;
}
