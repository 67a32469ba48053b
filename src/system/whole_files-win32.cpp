// Whole files read by name on Windows (see whole_files.h).
#include "whole_files.h"

#include <algorithm>
#include <windows.h>

file_contents read_file(const wchar_t* path, std::size_t limit, std::span<const std::uint8_t> signature)
{
    file_contents contents{false, 0, 0, {}};
    const HANDLE handle =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        contents.error = static_cast<int>(GetLastError());
        return contents;
    }
    // Room for what the file holds, up to the limit; a pipe grows as it comes.
    LARGE_INTEGER expected{};
    const bool sized = GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &expected) != 0;
    contents.bytes.resize(
        std::min<std::size_t>(limit, sized ? static_cast<std::size_t>(expected.QuadPart) + 1 : 4096));
    std::size_t got = 0;
    bool read_all = true;
    while (got < limit) {
        if (got == contents.bytes.size()) {
            contents.bytes.resize(std::min(limit, got * 2));
        }
        // The signature alone first, then, when the file begins with it, the rest.
        const std::size_t room = got < signature.size()
                                     ? std::min(signature.size() - got, contents.bytes.size() - got)
                                     : contents.bytes.size() - got;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(room, 1U << 30U));
        DWORD size = 0;
        if (ReadFile(handle, contents.bytes.data() + got, chunk, &size, nullptr) == 0) {
            // A pipe whose writer has gone is at its end, not in error.
            const DWORD error = GetLastError();
            read_all = error == ERROR_BROKEN_PIPE;
            contents.error = read_all ? 0 : static_cast<int>(error);
            break;
        }
        if (size == 0) {
            break;
        }
        got += size;
        if (got == signature.size() &&
            !std::equal(signature.begin(), signature.end(), contents.bytes.begin())) {
            break;
        }
    }
    LARGE_INTEGER size{};
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size) != 0;
    (void)CloseHandle(handle);  // only read: no byte depends on this close
    contents.bytes.resize(got);
    contents.read = read_all;
    contents.size = disk ? static_cast<std::uint64_t>(size.QuadPart) : got;
    return contents;
}

std::string error_text(int error)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0,
        nullptr);  // NOLINT: the API's way
    if (length == 0 || text == nullptr) {
        return "error " + std::to_string(error);
    }
    std::wstring reason(text, length);
    (void)LocalFree(text);
    // The system's text ends in a period and a line end.
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.' ||
                               reason.back() == L' ')) {
        reason.pop_back();
    }
    return name_text(reason.c_str());
}
