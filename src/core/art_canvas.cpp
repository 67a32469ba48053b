// The art as the page draws it, repainted color by color (art_canvas.h).
#include "art_canvas.h"

#include "art_vision.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

constexpr std::uint8_t NO_CLASS = 0xFF;

// An extent of width 0 holds nothing, so the other one is returned as it is. Otherwise the result
// is the least rectangle holding both. For example, {2,3,4,1} joined with {5,0,2,6} gives x 2, y
// 0, width max(6,7) − 2 = 5 and height max(4,6) − 0 = 6.
art_extent joined(const art_extent& a, const art_extent& b)
{
    if (a.width == 0) {
        return b;
    }
    if (b.width == 0) {
        return a;
    }
    const std::uint32_t x = std::min(a.x, b.x);
    const std::uint32_t y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// Pixel i's class: its index, or the first color of `from` it has.
std::uint8_t class_of(const art_canvas& canvas, std::size_t i, const slot_colors& from)
{
    const std::uint8_t* const p = &canvas.art.pixels[i * 4];
    // art_indices gives indexed art with R = G = B = index, so the red byte is the class, and
    // indices 16 to 255 become classes too.
    if (canvas.indexed) {
        return p[0];
    }
    const rgb_color color{p[0], p[1], p[2]};
    // std::find takes the first match, so a color listed twice in `from` belongs to the lower
    // slot.
    const auto* const found = std::find(from.begin(), from.end(), color);
    return found == from.end() ? NO_CLASS : static_cast<std::uint8_t>(found - from.begin());
}

// Finds every pixel's class anew, `from` as art_canvas.h takes it; the
// drawn pixels start as the art's own, classes 16 and above in their colors,
// those of no class as the canvas's viewer sees them.
void classify(art_canvas& canvas, const slot_colors& from)
{
    const std::size_t count = std::size_t{canvas.art.width} * canvas.art.height;
    std::vector<std::uint8_t>& classes = canvas.classes;
    // Every pixel starts with no class until class_of finds one.
    classes.assign(count, NO_CLASS);
    std::array<std::uint32_t, SLOT_COLORS> sizes{};
    std::array<std::uint32_t, SLOT_COLORS> left{};
    std::array<std::uint32_t, SLOT_COLORS> right{};  // one past the rightmost pixel, 0 for none
    std::array<std::uint32_t, SLOT_COLORS> top{};
    std::array<std::uint32_t, SLOT_COLORS> bottom{};
    // Left and top start past the art so the first pixel of a class lowers them; right and bottom
    // start at 0 and only rise.
    left.fill(canvas.art.width);
    top.fill(canvas.art.height);
    canvas.outside = 0;
    // The copy keeps the art's alpha. Class pixels keep the art's RGB until paint_art writes their
    // slot colors.
    canvas.drawn = canvas.art;
    std::vector<std::uint8_t>& p = canvas.drawn.pixels;
    std::optional<seen_colors> seen;
    if (canvas.view) {
        seen = make_seen_colors(*canvas.view);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t k = class_of(canvas, i, from);
        classes[i] = k;
        if (k < SLOT_COLORS) {
            ++sizes[k];
            const auto x = static_cast<std::uint32_t>(i % canvas.art.width);
            const auto y = static_cast<std::uint32_t>(i / canvas.art.width);
            left[k] = std::min(left[k], x);
            right[k] = std::max(right[k], x + 1);
            top[k] = std::min(top[k], y);
            // Rows are scanned top to bottom, so the last pixel of a class found sets its bottom;
            // no max is needed.
            bottom[k] = y + 1;
            continue;
        }
        // Fully transparent pixels are not counted as outside the slot.
        canvas.outside += p[i * 4 + 3] != 0 ? 1U : 0U;
        rgb_color color{p[i * 4], p[i * 4 + 1], p[i * 4 + 2]};
        // An indexed pixel of class 16 or above is drawn in its palette entry, or black when its
        // index is past the palette's end.
        if (canvas.indexed) {
            color = k < canvas.palette.size() ? canvas.palette[k] : rgb_color{};
        }
        if (seen) {
            color = seen_in(*seen, color);
        }
        p[i * 4] = color.red;
        p[i * 4 + 1] = color.green;
        p[i * 4 + 2] = color.blue;
    }
    // starts is a running sum of the class sizes. Sizes 3, 0, 2 give starts 0, 3, 3, 5. starts[0]
    // is never written, so it stays 0.
    for (std::size_t k = 0; k < SLOT_COLORS; ++k) {
        canvas.starts[k + 1] = canvas.starts[k] + sizes[k];
        canvas.extents[k] = sizes[k] == 0
                                ? art_extent{}
                                : art_extent{left[k], top[k], right[k] - left[k], bottom[k] - top[k]};
    }
    canvas.order.assign(canvas.starts[SLOT_COLORS], 0);
    std::array<std::uint32_t, SLOT_COLORS> next{};
    // next holds each class's write position in order. This is a counting sort, so each class
    // lists its pixels in increasing index.
    std::copy(canvas.starts.begin(), canvas.starts.end() - 1, next.begin());
    for (std::size_t i = 0; i < count; ++i) {
        if (classes[i] < SLOT_COLORS) {
            canvas.order[next[classes[i]]++] = static_cast<std::uint32_t>(i);
        }
    }
    canvas.from = from;
    // The classes are new and drawn holds the art's own colors, so held is cleared and the next
    // paint_art repaints every class.
    canvas.held.reset();
}

}  // namespace

