// The page's art panel over the core's recoloring: an ArtView holds a PNG
// read once (its chunks and image data checked, its pixels decoded) and gives the art's
// RGBA pixels in a slot's colors for drawing (art_canvas.h: repainting only
// the colors that changed), as a viewer sees them too, the palette index a
// pixel shows, which of a slot's colors it uses (as palslots check counts
// them), and the bytes palslots recolor and palslots sheet write, with
// --vision too.
#include "art_canvas.h"
#include "art_recolor.h"
#include "art_sheet.h"
#include "color_vision.h"
#include "palette.h"
#include "png_chunks.h"
#include "png_image_data.h"
#include "png_pixels.h"
#include "slot_check.h"
#include "web_bytes.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A `from` slot: null or undefined for none.
std::optional<slot_colors> from_of(const emscripten::val& from)
{
    if (from.isNull() || from.isUndefined()) {
        return std::nullopt;
    }
    return slot_colors_of(from.as<std::string>());
}

emscripten::val recoloring_result(const art_recoloring& made)
{
    emscripten::val result = emscripten::val::object();
    result.set("ok", made.error.empty());
    result.set("error", made.error);
    result.set("outside", static_cast<double>(made.outside));
    if (made.error.empty()) {
        result.set("bytes", uint8_array(made.bytes));
    }
    return result;
}

class art_view {
  public:
    // `bytes` a Uint8Array.
    explicit art_view(const emscripten::val& bytes) : art_(string_of(bytes))
    {
        png_chunks chunks;
        error_ = whole_png_error(bytes_of(art_), chunks);
        if (!error_.empty()) {
            return;
        }
        indexed_ = chunks.header.color_type == PNG_INDEXED;
        rgba_pixels pixels =
            indexed_ ? art_indices(bytes_of(art_), chunks) : decode_png_pixels(bytes_of(art_));
        if (!pixels.error.empty()) {
            error_ = pixels.error;
            return;
        }
        for (std::size_t i = 3; i < pixels.pixels.size(); i += 4) {
            opaque_ += pixels.pixels[i] != 0 ? 1U : 0U;
        }
        canvas_ = make_art_canvas(std::move(pixels), indexed_,
                                  indexed_ ? art_palette(bytes_of(art_), chunks) : std::vector<rgb_color>{});
    }

    [[nodiscard]] std::string error() const { return error_; }
    [[nodiscard]] bool indexed() const { return indexed_; }
    [[nodiscard]] double width() const { return canvas_.art.width; }
    [[nodiscard]] double height() const { return canvas_.art.height; }
    // Pixels that are not fully transparent.
    [[nodiscard]] double opaque() const { return static_cast<double>(opaque_); }

    // {pixels, x, y, width, height, outside}: the art painted in `to` (drawn
    // in `from` when not indexed) as RGBA, 4 bytes a pixel, rows top to
    // bottom, as the recolored PNG holds them, and the rectangle of the
    // pixels whose color differs from theirs in `shown` (null: every pixel);
    // `outside` the pixels left in the art's own colors. The pixels are a
    // view of the core's memory, good until its next call.
    [[nodiscard]] emscripten::val paint(const std::string& to, const emscripten::val& from,
                                        const emscripten::val& shown)
    {
        const slot_colors slot = slot_colors_of(to);
        paint_art(canvas_, slot, from_of(from));
        const art_extent changed = art_changes(canvas_, from_of(shown), slot);
        const std::vector<std::uint8_t>& drawn = canvas_.drawn.pixels;
        emscripten::val result = emscripten::val::object();
        result.set("pixels", emscripten::val(emscripten::typed_memory_view(drawn.size(), drawn.data())));
        result.set("x", changed.x);
        result.set("y", changed.y);
        result.set("width", changed.width);
        result.set("height", changed.height);
        result.set("outside", static_cast<double>(canvas_.outside));
        return result;
    }

    // Makes viewer `view` ("normal", "protan", ...) see the pixels that keep
    // their own colors; true when the art must be painted whole again.
    bool set_vision(const std::string& view) { return see_art_as(canvas_, vision_named(view)); }

    // {pixels, outside}: as paint gives them, the pixels of the part of the
    // art from x, y, `width` by `height` pixels, cut to the art.
    [[nodiscard]] emscripten::val part(const std::string& to, const emscripten::val& from, std::uint32_t x,
                                       std::uint32_t y, std::uint32_t width, std::uint32_t height)
    {
        const slot_colors slot = slot_colors_of(to);
        classify_art(canvas_, slot, from_of(from));
        x = std::min(x, canvas_.art.width);
        y = std::min(y, canvas_.art.height);
        part_ = art_part(
            canvas_, slot,
            {x, y, std::min(width, canvas_.art.width - x), std::min(height, canvas_.art.height - y)});
        emscripten::val result = emscripten::val::object();
        result.set("pixels", emscripten::val(emscripten::typed_memory_view(part_.size(), part_.data())));
        result.set("outside", static_cast<double>(canvas_.outside));
        return result;
    }

