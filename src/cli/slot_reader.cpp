// Reading one palette slot out of the open custom-palette file.
#include "slot_reader.h"

#include "palette_slot.h"

#include <array>
#include <cstdint>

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
    const auto position = static_cast<long>(slot_start(offset));
    if (!positionable(input) || std::fseek(input, position, SEEK_SET) != 0) {
        return slot_read_result::seek_failed;
    }
    std::array<std::uint8_t, SLOT_BYTES> bytes{};
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), input);
    if (got < bytes.size() && std::ferror(input) != 0) {
        return slot_read_result::read_failed;
    }
    buffer = fill_color_buffer(std::span(bytes).first(got));
    return slot_read_result::ok;
}
