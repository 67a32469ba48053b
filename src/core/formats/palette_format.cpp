// The palette formats (see palette_format.h).
#include "palette_format.h"

#include "aco_palette.h"
#include "act_palette.h"
#include "ase_palette.h"
#include "gimp_palette.h"
#include "hex_palette.h"
#include "jasc_pal_reader.h"
#include "json_palette.h"
#include "paint_net_palette.h"
#include "palette_slot.h"
#include "png_palette.h"
#include "riff_palette.h"
#include "slot_conversion.h"
#include "text_lines.h"

#include <algorithm>

namespace {

struct format_names {
    palette_format format;
    std::string_view name;
    std::string_view title;
    std::string_view suffix;  // after "-N"
};

constexpr std::array<format_names, PALETTE_FORMATS.size()> NAMES = {{
    {palette_format::pal, "pal", "JASC-PAL", ".pal"},
    {palette_format::gpl, "gpl", "GIMP palette", ".gpl"},
    {palette_format::act, "act", "Photoshop color table", ".act"},
    {palette_format::ase, "ase", "Adobe swatch exchange", ".ase"},
    {palette_format::txt, "txt", "Paint.NET palette", ".txt"},
    {palette_format::hex, "hex", "hex list", ".hex"},
    {palette_format::png_1, "png-1", "PNG", ".png"},
    {palette_format::png_8, "png-8", "PNG", "-8x.png"},
    {palette_format::png_32, "png-32", "PNG", "-32x.png"},
    {palette_format::riff, "riff", "RIFF palette", ".pal"},
    {palette_format::aco, "aco", "Photoshop swatches", ".aco"},
    {palette_format::json, "json", "JSON palette", ".json"},
}};

const format_names& names_of(palette_format format)
{
    return *std::find_if(NAMES.begin(), NAMES.end(),
                         [format](const format_names& n) { return n.format == format; });
}

std::string_view text_of(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A name for a palette's name line: control characters (a line end would
// end the line early) and bytes that are not UTF-8 (a file name in Latin-1:
// GIMP shows no such name) as '?', as the JSON writer writes them.
std::string name_line(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const std::size_t length = byte < 0x80 ? 1 : utf8_sequence_length(name, i);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            out += '?';
            ++i;
            continue;
        }
        out += name.substr(i, length);
        i += length;
    }
    return out;
}

// The first line that is not empty or blank, trimmed.
std::string_view first_line(std::string_view text)
{
    text = without_byte_order_mark(text);
    while (!text.empty()) {
        const std::string_view line = trimmed(next_line(text));
        if (!line.empty()) {
            return line;
        }
    }
    return {};
}

// Whether `text` is printable text: printable ASCII, tabs, line ends and
// whole UTF-8 sequences, no other control character or byte. A swatch
// file's bytes always have some (its version's zero byte first).
bool is_text(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F) {
                return false;
            }
            ++i;
            continue;
        }
        const std::size_t length = utf8_sequence_length(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

// PNG, ASEF or RIFF PAL, when the bytes open with its signature.
std::optional<palette_format> binary_signature_format(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= PNG_SIGNATURE.size() &&
        std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), bytes.begin())) {
        return palette_format::png_1;
    }
    if (text_of(bytes).starts_with("ASEF")) {
        return palette_format::ase;
    }
    if (opens_as_riff_palette(bytes)) {
        return palette_format::riff;
    }
    return std::nullopt;
}

// JASC-PAL, GIMP palette or Paint.NET palette, when the first line is its
// signature (after a UTF-8 byte-order mark and blanks, as their readers
// take it).
std::optional<palette_format> text_signature_format(std::string_view text)
{
    std::string_view rest = without_byte_order_mark(text);
    const std::string_view signature = trimmed(next_line(rest));
    if (signature.starts_with("JASC-PAL")) {
        return palette_format::pal;
    }
    if (signature.starts_with("GIMP Palette")) {
        return palette_format::gpl;
    }
    if (signature.starts_with(";paint.net")) {
        return palette_format::txt;
    }
    return std::nullopt;
}