    // The slot color index the pixel at x, y shows: its palette index for
    // indexed art (transparent or not), the first color of `from` it has
    // for other art; -1 for a pixel outside the art, past index 15, or of
    // other art transparent or in none of the slot's colors.
    [[nodiscard]] int index_at(int x, int y, const emscripten::val& from) const
    {
        if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= canvas_.art.width ||
            static_cast<std::uint32_t>(y) >= canvas_.art.height) {
            return -1;
        }
        const std::size_t at =
            (static_cast<std::size_t>(y) * canvas_.art.width + static_cast<std::size_t>(x)) * 4;
        const std::uint8_t* const p = &canvas_.art.pixels[at];
        if (indexed_) {
            return p[0] < SLOT_COLORS ? p[0] : -1;
        }
        if (p[3] == 0) {
            return -1;
        }
        const std::optional<slot_colors> drawn_in = from_of(from);
        if (!drawn_in) {
            return -1;
        }
        const rgb_color color{p[0], p[1], p[2]};
        const auto* const found = std::find(drawn_in->begin(), drawn_in->end(), color);
        return found == drawn_in->end() ? -1 : static_cast<int>(found - drawn_in->begin());
    }

    // Which of the colors `to` the art uses, as palslots check counts them:
    // 16 bytes, 1 for a color used.
    [[nodiscard]] emscripten::val used(const std::string& to)
    {
        if (!use_) {
            use_ = colors_pixels_use(canvas_.art, indexed_);  // the pixels read as the art opened
        }
        const std::array<bool, SLOT_COLORS> in = colors_used(*use_, slot_colors_of(to));
        std::array<std::uint8_t, SLOT_COLORS> bytes{};
        std::copy(in.begin(), in.end(), bytes.begin());
        return uint8_array(bytes);
    }

    // What palslots recolor writes for the art in `to`: {ok, error, outside,
    // bytes}; with --vision `view` for a view's name ("protan", ...).
    [[nodiscard]] emscripten::val recolored(const std::string& to, const emscripten::val& from,
                                            const std::string& view) const
    {
        const std::optional<vision> seen = vision_named(view);
        return recoloring_result(seen ? recolor_art(bytes_of(art_), slot_colors_of(to), from_of(from), *seen)
                                      : recolor_art(bytes_of(art_), slot_colors_of(to), from_of(from)));
    }

    // What palslots sheet writes, `slots` the 16 slots' colors one after
    // another; with --vision `view` for a view's name.
    [[nodiscard]] emscripten::val sheet(const std::string& slots, const emscripten::val& from,
                                        const std::string& view) const
    {
        every_slot all{};
        const std::vector<rgb_color> given = colors_of(slots);
        for (std::size_t i = 0; i < given.size() && i < all.size() * SLOT_COLORS; ++i) {
            all[i / SLOT_COLORS][i % SLOT_COLORS] = given[i];
        }
        const std::optional<vision> seen = vision_named(view);
        return recoloring_result(seen ? art_sheet(bytes_of(art_), all, from_of(from), *seen)
                                      : art_sheet(bytes_of(art_), all, from_of(from)));
    }

  private:
    std::string art_;
    std::string error_;
    bool indexed_ = false;
    art_canvas canvas_;
    std::vector<std::uint8_t> part_;
    std::optional<art_use> use_;
    std::uint64_t opaque_ = 0;
};

}  // namespace

EMSCRIPTEN_BINDINGS(art_view)
{
    emscripten::constant("ART_MAX_BYTES", static_cast<double>(ART_MAX_BYTES));
    emscripten::constant("ART_SHEET_LARGEST_SIDE", static_cast<int>(ART_SHEET_LARGEST_SIDE));
    emscripten::class_<art_view>("ArtView")
        .constructor<const emscripten::val&>()
        .function("error", &art_view::error)
        .function("indexed", &art_view::indexed)
        .function("width", &art_view::width)
        .function("height", &art_view::height)
        .function("opaque", &art_view::opaque)
        .function("paint", &art_view::paint)
        .function("set_vision", &art_view::set_vision)
        .function("part", &art_view::part)
        .function("index_at", &art_view::index_at)
        .function("used", &art_view::used)
        .function("recolored", &art_view::recolored)
        .function("sheet", &art_view::sheet);
}
