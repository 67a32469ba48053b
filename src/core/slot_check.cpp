// The check of a slot's colors (slot_check.h).
#include "slot_check.h"

#include "art_recolor.h"
#include "png_image_data.h"
#include "radix_sort.h"
#include "slot_listing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace {

constexpr std::array<vision, 3> DEFICIENCIES = {vision::protan, vision::deutan, vision::tritan};

double distance(const oklab_color& p, const oklab_color& q)
{
    const double dl = p.lightness - q.lightness;
    const double da = p.a - q.a;
    const double db = p.b - q.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

using slot_oklab = std::array<oklab_color, SLOT_COLORS>;

slot_oklab seen_oklab(const slot_colors& colors, std::optional<vision> view)
{
    slot_oklab out{};
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        const linear_rgb linear = linear_from_rgb(colors[i]);
        out[i] = view ? oklab_from_linear(seen_linear(linear, *view)) : oklab_from_rgb(colors[i]);
    }
    return out;
}

void pairs(int slot, const slot_oklab& normal, const check_settings& settings,
           std::vector<slot_finding>& findings)
{
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        for (std::size_t j = i + 1; j < SLOT_COLORS; ++j) {
            const double d = distance(normal[i], normal[j]);
            if (d < settings.threshold) {
                findings.push_back({slot, finding_kind::near_duplicate, {i, j}, std::nullopt, d});
            }
        }
    }
}

void vision_pairs(int slot, const slot_colors& colors, const slot_oklab& normal,
                  const check_settings& settings, std::vector<slot_finding>& findings)
{
    for (const vision view : DEFICIENCIES) {
        const slot_oklab seen = seen_oklab(colors, view);
        for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
            for (std::size_t j = i + 1; j < SLOT_COLORS; ++j) {
                const double d = distance(seen[i], seen[j]);
                if (distance(normal[i], normal[j]) >= settings.threshold && d < settings.threshold) {
                    findings.push_back({slot, finding_kind::vision, {i, j}, view, d});
                }
            }
        }
    }
}

void ramp_steps(int slot, const slot_oklab& normal, const color_range& ramp,
                std::vector<slot_finding>& findings)
{
    const double direction = normal[ramp.last].lightness >= normal[ramp.first].lightness ? 1.0 : -1.0;
    for (std::size_t i = ramp.first; i < ramp.last; ++i) {
        const double step = (normal[i + 1].lightness - normal[i].lightness) * direction;
        if (!(step > 0.0)) {
            // 0.0 - step, not -step: a level step is 0, never -0 ("-0.0000").
            findings.push_back({slot, finding_kind::ramp, {i, i + 1}, std::nullopt, 0.0 - step});
        }
    }
}

void unused_colors(int slot, const slot_oklab& normal, const std::array<bool, SLOT_COLORS>& used,
                   std::vector<slot_finding>& findings)
{
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        if (used[i]) {
            continue;
        }
        std::optional<double> nearest;
        for (std::size_t j = 0; j < SLOT_COLORS; ++j) {
            if (used[j]) {
                const double d = distance(normal[i], normal[j]);
                nearest = nearest ? std::min(*nearest, d) : d;
            }
        }
        findings.push_back({slot, finding_kind::unused, {i}, std::nullopt, nearest});
    }
}

// Four decimals, rounded exactly as the value's binary form gives them
// (printf's "%.4f": the floating-point to_chars is not in every C++ library
// this builds with).
std::string figure(double value)
{
    std::array<char, 32> text{};
    const int written = std::snprintf(text.data(), text.size(), "%.4f", value);
    return {text.data(), written > 0 ? static_cast<std::size_t>(written) : 0};
}

}  // namespace

art_use colors_art_uses(std::span<const std::uint8_t> art)
{
    png_chunks chunks;
    std::string error = whole_png_error(art, chunks);
    if (!error.empty()) {
        art_use use;
        use.error = std::move(error);
        return use;
    }
    const bool indexed = chunks.header.color_type == PNG_INDEXED;
    const rgba_pixels image = indexed ? art_indices(art, chunks) : decode_png_pixels(art);
    if (!image.error.empty()) {
        art_use use;
        use.error = image.error;
        return use;
    }
    return colors_pixels_use(image, indexed);
}

