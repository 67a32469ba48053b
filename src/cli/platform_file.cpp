// Opening the tool's two files by name, and emptying and locking the output,
// on POSIX systems and on Windows.
#include "platform_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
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

HANDLE handle_of(std::FILE* file)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

}  // namespace

std::FILE* open_input(const wchar_t* path)
{
    return unbuffered(_wfopen(path, L"rb+"));
}

std::FILE* open_output(const wchar_t* path)
{
    // The sharing of _wfopen: others may read and write the file meanwhile.
    const HANDLE handle = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (descriptor == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* const file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
        return nullptr;
    }
    (void)_setmode(descriptor, _O_BINARY);
    return unbuffered(file);
}

void lock_output(std::FILE* /*output*/) {}

bool empty_output(std::FILE* output)
{
    const HANDLE handle = handle_of(output);
    LARGE_INTEGER size{};
    // An empty file is left as it is: nothing to write, even to a full disk.
    if (GetFileType(handle) != FILE_TYPE_DISK || (GetFileSizeEx(handle, &size) != 0 && size.QuadPart == 0)) {
        return true;
    }
    LARGE_INTEGER start{};
    return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) != 0 && SetEndOfFile(handle) != 0;
}

#else

std::FILE* open_input(const char* path)
{
    return unbuffered(std::fopen(path, "rb+"));
}

std::FILE* open_output(const char* path)
{
    // What fopen(path, "wb") opens, less the truncation.
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_NOCTTY, 0666);
    if (descriptor == -1) {
        return nullptr;
    }
    std::FILE* const file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        (void)close(descriptor);
        return nullptr;
    }
    return unbuffered(file);
}

void lock_output(std::FILE* output)
{
    const int descriptor = fileno(output);
    // Without locks (ENOLCK, EOPNOTSUPP on some network file systems) the run
    // goes on as palconv runs did before there was a lock.
    while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool empty_output(std::FILE* output)
{
    // A pipe or a device cannot be truncated (EINVAL) and has nothing to empty.
    return ftruncate(fileno(output), 0) == 0 || errno == EINVAL;
}

#endif
