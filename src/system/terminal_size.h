// The size of the terminal standard output shows on, so that text for
// people can be laid out to fit it. One implementation a platform:
// terminal_size-posix.cpp and terminal_size-win32.cpp.
#pragma once

#include <cstddef>

// The width in columns of the terminal (a console on Windows) standard
// output goes to; 0 when it goes to no terminal (a pipe, a file) or the
// terminal tells no width.
std::size_t output_terminal_columns();
