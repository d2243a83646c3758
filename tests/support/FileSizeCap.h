#pragma once

// Files grow no larger than the cap while it lasts, so a write past it fails for want of
// space without filling a real disk. The cap holds for the whole process, its other threads
// too; SIGXFSZ is ignored meanwhile, so the write fails instead of ending the process.

#include <csignal>

#include <sys/resource.h>

class TFileSizeCap {
public:
    explicit TFileSizeCap(rlim_t Bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Cap = FOld;
        Cap.rlim_cur = Bytes;
        ::setrlimit(RLIMIT_FSIZE, &Cap);
    }
    ~TFileSizeCap()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldSignal);
    }
    TFileSizeCap(const TFileSizeCap&) = delete;
    TFileSizeCap& operator=(const TFileSizeCap&) = delete;

private:
    rlimit FOld{};
    void (*FOldSignal)(int) = nullptr;
};
