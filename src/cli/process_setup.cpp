// Making the process safe to run in whatever state it was started.
#include "process_setup.h"

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

bool prepare_process()
{
#ifndef _WIN32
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
#else
    return true;
#endif
}
