// SPDX-License-Identifier: MIT
#pragma once

// POSIX
#include <unistd.h>

// Owns an open file descriptor and closes it when it goes, unless it was handed on with
// release(). A close that must be checked (the save's) is done with closeChecked().
class TFileDescriptor
{
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    TFileDescriptor(const TFileDescriptor &) = delete;
    TFileDescriptor &operator=(const TFileDescriptor &) = delete;
    ~TFileDescriptor() { reset(-1); }

    int fd() const { return FFd; }
    bool isOpen() const { return FFd >= 0; }
    void reset(int fd)
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = fd;
    }
    // Closes and returns close's result; the descriptor is gone either way.
    int closeChecked()
    {
        const int fd = FFd;
        FFd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int FFd = -1;
};
