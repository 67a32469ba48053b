// Making the process safe to run in whatever state it was started.
#pragma once

// Before any file is opened: makes sure descriptors 0, 1 and 2 are open, each
// closed one on the null device, so that no file the tool opens becomes
// standard output and receives its messages; and makes a file-size limit
// fail the write (EFBIG) instead of killing the process (SIGXFSZ). False when
// a closed descriptor cannot be opened: the run must end before opening any
// file. Windows reserves the three descriptors itself and has no such signal.
bool prepare_process();
