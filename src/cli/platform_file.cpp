// Opening the tool's two files by name and telling whether two names are one
// file, on POSIX systems and on Windows.
#include "platform_file.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

std::FILE* unbuffered(std::FILE* file)
{
    if (file != nullptr) {
        // Should this fail, the stream stays buffered: the same bytes, more copying.
        (void)std::setvbuf(file, nullptr, _IONBF, 0);
    }
    return file;
}

}  // namespace

#ifdef _WIN32

namespace {

bool identify(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info)
{
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::FILE* open_input(const wchar_t* path)
{
    return unbuffered(_wfopen(path, L"rb+"));
}

std::FILE* open_output(const wchar_t* path)
{
    return unbuffered(_wfopen(path, L"wb"));
}

bool is_same_file(std::FILE* input, const wchar_t* path)
{
    BY_HANDLE_FILE_INFORMATION in{};
    const auto input_handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(input)));
    if (!identify(input_handle, in)) {
        return false;
    }
    const HANDLE output_handle = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (output_handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION out{};
    const bool same = identify(output_handle, out) && in.dwVolumeSerialNumber == out.dwVolumeSerialNumber &&
                      in.nFileIndexHigh == out.nFileIndexHigh && in.nFileIndexLow == out.nFileIndexLow;
    CloseHandle(output_handle);
    return same;
}

#else

std::FILE* open_input(const char* path)
{
    return unbuffered(std::fopen(path, "rb+"));
}

std::FILE* open_output(const char* path)
{
    return unbuffered(std::fopen(path, "wb"));
}

bool is_same_file(std::FILE* input, const char* path)
{
    struct stat in {};
    struct stat out {};
    return fstat(fileno(input), &in) == 0 && S_ISREG(in.st_mode) && stat(path, &out) == 0 &&
           S_ISREG(out.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

#endif
