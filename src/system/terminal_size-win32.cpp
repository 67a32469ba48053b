// The size of standard output's console on Windows (see terminal_size.h):
// the width of the console window, not of its screen buffer, which may be
// wider and scrolls sideways.
#include "terminal_size.h"

#include <windows.h>

std::size_t output_terminal_columns()
{
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr ||
        GetConsoleScreenBufferInfo(handle, &info) == 0) {
        return 0;
    }
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? static_cast<std::size_t>(columns) : 0;
}