// Whether `text` is lines of text in any 8-bit encoding (UTF-8, Latin-1,
// ...): no control character but tab, CR and LF, and at least one LF. A
// color table's bytes nearly always hold other control characters, and one
// whose bytes are all printable (every channel 40 to 120, say) no line end.
bool is_lines_of_text(std::string_view text)
{
    bool line_end = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F) {
            return false;
        }
        line_end = line_end || c == '\n';
    }
    return line_end;
}

// JSON, Paint.NET palette or hex list, the text palettes without a
// signature, by how the text opens: "{" first (after a UTF-8 byte-order
// mark and white space), a first line not empty that is a ";" comment, or
// a first line that is a hex color (whose reader then names any line that
// is wrong).
std::optional<palette_format> unsigned_text_format(std::string_view text)
{
    if (opens_as_json_object(text)) {
        return palette_format::json;
    }
    const std::string_view first = first_line(text);
    if (first.starts_with(';')) {
        return palette_format::txt;
    }
    if (hex_line_color(first)) {
        return palette_format::hex;
    }
    return std::nullopt;
}

// Whether the reader of `format`, a text palette without a signature, reads
// a first color from `text`, whatever follows it (see reads_a_json_color and
// reads_a_paint_net_color; a hex list's first line is its first color).
bool reads_a_first_color(palette_format format, std::string_view text)
{
    switch (format) {
    case palette_format::json:
        return reads_a_json_color(text);
    case palette_format::txt:
        return reads_a_paint_net_color(text);
    default:
        return true;
    }
}

}  // namespace

std::string_view palette_format_name(palette_format format)
{
    return names_of(format).name;
}

std::optional<palette_format> palette_format_named(std::string_view name)
{
    const auto* found =
        std::find_if(NAMES.begin(), NAMES.end(), [name](const format_names& n) { return n.name == name; });
    if (found == NAMES.end()) {
        return std::nullopt;
    }
    return found->format;
}

std::string_view palette_format_title(palette_format format)
{
    return names_of(format).title;
}

std::string download_suffix(palette_format format, int slot)
{
    return '-' + std::to_string(slot) + std::string(names_of(format).suffix);
}

slot_colors shown_slot_colors(std::span<const std::uint8_t> file, int slot)
{
    const color_buffer buffer = fill_color_buffer(slot_bytes_of(file, slot));
    slot_colors colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        colors[i] = {buffer.entries[i].red, buffer.entries[i].green, buffer.entries[i].blue};
    }
    return colors;
}

std::vector<std::uint8_t> format_slot(palette_format format, std::span<const std::uint8_t> file, int slot,
                                      std::string_view base_name)
{
    const slot_colors colors = shown_slot_colors(file, slot);
    const std::string name = name_line(base_name) + '-' + std::to_string(slot);
    switch (format) {
    case palette_format::pal: {
        std::array<char, JASC_PAL_MAX_BYTES> text{};
        return bytes_of({text.data(), convert_slot(file, slot, text)});
    }
    case palette_format::gpl:
        return bytes_of(format_gimp_palette(colors, name));
    case palette_format::act:
        return format_act_palette(colors);
    case palette_format::ase:
        return format_ase_palette(colors);
    case palette_format::txt:
        return bytes_of(format_paint_net_palette(colors, name));
    case palette_format::hex:
        return bytes_of(format_hex_palette(colors));
    case palette_format::png_1:
        return format_png_palette(colors, 1);
    case palette_format::png_8:
        return format_png_palette(colors, 8);
    case palette_format::png_32:
        return format_png_palette(colors, 32);
    case palette_format::riff:
        return format_riff_palette(colors);
    case palette_format::aco:
        return format_aco_palette(colors);
    case palette_format::json:
        return bytes_of(format_json_palette(colors, name));
    }
    return {};
}

