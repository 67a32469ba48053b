// libFuzzer target: any bytes as a JASC-PAL file through the reader and, when
// it reads, into a slot of a custom-palette file, checking what the reader
// and the slot writer promise.
//
// Input layout: byte 0 chooses the slot (mod 16), the rest is the palette.
#include "fuzz_input.h"
#include "jasc_pal_reader.h"
#include "palette.h"
#include "palette_slot.h"
#include "slot_store.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<slot_input> split = split_input(data, size);
    if (!split) {
        return 0;
    }
    const int slot = split->slot;
    const std::string_view text = split->file;
    const jasc_pal_reading reading = read_jasc_pal(text);

    if (!reading.error.empty()) {
        require(reading.colors.empty());
        require(reading.error_line >= 1);
        require(reading.error.starts_with("line " + std::to_string(reading.error_line) + ": "));
        // A message shows printable ASCII only, however hostile the input.
        require(std::all_of(reading.error.begin(), reading.error.end(),
                            [](char c) { return c >= ' ' && c <= '~'; }));
        return 0;
    }
    require(reading.error_line == 0);
    require(!reading.colors.empty() && reading.colors.size() <= JASC_PAL_MAX_COLORS);

    // Into a file of 1000 bytes: only the slot's blue, green and red bytes of
    // the stored colors change, and the file grows only up to the slot's end.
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
    return 0;
}
