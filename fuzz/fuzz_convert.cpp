// libFuzzer target: any input file and any slot number through the slot
// reader and the JASC-PAL writer, checking the text line by line.
//
// Input layout: byte 0 chooses the slot (mod 16), the rest is the file.
#include "fuzz_input.h"
#include "jasc_pal_writer.h"
#include "palette.h"
#include "slot_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// A number as the format allows it: 1 to 3 digits, no leading zero, 0..255.
// Returns the value, consuming the digits from `line`.
int take_number(std::string_view& line)
{
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    require(digits >= 1 && digits <= 3);
    require(digits == 1 || line[0] != '0');
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        value = value * 10 + (line[i] - '0');
    }
    require(value <= 255);
    line.remove_prefix(digits);
    return value;
}

std::array<int, 3> parse_color_line(std::string_view line)
{
    std::array<int, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            require(!line.empty() && line[0] == ' ');
            line.remove_prefix(1);
        }
        rgb[i] = take_number(line);
    }
    require(line.empty());
    return rgb;
}

// A read-only file in memory that positions as a disk file does: anywhere
// from 0 on, reading nothing past the end. (fmemopen refuses positions past
// the end, which a disk file allows.)
struct memory_file {
    const char* data;
    std::size_t size;
    off64_t position;
};

ssize_t memory_read(void* cookie, char* out, std::size_t wanted)
{
    auto* file = static_cast<memory_file*>(cookie);
    const auto at = static_cast<std::size_t>(file->position);
    const std::size_t count = at < file->size ? std::min(wanted, file->size - at) : 0;
    std::copy_n(file->data + at, count, out);
    file->position += static_cast<off64_t>(count);
    return static_cast<ssize_t>(count);
}

int memory_seek(void* cookie, off64_t* position, int whence)
{
    auto* file = static_cast<memory_file*>(cookie);
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? file->position
                                              : static_cast<off64_t>(file->size);
    if (base + *position < 0) {
        return -1;
    }
    file->position = base + *position;
    *position = file->position;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<slot_input> split = split_input(data, size);
    if (!split) {
        return 0;
    }
    const int slot = split->slot;
    const std::string_view file = split->file;
    memory_file backing{file.data(), file.size(), 0};
    std::FILE* input = fopencookie(&backing, "rb", {memory_read, nullptr, memory_seek, nullptr});
    require(input != nullptr);
    color_buffer buffer = starting_color_buffer();
    const slot_read_result result = read_palette_slot(input, slot, buffer);
    require(std::fclose(input) == 0);
    require(result == slot_read_result::ok);

    std::array<char, JASC_PAL_MAX_BYTES> storage{};
    std::string_view text(storage.data(), format_jasc_pal(buffer, storage));

    // The slot's bytes as the file holds them; what it lacks keeps the start state.
    const std::size_t start = static_cast<std::size_t>(slot) * SLOT_BYTES;
    const std::size_t held = file.size() > start ? std::min(file.size() - start, SLOT_BYTES) : 0;
    std::array<std::uint8_t, SLOT_BYTES + 4> expected{};
    expected[0] = 255;
    for (std::size_t i = 0; i < held; ++i) {
        expected[i] = static_cast<std::uint8_t>(file[start + i]);
    }

    std::size_t lines = 0;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        require(end != std::string_view::npos);
        const std::string_view line = text.substr(0, end);
        require(line.find('\r') == std::string_view::npos && line.find('\n') == std::string_view::npos);
        text.remove_prefix(end + 2);
        ++lines;
        if (lines == 1) {
            require(line == "JASC-PAL");
        } else if (lines == 2) {
            require(line == "0100");
        } else if (lines == 3) {
            require(line == "256");
        } else {
            const std::array<int, 3> rgb = parse_color_line(line);
            const std::size_t entry = lines - 4;
            if (entry < 17) {
                require(rgb[0] == expected[entry * 4 + 2]);
                require(rgb[1] == expected[entry * 4 + 1]);
                require(rgb[2] == expected[entry * 4]);
            } else {
                require(rgb == std::array<int, 3>{0, 0, 0});
            }
        }
    }
    require(lines == 259);
    return 0;
}