std::optional<palette_format> find_palette_format(std::span<const std::uint8_t> bytes)
{
    if (is_counted_act_palette(bytes)) {
        return palette_format::act;
    }
    if (const std::optional<palette_format> format = binary_signature_format(bytes)) {
        return format;
    }
    const std::string_view text = text_of(bytes);
    if (const std::optional<palette_format> format = text_signature_format(text)) {
        return format;
    }
    const bool aco = !is_text(text) && opens_as_aco_palette(bytes);
    const std::optional<palette_format> text_format = unsigned_text_format(text);
    if (bytes.size() == ACT_COLORS_BYTES || bytes.size() == ACT_BYTES) {
        // Any bytes of this size are a color table, unless they are a swatch
        // file to the last byte, or a text palette: as far as a first color,
        // or lines of text that open as one (whose reader's error stands).
        if (aco && read_aco_palette(bytes).error.empty()) {
            return palette_format::aco;
        }
        if (text_format && (reads_a_first_color(*text_format, text) || is_lines_of_text(text))) {
            return text_format;
        }
        return palette_format::act;
    }
    if (aco) {
        return palette_format::aco;
    }
    return text_format;
}

namespace {

palette_reading read_palette_as(palette_format format, std::span<const std::uint8_t> bytes)
{
    switch (format) {
    case palette_format::pal:
        return read_jasc_pal(text_of(bytes));
    case palette_format::gpl:
        return read_gimp_palette(text_of(bytes));
    case palette_format::act:
        return read_act_palette(bytes);
    case palette_format::ase:
        return read_ase_palette(bytes);
    case palette_format::txt:
        return read_paint_net_palette(text_of(bytes));
    case palette_format::hex:
        return read_hex_palette(text_of(bytes));
    case palette_format::png_1:
    case palette_format::png_8:
    case palette_format::png_32:
        return read_png_palette(bytes);
    case palette_format::riff:
        return read_riff_palette(bytes);
    case palette_format::aco:
        return read_aco_palette(bytes);
    case palette_format::json:
        return read_json_palette(text_of(bytes));
    }
    return {{}, not_a_palette_message()};
}

}  // namespace

std::string not_a_palette_message()
{
    std::vector<std::string> named;
    for (const format_names& n : NAMES) {
        const std::string one =
            std::string(n.title) + " (" + std::string(n.suffix.substr(n.suffix.rfind('.'))) + ")";
        if (std::find(named.begin(), named.end(), one) == named.end()) {
            named.push_back(one);
        }
    }
    std::string message = "not a palette file this reads: ";
    for (std::size_t i = 0; i < named.size(); ++i) {
        message += (i == 0 ? "" : i + 1 == named.size() ? " or " : ", ") + named[i];
    }
    return message;
}

palette_reading read_palette(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > PALETTE_MAX_BYTES) {
        return {{}, std::string(PALETTE_TOO_LARGE)};
    }
    const std::optional<palette_format> format = find_palette_format(bytes);
    if (!format) {
        return {{}, not_a_palette_message()};
    }
    palette_reading reading = read_palette_as(*format, bytes);
    // A color table of 768 bytes is any bytes (and one of 772 that is not
    // counted as the writer's are): its first colors may spell a binary
    // format's signature ("ASEF", PNG's). When that format cannot read it, it
    // is the color table it is. A text palette, or a file that opens with a
    // text format's signature, never is one: its reader's error stands.
    const bool act_size = bytes.size() == ACT_COLORS_BYTES || bytes.size() == ACT_BYTES;
    const bool binary_format =
        *format == palette_format::png_1 || *format == palette_format::ase || *format == palette_format::riff;
    if (!reading.error.empty() && act_size && binary_format) {
        palette_reading table = read_act_palette(bytes);
        if (table.error.empty()) {
            return table;
        }
    }
    return reading;
}

bool opens_with_palette_signature(std::span<const std::uint8_t> start)
{
    const std::string_view text = text_of(start);
    return binary_signature_format(start) || text_signature_format(text) ||
           without_byte_order_mark(text).starts_with(";paint.net");
}

bool is_palette_file(std::span<const std::uint8_t> file)
{
    if (opens_with_palette_signature(file)) {
        return true;
    }
    if (has_act_count(file)) {
        return true;
    }
    const std::optional<palette_format> format = find_palette_format(file);
    return format && *format != palette_format::act && read_palette_as(*format, file).error.empty();
}
