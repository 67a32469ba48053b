// A palette made from a picture in Oklab (see picture_palette.h).
#include "picture_palette.h"

#include "oklab.h"
#include "png_chunks.h"
#include "png_image_data.h"
#include "radix_sort.h"
#include "srgb_gamut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

// No fused multiply-adds: the bytes must not depend on the compiler or the
// machine. clang (Emscripten too) takes this pragma; g++ has none, and the
// build turns contraction off for it (CMakeLists.txt).
#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace {

// Above this many distinct colors the seed and k-means work over bins.
constexpr std::size_t BINNING_FROM = 8192;
// Up to this many distinct colors (40 MB of them) each is worked out once.
constexpr std::size_t SAMPLES_KEPT_UP_TO = std::size_t{1} << 20U;
constexpr unsigned BIN_BITS = 5;   // the high bits a channel that name a bin
constexpr int MEAN_ROUNDS = 100;   // k-means rounds at most, to the weighted means
constexpr int MEDIAN_ROUNDS = 10;  // rounds towards the weighted medians
// A color nearer its center than this weighs in a Weiszfeld step as though
// it were this far: the step divides by the distance.
constexpr double NEAREST_DISTANCE = 1e-6;

// One color of the picture (or one bin of them): where it lies in Oklab,
// how many opaque pixels it stands for, and its sRGB color as a 24-bit key
// (0xRRGGBB), which breaks every tie.
struct sample {
    oklab_color lab;
    double weight;
    std::uint32_t key;
};

std::uint32_t key_of(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return (std::uint32_t{red} << 16U) | (std::uint32_t{green} << 8U) | blue;
}

rgb_color color_of(std::uint32_t key)
{
    return {static_cast<std::uint8_t>(key >> 16U), static_cast<std::uint8_t>(key >> 8U),
            static_cast<std::uint8_t>(key)};
}

// The distinct colors of a picture's opaque pixels, in key order, each
// weighed by its count: as samples while there are at most
// SAMPLES_KEPT_UP_TO of them; past that as the sorted keys of the pixels,
// 4 bytes a pixel, each color's sample made anew at each pass over them (a
// sample takes 40 bytes: 640 MB for a picture of 16 million colors).
struct picture_colors {
    std::vector<sample> kept;
    std::vector<std::uint32_t> keys;  // sorted, when the samples are not kept
    std::size_t distinct = 0;
    std::uint64_t opaque = 0;
};

// Calls `use` with each distinct color of the sorted `keys` as a sample.
template <typename Use>
void for_each_run(std::span<const std::uint32_t> keys, Use use)
{
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t end = i + 1;
        while (end < keys.size() && keys[end] == keys[i]) {
            ++end;
        }
        use(sample{oklab_from_rgb(color_of(keys[i])), static_cast<double>(end - i), keys[i]});
        i = end;
    }
}

// Calls `use` with each of `colors`, in key order.
template <typename Use>
void for_each_color(const picture_colors& colors, Use use)
{
    if (colors.keys.empty()) {
        std::for_each(colors.kept.begin(), colors.kept.end(), use);
    } else {
        for_each_run(colors.keys, use);
    }
}

picture_colors opaque_colors(const rgba_pixels& image)
{
    picture_colors colors;
    std::vector<std::uint32_t>& keys = colors.keys;
    keys.reserve(image.pixels.size() / 4);
    const std::vector<std::uint8_t>& p = image.pixels;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
        if (p[i + 3] >= PICTURE_OPAQUE_ALPHA) {
            keys.push_back(key_of(p[i], p[i + 1], p[i + 2]));
        }
    }
    colors.opaque = keys.size();
    radix_sort<12>(keys, 0);  // the 24 bits of the keys
    colors.distinct = keys.empty() ? 0U : 1U;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        colors.distinct += keys[i] != keys[i - 1] ? 1U : 0U;
    }
    if (colors.distinct <= SAMPLES_KEPT_UP_TO) {
        colors.kept.reserve(colors.distinct);
        for_each_run(keys, [&colors](const sample& s) { colors.kept.push_back(s); });
        std::vector<std::uint32_t>().swap(keys);  // their memory freed
    }
    return colors;
}

