// Command-line text as the platform hands it over: bytes on POSIX systems,
// UTF-16 on Windows, where file names outside the ANSI code page exist.
#pragma once

#include <string>
#include <string_view>

#ifdef _WIN32

using native_char = wchar_t;

// The slot number's text for read_offset. Digits, signs and white space are
// ASCII; any other code unit becomes a byte that is neither.
inline std::string offset_text(const wchar_t* text)
{
    std::string narrow;
    for (; *text != L'\0'; ++text) {
        narrow += *text < 0x80 ? static_cast<char>(*text) : '\x80';
    }
    return narrow;
}

#else

using native_char = char;

inline std::string_view offset_text(const char* text)
{
    return text;
}

#endif