art_use colors_pixels_use(const rgba_pixels& image, bool indexed)
{
    art_use use;
    use.indexed = indexed;
    const std::vector<std::uint8_t>& p = image.pixels;
    for (std::size_t at = 0; at + 3 < p.size(); at += 4) {
        if (indexed) {
            use.indices[p[at]] = true;
        } else if (p[at + 3] != 0) {
            use.colors.push_back((std::uint32_t{p[at]} << 16U) | (std::uint32_t{p[at + 1]} << 8U) |
                                 p[at + 2]);
        }
    }
    radix_sort<12>(use.colors, 0);  // the 24 bits of the keys
    use.colors.erase(std::unique(use.colors.begin(), use.colors.end()), use.colors.end());
    return use;
}

std::array<bool, SLOT_COLORS> colors_used(const art_use& use, const slot_colors& colors)
{
    std::array<bool, SLOT_COLORS> used{};
    for (std::size_t i = 0; i < SLOT_COLORS; ++i) {
        const std::uint32_t key =
            (std::uint32_t{colors[i].red} << 16U) | (std::uint32_t{colors[i].green} << 8U) | colors[i].blue;
        used[i] =
            use.indexed ? use.indices[i] : std::binary_search(use.colors.begin(), use.colors.end(), key);
    }
    return used;
}

std::vector<slot_finding> check_slot(int slot, const slot_colors& colors, const check_settings& settings,
                                     const std::optional<std::array<bool, SLOT_COLORS>>& used)
{
    std::vector<slot_finding> findings;
    const slot_oklab normal = seen_oklab(colors, std::nullopt);
    pairs(slot, normal, settings, findings);
    vision_pairs(slot, colors, normal, settings, findings);
    if (settings.ramp) {
        ramp_steps(slot, normal, *settings.ramp, findings);
    }
    if (used) {
        unused_colors(slot, normal, *used, findings);
    }
    return findings;
}

std::string_view finding_kind_name(finding_kind kind)
{
    switch (kind) {
    case finding_kind::near_duplicate:
        return "near-duplicate";
    case finding_kind::vision:
        return "vision";
    case finding_kind::ramp:
        return "ramp";
    default:
        return "unused";
    }
}

std::string finding_line(const slot_finding& finding, const check_settings& settings)
{
    std::string line = "slot " + std::to_string(finding.slot) + ": ";
    if (finding.colors.size() == 1) {
        line += "color " + std::to_string(finding.colors[0]) + ": ";
    } else {
        line += "colors " + std::to_string(finding.colors[0]) + " and " + std::to_string(finding.colors[1]) +
                ": ";
    }
    switch (finding.kind) {
    case finding_kind::near_duplicate:
        return line + "near-duplicate, distance " + figure(*finding.distance) + "\n";
    case finding_kind::vision:
        return line + "vision (" + std::string(vision_name(*finding.deficiency)) + "), distance " +
               figure(*finding.distance) + "\n";
    case finding_kind::ramp: {
        const color_range& ramp = *settings.ramp;
        return line + "ramp " + std::to_string(ramp.first) + "-" + std::to_string(ramp.last) +
               ", lightness " + figure(*finding.distance) + " against the way its ends go\n";
    }
    default:
        return line + "unused by the art" +
               (finding.distance ? ", distance " + figure(*finding.distance) + " to the nearest used"
                                 : std::string(", which uses none of the slot's colors")) +
               "\n";
    }
}

std::string findings_json(std::string_view file_name, const std::vector<slot_finding>& findings)
{
    std::string out = "{\"file\": " + json_string(file_name) + ", \"findings\": [";
    const char* separator = "\n  ";
    for (const slot_finding& f : findings) {
        out += separator;
        separator = ",\n  ";
        out += "{\"slot\": " + std::to_string(f.slot) + ", \"kind\": \"" +
               std::string(finding_kind_name(f.kind)) + "\", \"colors\": [";
        for (std::size_t k = 0; k < f.colors.size(); ++k) {
            out += (k == 0 ? "" : ", ") + std::to_string(f.colors[k]);
        }
        out += "]";
        if (f.deficiency) {
            out += ", \"vision\": \"" + std::string(vision_name(*f.deficiency)) + "\"";
        }
        out += ", \"distance\": " + (f.distance ? figure(*f.distance) : std::string("null")) + "}";
    }
    return out + (findings.empty() ? "]}\n" : "\n]}\n");
}