// The colors binned by their BIN_BITS high bits a channel: each bin at its
// members' weighted mean, weighing their sum, keyed by its first member.
std::vector<sample> binned(const picture_colors& colors)
{
    constexpr unsigned DROP = 8 - BIN_BITS;
    struct sum {
        double lightness = 0.0;
        double a = 0.0;
        double b = 0.0;
        double weight = 0.0;
        std::uint32_t key = 0;
    };
    std::vector<sum> bins(std::size_t{1} << (3 * BIN_BITS));
    for_each_color(colors, [&bins](const sample& s) {
        const std::uint32_t bin = ((s.key >> (16U + DROP)) << (2 * BIN_BITS)) |
                                  (((s.key >> (8U + DROP)) & ((1U << BIN_BITS) - 1)) << BIN_BITS) |
                                  ((s.key >> DROP) & ((1U << BIN_BITS) - 1));
        sum& into = bins[bin];
        if (into.weight == 0.0) {
            into.key = s.key;
        }
        into.lightness += s.lab.lightness * s.weight;
        into.a += s.lab.a * s.weight;
        into.b += s.lab.b * s.weight;
        into.weight += s.weight;
    });
    std::vector<sample> out;
    for (const sum& bin : bins) {
        if (bin.weight > 0.0) {
            out.push_back(
                {{bin.lightness / bin.weight, bin.a / bin.weight, bin.b / bin.weight}, bin.weight, bin.key});
        }
    }
    return out;
}

double squared_distance(const oklab_color& x, const oklab_color& y)
{
    const double dl = x.lightness - y.lightness;
    const double da = x.a - y.a;
    const double db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

double channel(const oklab_color& color, int axis)
{
    return axis == 0 ? color.lightness : axis == 1 ? color.a : color.b;
}

// Sums over a run of samples, from which its weighted mean and squared
// error follow.
struct moments {
    double weight = 0.0;
    std::array<double, 3> first{};   // weighted sums of L, a, b
    std::array<double, 3> second{};  // of their squares

    void add(const sample& s)
    {
        weight += s.weight;
        for (int axis = 0; axis < 3; ++axis) {
            const double v = channel(s.lab, axis);
            first[static_cast<std::size_t>(axis)] += v * s.weight;
            second[static_cast<std::size_t>(axis)] += v * v * s.weight;
        }
    }

    double variance_sum(int axis) const
    {
        const auto i = static_cast<std::size_t>(axis);
        return second[i] - first[i] * first[i] / weight;
    }

    double error() const { return variance_sum(0) + variance_sum(1) + variance_sum(2); }

    oklab_color mean() const { return {first[0] / weight, first[1] / weight, first[2] / weight}; }
};

moments moments_of(std::span<const sample> run)
{
    moments m;
    for (const sample& s : run) {
        m.add(s);
    }
    return m;
}

// A box of the seed: samples[begin, end), and its squared error.
struct box {
    std::size_t begin;
    std::size_t end;
    double error;
};

// Splits `b` of `samples` (at least two samples) along its axis of largest
// variance, at the place that leaves its two halves the least error; gives
// the first index of the second half.
std::size_t split_box(std::vector<sample>& samples, const box& b)
{
    const auto first = samples.begin() + static_cast<std::ptrdiff_t>(b.begin);
    const auto last = samples.begin() + static_cast<std::ptrdiff_t>(b.end);
    const moments whole = moments_of(std::span(samples).subspan(b.begin, b.end - b.begin));
    int axis = 0;
    for (int other = 1; other < 3; ++other) {
        if (whole.variance_sum(other) > whole.variance_sum(axis)) {
            axis = other;
        }
    }
    std::sort(first, last, [axis](const sample& x, const sample& y) {
        const double vx = channel(x.lab, axis);
        const double vy = channel(y.lab, axis);
        return vx != vy ? vx < vy : x.key < y.key;
    });
    std::size_t best = b.begin + 1;
    double best_error = -1.0;
    moments left;
    for (std::size_t i = b.begin; i + 1 < b.end; ++i) {
        left.add(samples[i]);
        moments right = whole;
        right.weight -= left.weight;
        for (std::size_t k = 0; k < 3; ++k) {
            right.first[k] -= left.first[k];
            right.second[k] -= left.second[k];
        }
        // Only the part of the error that moves with the place: each half's
        // squared distance of its mean from the origin, weighted.
        double kept = 0.0;
        for (std::size_t k = 0; k < 3; ++k) {
            kept +=
                left.first[k] * left.first[k] / left.weight + right.first[k] * right.first[k] / right.weight;
        }
        if (kept > best_error) {
            best_error = kept;
            best = i + 1;
        }
    }
    return best;
}

// The seed: `count` centers (fewer only when there are fewer samples).
std::vector<oklab_color> seeded_centers(std::vector<sample> samples, std::size_t count)
{
    std::vector<box> boxes = {{0, samples.size(), moments_of(samples).error()}};
    while (boxes.size() < count) {
        std::size_t widest = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin > 1 &&
                (widest == boxes.size() || boxes[i].error > boxes[widest].error)) {
                widest = i;
            }
        }
        if (widest == boxes.size()) {
            break;
        }
        const box b = boxes[widest];
        const std::size_t middle = split_box(samples, b);
        const auto at = [&samples](std::size_t from, std::size_t to) {
            return moments_of(std::span(samples).subspan(from, to - from)).error();
        };
        boxes[widest] = {b.begin, middle, at(b.begin, middle)};
        boxes.push_back({middle, b.end, at(middle, b.end)});
    }
    std::vector<oklab_color> centers;
    centers.reserve(boxes.size());
    for (const box& b : boxes) {
        centers.push_back(moments_of(std::span(samples).subspan(b.begin, b.end - b.begin)).mean());
    }
    return centers;
}

