// libFuzzer target: any bytes as a palette file of any format through
// read_palette (which reaches every format's reader, PNG decoding
// included), checking what the readers promise; what is read is put into a
// slot and then goes round every format back into the same slot unchanged.
//
// Input layout: byte 0 chooses the slot (mod 16), the rest is the palette.
#include "fuzz_input.h"
#include "palette.h"
#include "palette_format.h"
#include "palette_slot.h"
#include "slot_store.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<slot_input> split = split_input(data, size);
    if (!split) {
        return 0;
    }
    const int slot = split->offset;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(split->file.data()), split->file.size());
    const palette_reading reading = read_palette(bytes);

    // One message of printable ASCII, or colors: never both, never neither.
    require(reading.error.empty() != reading.colors.empty());
    require(
        std::all_of(reading.error.begin(), reading.error.end(), [](char c) { return c >= ' ' && c <= '~'; }));
    require(reading.error.empty() || find_palette_format(bytes).has_value() ||
            reading.error.starts_with("not a palette file this reads: "));
    if (!reading.error.empty()) {
        return 0;
    }

    // Into a file of 1000 bytes: only the slot's blue, green and red bytes
    // of the stored colors change, and the file grows only up to the slot's end.
    std::vector<std::uint8_t> file(1000);
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    const std::vector<std::uint8_t> stored = store_palette_slot(file, slot, reading.colors);
    const std::size_t start = slot_start(slot);
    require(stored.size() == std::max(file.size(), start + SLOT_BYTES));
    const std::size_t colors = std::min(reading.colors.size(), SLOT_COLORS);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::uint8_t before = i < file.size() ? file[i] : 0;
        if (i < start || i >= start + colors * 4 || (i - start) % 4 == 3) {
            require(stored[i] == before);
        } else {
            const rgb_color& color = reading.colors[(i - start) / 4];
            const std::uint8_t channels[] = {color.blue, color.green, color.red};
            require(stored[i] == channels[(i - start) % 4]);
        }
    }

    // The slot as it now is, written in each format and read back into the
    // same slot, leaves the file as it was.
    for (const palette_format format : PALETTE_FORMATS) {
        if (format == palette_format::png_8 || format == palette_format::png_32) {
            continue;  // the same chunks as png-1, larger: slower, no other path
        }
        const std::vector<std::uint8_t> download = format_slot(format, stored, slot, "fuzz");
        const palette_reading back = read_palette(download);
        require(back.error.empty());
        require(store_palette_slot(stored, slot, back.colors) == stored);
    }
    return 0;
}
