// Formatting a color buffer as JASC-PAL text (format in jasc_pal_writer.h).
#include "jasc_pal_writer.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view HEADER = "JASC-PAL\r\n0100\r\n256\r\n";
constexpr std::string_view ZERO_LINE = "0 0 0\r\n";
constexpr std::size_t ZERO_LINES = PALETTE_COLORS - BUFFER_ENTRIES;

static_assert(HEADER.size() == 21);
static_assert(JASC_PAL_MAX_BYTES == HEADER.size() + BUFFER_ENTRIES * 13 + ZERO_LINES * ZERO_LINE.size());

char* append(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Three decimal digits at most, so `out` needs room for 3 bytes.
char* append_channel(char* out, std::uint8_t value)
{
    return std::to_chars(out, out + 3, value).ptr;
}

char* append_color_line(char* out, const color_entry& color)
{
    out = append_channel(out, color.red);
    *out++ = ' ';
    out = append_channel(out, color.green);
    *out++ = ' ';
    out = append_channel(out, color.blue);
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

}  // namespace

std::size_t format_jasc_pal(const color_buffer& buffer, std::span<char, JASC_PAL_MAX_BYTES> text)
{
    char* const start = text.data();
    char* out = append(start, HEADER);
    for (const color_entry& color : buffer.entries) {
        out = append_color_line(out, color);
    }
    for (std::size_t line = 0; line < ZERO_LINES; ++line) {
        out = append(out, ZERO_LINE);
    }
    return static_cast<std::size_t>(out - start);
}
