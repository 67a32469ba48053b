// A process's start and its standard streams on POSIX systems (see
// process.h), over file descriptors and stdio. Nothing here can throw (no
// std::string): in a static palconv that would bring the C++ runtime's
// exception support, and its start-up cost, into every run.
#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool prepare_process()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free descriptor is this one, as the lower ones are open.
        const int opened = open("/dev/null", O_RDWR | O_NOCTTY);
        if (opened != descriptor) {
            if (opened != -1) {
                (void)close(opened);
            }
            return false;
        }
    }
    return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
}

std::string_view argument_text(const char* text, std::string& /*storage*/)
{
    return text;
}

void print(std::string_view text)
{
    (void)std::fwrite(text.data(), 1, text.size(), stdout);
}

void print_name(const char* name)
{
    (void)std::fputs(name, stdout);
}

namespace {

int last_output_error = 0;

}  // namespace

bool write_output(std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written) {
        last_output_error = errno;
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
    (void)std::fwrite(text.data(), 1, text.size(), stderr);
}

bool error_terminal()
{
    return isatty(STDERR_FILENO) == 1;
}

bool color_terminal()
{
    return isatty(STDOUT_FILENO) == 1;
}