art_canvas make_art_canvas(rgba_pixels art, bool indexed, std::vector<rgb_color> palette)
{
    art_canvas canvas;
    canvas.art = std::move(art);
    canvas.indexed = indexed;
    canvas.palette = std::move(palette);
    return canvas;
}

bool see_art_as(art_canvas& canvas, const std::optional<vision>& view)
{
    if (canvas.view == view) {
        return false;
    }
    canvas.view = view;
    // Emptying drawn makes classify_art classify again, because the seen colors of classless
    // pixels are written only there.
    canvas.drawn.pixels.clear();  // classified and painted anew
    canvas.held.reset();
    return true;
}

void classify_art(art_canvas& canvas, const slot_colors& to, const std::optional<slot_colors>& from)
{
    // Indexed art's classes do not depend on any slot, so one fixed value keeps canvas.from
    // unchanged across calls. Other art is classified in `from`, or in `to` when no `from` is
    // given.
    const slot_colors classes_in = canvas.indexed ? slot_colors{} : from.value_or(to);
    // On a new canvas `from` is empty, so it never equals classes_in and the first call always
    // classifies.
    if (canvas.drawn.pixels.empty() || canvas.from != classes_in) {
        classify(canvas, classes_in);
    }
}

std::vector<std::uint8_t> art_part(const art_canvas& canvas, const slot_colors& to, const art_extent& part)
{
    // `part` must lie within the art, because each pixel is read from drawn by its row and column.
    std::vector<std::uint8_t> pixels(std::size_t{part.width} * part.height * 4);
    std::uint8_t* out = pixels.data();
    for (std::uint32_t y = part.y; y < part.y + part.height; ++y) {
        for (std::uint32_t x = part.x; x < part.x + part.width; ++x, out += 4) {
            const std::size_t i = std::size_t{y} * canvas.art.width + x;
            const std::uint8_t* const own = &canvas.drawn.pixels[i * 4];
            const std::uint8_t k = canvas.classes[i];
            // Classless pixels take the color classify already gave them (their own, their palette
            // entry, or as seen); alpha always comes from drawn.
            const rgb_color color = k < SLOT_COLORS ? to[k] : rgb_color{own[0], own[1], own[2]};
            out[0] = color.red;
            out[1] = color.green;
            out[2] = color.blue;
            out[3] = own[3];
        }
    }
    return pixels;
}

void paint_art(art_canvas& canvas, const slot_colors& to, const std::optional<slot_colors>& from)
{
    // Classifying may clear held, which makes the loop below repaint every class.
    classify_art(canvas, to, from);
    std::vector<std::uint8_t>& p = canvas.drawn.pixels;
    for (std::size_t k = 0; k < SLOT_COLORS; ++k) {
        // A class whose color is the one already painted is skipped; only these pixels are left
        // untouched.
        if (canvas.held && (*canvas.held)[k] == to[k]) {
            continue;
        }
        const rgb_color color = to[k];
        for (std::uint32_t at = canvas.starts[k]; at < canvas.starts[k + 1]; ++at) {
            std::uint8_t* const pixel = &p[std::size_t{canvas.order[at]} * 4];
            pixel[0] = color.red;
            pixel[1] = color.green;
            pixel[2] = color.blue;
        }
    }
    canvas.held = to;
}

art_extent art_changes(const art_canvas& canvas, const std::optional<slot_colors>& shown,
                       const slot_colors& to)
{
    if (!shown) {
        // With nothing shown yet, the whole art counts as changed.
        return {0, 0, canvas.art.width, canvas.art.height};
    }
    art_extent changed;
    for (std::size_t k = 0; k < SLOT_COLORS; ++k) {
        if ((*shown)[k] != to[k]) {
            // Only classes whose color differs add their extent. Classless pixels never change,
            // and when no class differs the result has width 0.
            changed = joined(changed, canvas.extents[k]);
        }
    }
    return changed;
}
