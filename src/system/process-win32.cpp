// A process's start and its standard streams on Windows (see process.h),
// over the C runtime's streams and the console. A console shows UTF-16 text
// whatever its code page; a pipe or a file gets UTF-8, which the C runtime's
// text mode gives CR LF line ends.
//
// What Windows cannot do that process.h describes:
// - prepare_process has nothing to do: the C runtime keeps descriptors 0 to
//   2 reserved itself, and there is no file-size signal;
// - a console older than Windows 10 takes no virtual-terminal sequences:
//   color_terminal is false there, and no swatches are drawn.
#include "process.h"

#include "native_text.h"

#include <cstdio>
#include <cwchar>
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

// A console of `which` (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) takes UTF-16;
// a pipe or a file gets the UTF-8 bytes through the C runtime's text mode.
bool write_text(DWORD which, std::FILE* stream, std::string_view text)
{
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0) {
        std::wstring wide;
        for (const wchar_t c : native_name(text)) {
            if (c == L'\n') {
                wide += L'\r';
            }
            wide += c;
        }
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
}

}  // namespace

bool prepare_process()
{
    return true;
}

std::string_view argument_text(const wchar_t* text, std::string& storage)
{
    storage.clear();
    for (; *text != L'\0'; ++text) {
        storage += *text < 0x80 ? static_cast<char>(*text) : '\x80';
    }
    return storage;
}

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

namespace {

int last_output_error = 0;

}  // namespace

bool write_output(std::string_view text)
{
    if (!write_text(STD_OUTPUT_HANDLE, stdout, text)) {
        // The console's, or the C runtime's WriteFile's, system error code.
        last_output_error = static_cast<int>(GetLastError());
        return false;
    }
    return true;
}

int output_error()
{
    return last_output_error;
}

void write_error(std::string_view text)
{
    (void)write_text(STD_ERROR_HANDLE, stderr, text);
}

bool error_terminal()
{
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

bool color_terminal()
{
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0 &&
           SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
