#pragma once

// The lock that serialises the writes of several running copies: an exclusive
// flock on a file of its own beside the store (the store file itself is replaced
// by each write), held for a whole read-change-replace and waited for at most
// about two seconds.

#include "store/Fd.h"

#include <string>

class TStoreLock {
public:
    enum TState { Locked,
                  Failed,
                  TimedOut };

    explicit TStoreLock(const std::string& Path);

    TState State() const { return FState; }

private:
    TFd FFd;
    TState FState = Failed;
};
