// Telling a palette file from a custom-palette file (see palette_files.h).
#include "palette_files.h"

#include "palette_format.h"
#include "palette_slot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

// The bytes of all MAX_OFFSET + 1 slots: how much is_palette(path) reads first.
constexpr std::size_t HEAD_BYTES = (MAX_OFFSET + 1) * SLOT_BYTES;
// Files up to 1 MiB are judged on their whole content. Larger ones are judged by their signature
// alone.
constexpr std::size_t CONTENT_BYTES = std::size_t{1} << 20U;

// A start shorter than the eight signature bytes is never a PNG.
bool is_png(std::span<const std::uint8_t> start)
{
    constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return start.size() >= SIGNATURE.size() && std::equal(SIGNATURE.begin(), SIGNATURE.end(), start.begin());
}

}  // namespace

// When start already holds the whole file, it is judged as it is. Otherwise the file is read
// again, up to one byte over the limit. A file that grew past 1 MiB in between is then judged by
// its signature alone.
bool is_palette(const native_char* path, const file_contents& start)
{
    if (!start.read) {
        return false;
    }
    if (start.size > CONTENT_BYTES) {
        return opens_with_palette_signature(start.bytes);
    }
    if (start.bytes.size() >= start.size) {
        return is_palette_file(start.bytes);
    }
    const file_contents whole = read_file(path, CONTENT_BYTES + 1);
    return whole.read && (whole.bytes.size() > CONTENT_BYTES ? opens_with_palette_signature(whole.bytes)
                                                             : is_palette_file(whole.bytes));
}

bool is_palette(const native_char* path)
{
    return is_palette(path, read_file(path, HEAD_BYTES));
}

// The PNG check decides the wording only. Whether to refuse rests on is_palette.
std::string palette_refusal(const native_char* path, const file_contents& start, std::string_view context)
{
    if (!is_palette(path, start)) {
        return {};
    }
    return name_text(path) + (is_png(start.bytes) ? ": is a PNG image" : ": is a palette file") +
           ", not a custom-palette file (" + std::string(context) + ")";
}
