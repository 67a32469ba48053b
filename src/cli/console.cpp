// The tool's messages on standard output. Each "\n" in a message becomes the
// platform's line end; file names are shown as the user gave them.
#include "console.h"

#include <cstdio>

#ifdef _WIN32

#include <cwchar>
#include <string>
#include <windows.h>

namespace {

// A console shows UTF-16 text whatever its code page; a pipe or a file gets
// UTF-8, which the C runtime's text mode gives CR LF line ends.
HANDLE console_or_null()
{
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

void write_console(HANDLE console, const std::wstring& text)
{
    DWORD written = 0;
    WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

void print(std::string_view text)
{
    if (const HANDLE console = console_or_null()) {
        std::wstring wide;
        for (const char c : text) {
            if (c == '\n') {
                wide += L'\r';
            }
            wide += static_cast<wchar_t>(c);
        }
        write_console(console, wide);
        return;
    }
    (void)std::fwrite(text.data(), 1, text.size(), stdout);
}

void print_name(const wchar_t* name)
{
    const int length = static_cast<int>(std::wcslen(name));
    if (const HANDLE console = console_or_null()) {
        write_console(console, std::wstring(name, static_cast<std::size_t>(length)));
        return;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, length, utf8.data(), size, nullptr, nullptr);
    (void)std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

#else

// Standard output is the only channel for messages, so a failure to write
// one has nowhere to be reported; the exit status still tells the outcome.
void print(std::string_view text)
{
    (void)std::fwrite(text.data(), 1, text.size(), stdout);
}

void print_name(const char* name)
{
    (void)std::fputs(name, stdout);
}

#endif
