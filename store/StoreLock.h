#pragma once

// The lock that serialises the writes of several running copies: an exclusive
// flock on a file of its own beside the store (the store file itself is replaced
// by each write), held for a whole read-change-replace and waited for at most
// about two seconds.

#include <string>

class TStoreLock {
public:
    enum TState { Locked,
                  Failed,
                  TimedOut };

    explicit TStoreLock(const std::string& Path);
    ~TStoreLock();
    TStoreLock(const TStoreLock&) = delete;
    TStoreLock& operator=(const TStoreLock&) = delete;

    TState State() const { return FState; }

private:
    int FFd = -1;
    TState FState = Failed;
};
