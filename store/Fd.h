#pragma once

// A file descriptor that is closed with its holder.

#include <unistd.h>

class TFd {
public:
    explicit TFd(int Fd = -1)
        : FFd(Fd)
    {}
    ~TFd() { Reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int Get() const { return FFd; }
    bool Ok() const { return FFd >= 0; }
    void Reset(int Fd = -1)
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = Fd;
    }

private:
    int FFd;
};
