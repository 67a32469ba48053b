// The size of standard output's terminal on POSIX systems (see
// terminal_size.h): the terminal driver's window size, which a terminal
// emulator sets and `stty cols` changes.
#include "terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

std::size_t output_terminal_columns()
{
    struct winsize size {};
    if (isatty(STDOUT_FILENO) != 1 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
}
