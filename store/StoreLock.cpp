#include "store/StoreLock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TStoreLock::TStoreLock(const std::string& Path)
    : FFd(::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600))
{
    if (!FFd.Ok())
        return;
    // flock has no time limit of its own; polling often keeps a waiting copy
    // from missing the short gaps between another copy's writes.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (::flock(FFd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= Deadline) {
            FState = errno == EWOULDBLOCK ? TimedOut : Failed;
            FFd.Reset();
            return;
        }
        const timespec Pause{0, 1000000};
        ::nanosleep(&Pause, nullptr);
    }
    FState = Locked;
}
