// In-process benchmark of the conversion: formatting the JASC-PAL text, and
// reading a slot then formatting it, into memory.
#include "jasc_pal_writer.h"
#include "palette.h"
#include "slot_reader.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace {

color_buffer sample_buffer()
{
    color_buffer buffer{};
    unsigned value = 7;
    for (color_entry& e : buffer.entries) {
        e = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value * 3),
             static_cast<std::uint8_t>(value * 5), 0};
        value += 16;
    }
    return buffer;
}

void format_palette(benchmark::State& state)
{
    const color_buffer buffer = sample_buffer();
    std::array<char, JASC_PAL_MAX_BYTES> text{};
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
        benchmark::DoNotOptimize(format_jasc_pal(buffer, text));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(format_palette);

void read_and_format(benchmark::State& state)
{
    std::FILE* input = std::tmpfile();
    std::array<unsigned char, 1024> file{};
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    if (input == nullptr || std::fwrite(file.data(), 1, file.size(), input) != file.size()) {
        state.SkipWithError("cannot make the input file");
        return;
    }
    std::array<char, JASC_PAL_MAX_BYTES> text{};
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
        color_buffer buffer = starting_color_buffer();
        benchmark::DoNotOptimize(read_palette_slot(input, 3, buffer));
        benchmark::DoNotOptimize(format_jasc_pal(buffer, text));
        benchmark::ClobberMemory();
    }
    (void)std::fclose(input);
}
BENCHMARK(read_and_format);

}  // namespace

BENCHMARK_MAIN();