// Centers in order of lightness, for finding the nearest to a color by
// looking outwards from its own lightness: a center whose difference in
// lightness alone is farther than the best so far is left, and so are all
// beyond it.
struct center_order {
    std::vector<double> lightness;     // ascending
    std::vector<std::uint32_t> index;  // the center of each
};

center_order ordered(std::span<const oklab_color> centers)
{
    center_order order;
    order.index.resize(centers.size());
    std::iota(order.index.begin(), order.index.end(), 0U);
    std::sort(order.index.begin(), order.index.end(), [&centers](std::uint32_t x, std::uint32_t y) {
        return centers[x].lightness != centers[y].lightness ? centers[x].lightness < centers[y].lightness
                                                            : x < y;
    });
    for (const std::uint32_t i : order.index) {
        order.lightness.push_back(centers[i].lightness);
    }
    return order;
}

// The index of the center nearest `color`, the first of equals: the same
// as trying every center in turn, each distance the sum squared_distance
// makes, in its order.
std::size_t nearest(const oklab_color& color, std::span<const oklab_color> centers, const center_order& order)
{
    const std::size_t n = centers.size();
    std::size_t best = n;
    double best_distance = 0.0;
    // False once the center at place k is farther in lightness alone.
    const auto tried = [&](std::size_t k) {
        const std::size_t i = order.index[k];
        const double dl = color.lightness - centers[i].lightness;
        double d = dl * dl;
        if (best < n && d > best_distance) {
            return false;
        }
        const double da = color.a - centers[i].a;
        const double db = color.b - centers[i].b;
        d = d + da * da;
        d = d + db * db;
        if (best == n || d < best_distance || (d == best_distance && i < best)) {
            best_distance = d;
            best = i;
        }
        return true;
    };
    const std::size_t at = static_cast<std::size_t>(
        std::lower_bound(order.lightness.begin(), order.lightness.end(), color.lightness) -
        order.lightness.begin());
    for (std::size_t k = at; k < n && tried(k); ++k) {
    }
    for (std::size_t k = at; k > 0 && tried(k - 1); --k) {
    }
    return best;
}

// Rounds of k-means over `samples`: each to its nearest center, each center
// then to the weighted mean of its samples, until no sample changes its
// center or `rounds` are done; with `medians`, `rounds` rounds each moving
// the center one Weiszfeld step towards their weighted median. A center
// without samples stays.
void k_means(std::span<const sample> samples, std::vector<oklab_color>& centers, bool medians, int rounds)
{
    struct weighted_sum {
        double lightness = 0.0;
        double a = 0.0;
        double b = 0.0;
        double weight = 0.0;
    };
    std::vector<std::size_t> owner(samples.size(), centers.size());
    std::vector<weighted_sum> sums(centers.size());
    for (int round = 0; round < rounds; ++round) {
        bool moved = false;
        const center_order order = ordered(centers);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::size_t n = nearest(samples[i].lab, centers, order);
            moved = moved || n != owner[i];
            owner[i] = n;
        }
        if (!moved && !medians) {
            break;
        }
        std::fill(sums.begin(), sums.end(), weighted_sum{});
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const sample& s = samples[i];
            double w = s.weight;
            if (medians) {
                w /= std::max(std::sqrt(squared_distance(s.lab, centers[owner[i]])), NEAREST_DISTANCE);
            }
            weighted_sum& into = sums[owner[i]];
            into.lightness += s.lab.lightness * w;
            into.a += s.lab.a * w;
            into.b += s.lab.b * w;
            into.weight += w;
        }
        for (std::size_t c = 0; c < centers.size(); ++c) {
            const weighted_sum& sum = sums[c];
            if (sum.weight > 0.0) {
                centers[c] = {sum.lightness / sum.weight, sum.a / sum.weight, sum.b / sum.weight};
            }
        }
    }
}

