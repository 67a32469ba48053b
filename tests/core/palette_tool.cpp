// A test helper over the palette formats, for checks by readers outside the
// project (tests/core/pillow_test.py):
//
//   palette_tool write FORMAT FILE SLOT BASE OUTPUT   writes slot SLOT of the
//       custom-palette FILE in FORMAT (pal, gpl, ..., png-32) to OUTPUT
//   palette_tool read PALETTE                         prints the format found
//       and one "R G B" line a color
//
// Any failure prints one line to standard error and exits with status 1.
#include "palette_format.h"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

int fail(const std::string& message)
{
    std::cerr << "palette_tool: " << message << '\n';
    return 1;
}

std::optional<std::vector<std::uint8_t>> read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

int write_slot(const std::vector<std::string>& args)
{
    const std::optional<palette_format> format = palette_format_named(args[2]);
    if (!format) {
        return fail("no format named " + args[2]);
    }
    const std::optional<std::vector<std::uint8_t>> file = read_file(args[3]);
    if (!file) {
        return fail("cannot read " + args[3]);
    }
    const int slot = std::stoi(args[4]);
    if (slot < 0 || slot > MAX_OFFSET) {
        return fail("no slot " + args[4]);
    }
    const std::vector<std::uint8_t> bytes = format_slot(*format, *file, slot, args[5]);
    std::ofstream out(args[6], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (bytes.empty() || !out) {
        return fail("cannot write " + args[6]);
    }
    return 0;
}

int read_colors(const std::string& name)
{
    const std::optional<std::vector<std::uint8_t>> bytes = read_file(name);
    if (!bytes) {
        return fail("cannot read " + name);
    }
    const palette_reading reading = read_palette(*bytes);
    if (!reading.error.empty()) {
        return fail(reading.error);
    }
    std::cout << palette_format_title(*find_palette_format(*bytes)) << '\n';
    for (const rgb_color& color : reading.colors) {
        std::cout << int{color.red} << ' ' << int{color.green} << ' ' << int{color.blue} << '\n';
    }
    std::cout.flush();
    return std::cout ? 0 : fail("cannot write the colors");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    if (args.size() == 7 && args[1] == "write") {
        return write_slot(args);
    }
    if (args.size() == 3 && args[1] == "read") {
        return read_colors(args[2]);
    }
    return fail("usage: palette_tool write FORMAT FILE SLOT BASE OUTPUT | palette_tool read PALETTE");
}
