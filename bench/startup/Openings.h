#pragma once

// The first opening of each of the game's secondary windows and of its drop-down, on X11:
// from the click that opens it to the last drawing the X server reports, each in a game
// just started and settled, as a player's first click of the run would find it.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A rectangle of the screen, in its pixels.
struct TScreenArea {
    int Left, Top, Width, Height;
};

struct TOpeningsSession {
    // The X display the game runs on, its screen at least 1024 x 768.
    std::string Display;
    // Starts the game with its window at the built-in place, with Environment (KEY=VALUE)
    // over the session's; returns its process.
    std::function<pid_t(const std::vector<std::string>& Environment)> StartGame;
    // Where the game keeps its store.
    std::string ConfigFolder;
    std::function<void(pid_t)> StopGame;
    // Waits until something draws on the screen, at most until Deadline, and tells where;
    // nothing when nothing did. Each drawing is reported once.
    std::function<std::optional<TScreenArea>(std::chrono::steady_clock::time_point Deadline)> WaitForDamage;
};

// Opens each window Runs times, each time in a new game, and prints the times and how many
// separate paints each opening took, the clicked button's own repaint left out. The record
// dialog opens on the move that solves a game: the game runs with its wall clock frozen
// (libfaketime), so its shuffle is known and solved beforehand; the time is from that last
// arrow key, and what the main window redraws is left out.
void MeasureOpenings(const TOpeningsSession& Session, int Runs);