// The 8-bit sRGB color nearest `center` in Oklab: from its rounding into
// the gamut, the 26 neighbours of the best so far tried while one is nearer.
rgb_color nearest_srgb8(const oklab_color& center)
{
    rgb_color best = rgb_from_oklab(center);
    double best_distance = squared_distance(oklab_from_rgb(best), center);
    for (bool better = true; better;) {
        better = false;
        const rgb_color from = best;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dg = -1; dg <= 1; ++dg) {
                for (int db = -1; db <= 1; ++db) {
                    const int r = from.red + dr;
                    const int g = from.green + dg;
                    const int b = from.blue + db;
                    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
                        continue;
                    }
                    const rgb_color tried{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                          static_cast<std::uint8_t>(b)};
                    const double d = squared_distance(oklab_from_rgb(tried), center);
                    if (d < best_distance) {
                        best_distance = d;
                        best = tried;
                        better = true;
                    }
                }
            }
        }
    }
    return best;
}

// Which of a and b comes first by hue: the angle from +a towards +b, 0 up
// to 360, found by half-planes and a cross product (no atan2, whose last
// bits differ between C libraries). A gray's hue is 0.
bool hue_before(const oklab_color& x, const oklab_color& y)
{
    const auto lower_half = [](const oklab_color& c) { return c.b < 0.0 || (c.b == 0.0 && c.a < 0.0); };
    if (lower_half(x) != lower_half(y)) {
        return !lower_half(x);
    }
    return x.a * y.b - x.b * y.a > 0.0;
}

// Dark to light, then by hue, then by red, green and blue.
void sort_dark_to_light(std::vector<rgb_color>& colors)
{
    std::sort(colors.begin(), colors.end(), [](const rgb_color& x, const rgb_color& y) {
        const oklab_color lx = oklab_from_rgb(x);
        const oklab_color ly = oklab_from_rgb(y);
        if (lx.lightness != ly.lightness) {
            return lx.lightness < ly.lightness;
        }
        if (hue_before(lx, ly) || hue_before(ly, lx)) {
            return hue_before(lx, ly);
        }
        return key_of(x.red, x.green, x.blue) < key_of(y.red, y.green, y.blue);
    });
}

// The mean distance, times 100, of `colors` (exact, each weighed by its
// count) to their nearest of `palette`.
double mean_error_of(const picture_colors& colors, std::span<const rgb_color> palette)
{
    if (colors.opaque == 0 || palette.empty()) {
        return 0.0;
    }
    std::vector<oklab_color> labs;
    for (const rgb_color& c : palette) {
        labs.push_back(oklab_from_rgb(c));
    }
    const center_order order = ordered(labs);
    double total = 0.0;
    for_each_color(colors, [&](const sample& s) {
        total += std::sqrt(squared_distance(s.lab, labs[nearest(s.lab, labs, order)])) * s.weight;
    });
    return total / static_cast<double>(colors.opaque) * 100.0;
}

std::vector<rgb_color> reduced(const picture_colors& colors, std::size_t count)
{
    // Colors too few to be binned are always kept as samples.
    std::vector<sample> samples = colors.distinct > BINNING_FROM ? binned(colors) : colors.kept;
    std::vector<oklab_color> centers = seeded_centers(samples, count);
    k_means(samples, centers, false, MEAN_ROUNDS);
    k_means(samples, centers, true, MEDIAN_ROUNDS);
    std::vector<rgb_color> palette;
    palette.reserve(centers.size());
    for (const oklab_color& center : centers) {
        palette.push_back(nearest_srgb8(center));
    }
    return palette;
}

}  // namespace

picture_palette palette_of_pixels(const rgba_pixels& image, std::size_t count)
{
    picture_palette result;
    if (count < 1 || count > PICTURE_PALETTE_MAX_COLORS) {
        result.error = "a palette from a picture has 1 to 16 colors";
        return result;
    }
    const picture_colors colors = opaque_colors(image);
    result.opaque = colors.opaque;
    result.distinct = colors.distinct;
    if (colors.opaque == 0) {
        result.error = "the image has no opaque pixel (of alpha 128 or more) to take colors from";
        return result;
    }
    if (result.distinct <= count) {
        for_each_color(colors, [&result](const sample& s) { result.colors.push_back(color_of(s.key)); });
    } else {
        result.colors = reduced(colors, count);
    }
    sort_dark_to_light(result.colors);
    const rgb_color lightest = result.colors.back();  // a copy: the resize may move the colors
    result.colors.resize(count, lightest);
    result.mean_error = mean_error_of(colors, result.colors);
    return result;
}

picture_palette palette_from_picture(std::span<const std::uint8_t> png, std::size_t count)
{
    picture_palette result;
    png_chunks chunks;
    result.error = whole_png_error(png, chunks);
    if (!result.error.empty()) {
        return result;
    }
    const rgba_pixels image = decode_png_pixels(png);
    if (!image.error.empty()) {
        result.error = image.error;
        return result;
    }
    return palette_of_pixels(image, count);
}

double mean_palette_error(const rgba_pixels& image, std::span<const rgb_color> colors)
{
    return mean_error_of(opaque_colors(image), colors);
}
