// libFuzzer target: read_offset against an independent model, the C
// library's strtoll in the C locale, saturated to 32 bits, then clamped.
#include "offset_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

offset_reading model(const std::string& text)
{
    errno = 0;
    const long long wide = std::strtoll(text.c_str(), nullptr, 10);
    const long long value = std::clamp<long long>(wide, INT32_MIN, INT32_MAX);
    if (value > 15) {
        return {15, offset_warning::too_large};
    }
    if (value < 0) {
        return {0, offset_warning::too_small};
    }
    return {static_cast<int>(value), offset_warning::none};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The command line hands the tool a C string: everything up to a NUL.
    const auto* chars = reinterpret_cast<const char*>(data);
    const std::string text(chars, strnlen(chars, size));
    const offset_reading got = read_offset(text);
    const offset_reading want = model(text);
    if (got.slot != want.slot || got.warning != want.warning) {
        std::abort();
    }
    return 0;
}
