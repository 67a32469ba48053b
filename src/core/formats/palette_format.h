// The palette formats a slot is written in and read from: their names, the
// file name of a slot's download, writing a slot in any of them, and reading
// a file of any of them, its format found from its content.
#pragma once

#include "palette_reading.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class palette_format {
    pal,     // JASC-PAL, byte for byte what palconv writes
    gpl,     // GIMP palette
    act,     // Photoshop color table
    ase,     // Adobe swatch exchange
    txt,     // Paint.NET palette
    hex,     // hex list
    png_1,   // PNG strip, 1 pixel a color
    png_8,   // PNG strip, 8 x 8 pixels a color
    png_32,  // PNG strip, 32 x 32 pixels a color
    riff,    // Microsoft RIFF palette
    aco,     // Photoshop swatches
    json,    // JSON palette
};

inline constexpr std::array<palette_format, 12> PALETTE_FORMATS = {
    palette_format::pal,    palette_format::gpl,  palette_format::act,   palette_format::ase,
    palette_format::txt,    palette_format::hex,  palette_format::png_1, palette_format::png_8,
    palette_format::png_32, palette_format::riff, palette_format::aco,   palette_format::json};

// The format's short name: "pal", "gpl", "act", "ase", "txt", "hex", "png-1",
// "png-8", "png-32", "riff", "aco", "json".
std::string_view palette_format_name(palette_format format);

// The format a short name stands for; none for any other text.
std::optional<palette_format> palette_format_named(std::string_view name);

// The format as a message names it: "JASC-PAL", "GIMP palette", ..., "PNG",
// "RIFF palette", "Photoshop swatches", "JSON palette".
std::string_view palette_format_title(palette_format format);

// What follows the base name in the name of slot `slot`'s download:
// "-3.pal", "-3.gpl", ..., "-3.png" (png-1), "-3-8x.png", "-3-32x.png",
// "-3.pal" (riff, as Windows tools name it), "-3.aco", "-3.json".
std::string download_suffix(palette_format format, int slot);

// The 16 colors of slot `slot` (0..MAX_OFFSET) of `file` as palconv shows
// them: the first 16 entries of the color buffer the slot fills, so a slot
// the file does not hold has the starting state (blue 255 in color 1).
slot_colors shown_slot_colors(std::span<const std::uint8_t> file, int slot);

// The download of slot `slot` of `file` in `format`: for pal, convert_slot's
// text; for the others, the shown colors, with `base_name` and the slot
// naming the palette where a format has a name ("ramps-3").
std::vector<std::uint8_t> format_slot(palette_format format, std::span<const std::uint8_t> file, int slot,
                                      std::string_view base_name);

// The format `bytes` are in, found from their content, never a name, in
// this order: 772 bytes that end with a color table's count and
// transparency index (is_counted_act_palette); the signatures of PNG, ASEF
// and RIFF PAL; the first line JASC-PAL, GIMP Palette or ;paint.net (after
// a UTF-8 byte-order mark and blanks, as their readers take it); then, of
// 768 or 772 bytes, a swatch file read to its last byte, a text palette
// below whose reader reads a first color from them (reads_a_json_color,
// reads_a_paint_net_color, a first line that is a hex color) or that are
// lines of text (no control character but tab, CR and LF, Latin-1 or any
// other 8-bit bytes allowed, and a line end) opening as one: its reader's
// error, a bad line or a byte that is not UTF-8 where the format allows
// none, stands; and any other such bytes a Photoshop color table (even
// printable ones without a line end, or an Autodesk Animator .col, which
// cannot be told from one); of other sizes, bytes that are not text and open as a
// Photoshop swatch file (version 1 or 2, a count, a first color); text
// whose first character is "{" (JSON, UTF-8 or not: its reader names the
// first byte that is not); a first line not empty that is a ";" comment
// (Paint.NET); a first line that is rrggbb or rrggbbaa (hex, whose reader
// then names any line that is wrong). None when it is none of them. A PNG
// of any size is png_1 (unless it is a counted color table too).
std::optional<palette_format> find_palette_format(std::span<const std::uint8_t> bytes);

// The largest palette file read: room for any PNG of 4096 x 4096 pixels at
// 8 bits a channel, even one stored without compression (64 MiB of pixels
// and their rows' filter bytes); no other format's file comes near it.
inline constexpr std::size_t PALETTE_MAX_BYTES = std::size_t{80} << 20U;
inline constexpr std::string_view PALETTE_TOO_LARGE = "larger than 80 MiB, too large to be a palette";

// The colors of a palette file in any of the formats, read by its format's
// reader; a file in none is refused with one message naming those read, and
// one larger than PALETTE_MAX_BYTES with PALETTE_TOO_LARGE.
palette_reading read_palette(std::span<const std::uint8_t> bytes);

// The message for a file in none of the formats, naming each format of the
// table once by its title and its downloads' extension: "not a palette file
// this reads: JASC-PAL (.pal), GIMP palette (.gpl), ... or JSON palette (.json)".
std::string not_a_palette_message();

// True when `start`, a file's first bytes, opens with a palette format's own
// signature (PNG, ASEF, RIFF PAL, JASC-PAL, GIMP Palette, ";paint.net"): such a file
// is a palette, never a custom-palette file, which has no signature and
// may hold any bytes (even 768 of them, or text).
bool opens_with_palette_signature(std::span<const std::uint8_t> start);

// True when `file`, a whole file, is a palette file, never a custom-palette
// file: it opens with a palette format's signature, or it is read whole,
// without an error, as a palette of a format without one (JSON, hex,
// Paint.NET text, a Photoshop swatch file, a color table of 772 bytes whose
// count and transparency index hold: has_act_count). A color table of 768
// bytes is never counted: any 768 bytes are one, a custom-palette file of
// 12 slots too.
bool is_palette_file(std::span<const std::uint8_t> file);
