// The test fixtures that differ on Windows: a pipe holding given bytes, and
// a stream that fails to read, which Windows does not have.
#include "temp_file.h"

#include <fcntl.h>
#include <io.h>

file_handle pipe_holding(std::string_view bytes)
{
    int ends[2];
    if (_pipe(ends, 4096, _O_BINARY) != 0) {
        return nullptr;
    }
    const bool filled =
        _write(ends[1], bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
    _close(ends[1]);
    std::FILE* const file = filled ? _fdopen(ends[0], "rb") : nullptr;
    if (file == nullptr) {
        _close(ends[0]);
    }
    return file_handle(file);
}

file_handle unreadable_stream(std::string& why_none)
{
    why_none = "no Windows file fails to read once opened; the end-to-end cases cover it under Wine";
    return nullptr;
}
