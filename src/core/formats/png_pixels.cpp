// PNG images as pixels (png_pixels.h), over stb_image and stb_image_write:
// the one place that compiles them, for the palette strips and the art.
#include "png_pixels.h"

#include "byte_order.h"
#include "png_chunks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// stb_image copies zero bytes into a null buffer when an image's first IDAT
// chunk is empty, and memcpy's pointers may never be null, even for nothing:
// its copies go through this one, which skips an empty copy.
void* copy_bytes(void* to, const void* from, std::size_t count)
{
    return count == 0 ? to : std::memcpy(to, from, count);
}

// The most one allocation of the decoder takes: far above the 128 MiB of a
// 4096 x 4096 RGBA image of 16 bits a channel, far below what a deflate
// stream of a few kilobytes can claim to hold.
constexpr std::size_t LARGEST_ALLOCATION = std::size_t{256} << 20U;

void* capped_malloc(std::size_t size)
{
    return size > LARGEST_ALLOCATION ? nullptr : std::malloc(size);  // NOLINT(cppcoreguidelines-no-malloc)
}

void* capped_realloc(void* block, std::size_t size)
{
    return size > LARGEST_ALLOCATION ? nullptr
                                     : std::realloc(block, size);  // NOLINT(cppcoreguidelines-no-malloc)
}

}  // namespace

#define memcpy(to, from, count) copy_bytes(to, from, count)
#define STBI_MALLOC(size) capped_malloc(size)
#define STBI_REALLOC(block, size) capped_realloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 4096
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#undef memcpy

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

static_assert(PNG_LARGEST_SIDE == STBI_MAX_DIMENSIONS);

// stb_image's reason for a failure as a message shows it: it may quote a
// chunk type, which can be any bytes, so anything but printable ASCII is '?'.
std::string shown_reason(const char* reason)
{
    if (reason == nullptr) {
        return "no reason given";
    }
    if (std::strcmp(reason, "outofmem") == 0) {
        return "its data would take more than 256 MiB";
    }
    std::string out(reason);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
    return out;
}

// A 16-bit channel as 8 bits, rounded to the nearest.
std::uint8_t rounded_channel(std::uint16_t value)
{
    constexpr std::uint32_t MOST = 65535;
    return static_cast<std::uint8_t>((std::uint32_t{value} * 255U + MOST / 2) / MOST);
}

}  // namespace

rgba_pixels decode_png_pixels(std::span<const std::uint8_t> png)
{
    rgba_pixels image;
    int width = 0;
    int height = 0;
    const int size = static_cast<int>(png.size());
    if (stbi_is_16_bit_from_memory(png.data(), size) != 0) {
        stbi_us* const wide = stbi_load_16_from_memory(png.data(), size, &width, &height, &image.channels, 4);
        if (wide == nullptr) {
            image.error = "the image cannot be decoded (" + shown_reason(stbi_failure_reason()) + ")";
            return image;
        }
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        image.pixels.resize(count);
        std::transform(wide, wide + count, image.pixels.begin(), rounded_channel);
        stbi_image_free(wide);
    } else {
        stbi_uc* const pixels = stbi_load_from_memory(png.data(), size, &width, &height, &image.channels, 4);
        if (pixels == nullptr) {
            image.error = "the image cannot be decoded (" + shown_reason(stbi_failure_reason()) + ")";
            return image;
        }
        image.pixels.assign(pixels,
                            pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        stbi_image_free(pixels);
    }
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    return image;
}

inflation inflate_zlib(std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
{
    inflation result;
    stbi__zbuf stream{};
    // stb_image reads its input through pointers to non-const bytes, only reading.
    stream.zbuffer = const_cast<stbi_uc*>(in.data());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    stream.zbuffer_end = stream.zbuffer + in.size();
    stbi__g_failure_reason = nullptr;
    char* const start =
        reinterpret_cast<char*>(out.data());  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    const int made = stbi__do_zlib(&stream, start, static_cast<int>(out.size()), 0, 1);
    result.size = static_cast<std::size_t>(stream.zout - start);
    const std::size_t read = static_cast<std::size_t>(stream.zbuffer - in.data());
    const std::size_t held = stream.num_bits > 0 ? static_cast<std::size_t>(stream.num_bits) / 8 : 0;
    result.consumed = read - std::min(read, held);
    if (made == 0) {
        const char* const reason = stbi_failure_reason();
        result.overflows = reason != nullptr && std::strcmp(reason, "output buffer limit") == 0;
        result.error = reason == nullptr ? "a deflate block of type 3, which is none" : shown_reason(reason);
    }
    return result;
}

std::vector<std::uint8_t> deflated(std::span<const std::uint8_t> bytes)
{
    constexpr int QUALITY = 8;  // stb_image_write's own level for PNG
    int size = 0;
    // stb_image_write takes the bytes as not const, but only reads them.
    unsigned char* const data = stbi_zlib_compress(
        const_cast<unsigned char*>(bytes.data()),  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        static_cast<int>(bytes.size()), &size, QUALITY);
    if (data == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> out(data, data + size);
    STBIW_FREE(data);
    return out;
}

std::vector<std::uint8_t> encode_png_pixels(const rgba_pixels& image, int channels)
{
    constexpr std::array<std::array<std::size_t, 4>, 4> TAKEN = {{{0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}}};
    constexpr std::array<std::uint8_t, 4> COLOR_TYPES = {PNG_GRAY, PNG_GRAY_ALPHA, PNG_RGB, PNG_RGBA};
    const auto kept = static_cast<std::size_t>(channels);
    const std::array<std::size_t, 4>& taken = TAKEN[kept - 1];
    // Each row a filter byte 0 (none) and its pixels' kept channels.
    std::vector<std::uint8_t> rows;
    rows.reserve(std::size_t{image.height} * (std::size_t{image.width} * kept + 1));
    for (std::size_t y = 0; y < image.height; ++y) {
        rows.push_back(0);
        for (std::size_t x = 0; x < image.width; ++x) {
            const std::size_t at = (y * image.width + x) * 4;
            for (std::size_t c = 0; c < kept; ++c) {
                rows.push_back(image.pixels[at + taken[c]]);
            }
        }
    }
    const std::vector<std::uint8_t> data = deflated(rows);
    if (data.empty()) {
        return {};
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    append_u32(header, image.width);
    append_u32(header, image.height);
    header.insert(header.end(), {8, COLOR_TYPES[kept - 1], 0, 0, 0});
    append_png_chunk(png, {'I', 'H', 'D', 'R'}, header);
    append_png_chunk(png, {'I', 'D', 'A', 'T'}, data);
    append_png_chunk(png, {'I', 'E', 'N', 'D'}, {});
    return png;
}
