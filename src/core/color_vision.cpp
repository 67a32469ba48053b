// The dichromats' views and the value view (see color_vision.h): the LMS
// matrices and the planes worked out from the published constants.
#include "color_vision.h"

#include <algorithm>
#include <array>

// No fused multiply-adds (see oklab.cpp): the bytes must not depend on the
// compiler or the machine.
#ifdef __clang__
#pragma clang fp contract(off)
#endif

namespace {

using vector3 = std::array<double, 3>;
using matrix3 = std::array<vector3, 3>;

// Linear sRGB to CIE XYZ (D65), IEC 61966-2-1.
constexpr matrix3 XYZ_FROM_LINEAR = {{
    {0.4124, 0.3576, 0.1805},
    {0.2126, 0.7152, 0.0722},
    {0.0193, 0.1192, 0.9505},
}};

// CIE XYZ to LMS, Smith and Pokorny (1975).
constexpr matrix3 LMS_FROM_XYZ = {{
    {0.15514, 0.54312, -0.03286},
    {-0.15514, 0.45684, 0.03286},
    {0.0, 0.0, 0.00801},
}};

// The CIE 1931 2° color-matching functions at the anchors' wavelengths.
constexpr vector3 XYZ_485 = {0.05795, 0.1693, 0.6162};
constexpr vector3 XYZ_575 = {0.8425, 0.9154, 0.0018};
constexpr vector3 XYZ_660 = {0.1649, 0.061, 0.0};

vector3 product(const matrix3& m, const vector3& v)
{
    vector3 out{};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    }
    return out;
}

matrix3 product(const matrix3& a, const matrix3& b)
{
    matrix3 out{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        }
    }
    return out;
}

vector3 cross(const vector3& u, const vector3& v)
{
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// The inverse by cofactors: row i of the inverse is the cross product of
// columns i + 1 and i + 2, over the determinant.
matrix3 inverse(const matrix3& m)
{
    const vector3 c0 = {m[0][0], m[1][0], m[2][0]};
    const vector3 c1 = {m[0][1], m[1][1], m[2][1]};
    const vector3 c2 = {m[0][2], m[1][2], m[2][2]};
    const vector3 r0 = cross(c1, c2);
    const vector3 r1 = cross(c2, c0);
    const vector3 r2 = cross(c0, c1);
    const double determinant = c0[0] * r0[0] + c0[1] * r0[1] + c0[2] * r0[2];
    matrix3 out{};
    for (std::size_t j = 0; j < 3; ++j) {
        out[0][j] = r0[j] / determinant;
        out[1][j] = r1[j] / determinant;
        out[2][j] = r2[j] / determinant;
    }
    return out;
}

struct model {
    matrix3 lms_from_linear;
    matrix3 linear_from_lms;
    vector3 white;      // the LMS of R = G = B = 1
    vector3 plane_575;  // normal of the plane through white and 575 nm
    vector3 half_485;   // normal of the tritan half-plane through 485 nm
    vector3 half_660;   // and through 660 nm
    double side_660;    // L * Mw - M * Lw of the 660 nm anchor
};

const model& the_model()
{
    static const model made = [] {
        model m{};
        m.lms_from_linear = product(LMS_FROM_XYZ, XYZ_FROM_LINEAR);
        m.linear_from_lms = inverse(m.lms_from_linear);
        m.white = product(m.lms_from_linear, vector3{1.0, 1.0, 1.0});
        m.plane_575 = cross(m.white, product(LMS_FROM_XYZ, XYZ_575));
        m.half_485 = cross(m.white, product(LMS_FROM_XYZ, XYZ_485));
        const vector3 anchor_660 = product(LMS_FROM_XYZ, XYZ_660);
        m.half_660 = cross(m.white, anchor_660);
        m.side_660 = anchor_660[0] * m.white[1] - anchor_660[1] * m.white[0];
        return m;
    }();
    return made;
}

// `lms` with component `k` replaced by the one that puts it on the plane
// through the origin of `normal`: n . q = 0.
vector3 onto_plane(vector3 lms, const vector3& normal, std::size_t k)
{
    const std::size_t i = (k + 1) % 3;
    const std::size_t j = (k + 2) % 3;
    lms[k] = -(normal[i] * lms[i] + normal[j] * lms[j]) / normal[k];
    return lms;
}

vector3 dichromat_lms(const vector3& lms, vision view)
{
    const model& m = the_model();
    switch (view) {
    case vision::protan:
        return onto_plane(lms, m.plane_575, 0);
    case vision::deutan:
        return onto_plane(lms, m.plane_575, 1);
    default: {
        // The side of the plane through white and the S axis that the
        // color is on: 660 nm's, or 485 nm's.
        const double side = lms[0] * m.white[1] - lms[1] * m.white[0];
        const bool towards_660 = (side >= 0.0) == (m.side_660 >= 0.0);
        return onto_plane(lms, towards_660 ? m.half_660 : m.half_485, 2);
    }
    }
}

double unit(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

}  // namespace

std::string_view vision_name(vision view)
{
    switch (view) {
    case vision::protan:
        return "protan";
    case vision::deutan:
        return "deutan";
    case vision::tritan:
        return "tritan";
    default:
        return "value";
    }
}

std::optional<vision> vision_named(std::string_view name)
{
    for (const vision view : {vision::protan, vision::deutan, vision::tritan, vision::value}) {
        if (vision_name(view) == name) {
            return view;
        }
    }
    return std::nullopt;
}

linear_rgb seen_linear(const linear_rgb& color, vision view)
{
    if (color.red == color.green && color.green == color.blue) {
        const double gray = unit(color.red);
        return {gray, gray, gray};
    }
    if (view == vision::value) {
        const double lightness = oklab_from_linear(color).lightness;
        const double gray = unit(lightness * lightness * lightness);
        return {gray, gray, gray};
    }
    const model& m = the_model();
    const vector3 lms = product(m.lms_from_linear, vector3{color.red, color.green, color.blue});
    const vector3 seen = product(m.linear_from_lms, dichromat_lms(lms, view));
    return {unit(seen[0]), unit(seen[1]), unit(seen[2])};
}

rgb_color seen_color(const rgb_color& color, vision view)
{
    if (color.red == color.green && color.green == color.blue) {
        return color;
    }
    const linear_rgb seen = seen_linear(linear_from_rgb(color), view);
    return {srgb8_from_linear(seen.red), srgb8_from_linear(seen.green), srgb8_from_linear(seen.blue)};
}
