#pragma once

// The first opening of each of the game's secondary windows and of its drop-down: from the
// click that opens it to the last drawing on the screen, each in a game just started and
// settled, as a player's first click of the run would find it. On X11 the X server reports
// each drawing and where it was. On Wayland the compositor's window on the X display shows
// the game, and the compositor places the game's windows itself: a drawing there is a frame
// of the compositor's that changes what shows, and where the windows lie is learnt from
// where their frames change the screen.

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

// Something drawn on the screen: when it was reported, and where.
struct TDrawing {
    std::chrono::steady_clock::time_point Time;
    TScreenArea Area;
};

struct TOpeningsSession {
    // The X display the game runs on, or that shows its compositor; its screen at least
    // 1024 x 768.
    std::string Display;
    // What shows the game, for the report: "X11 (Xvfb)".
    std::string Shown;
    // The compositor places the game's windows; otherwise they lie where the game puts them.
    bool Placed = false;
    // Starts the game with Environment (KEY=VALUE) over the session's; returns its process.
    std::function<pid_t(const std::vector<std::string>& Environment)> StartGame;
    // Where the game keeps its store.
    std::string ConfigFolder;
    std::function<void(pid_t)> StopGame;
    // Waits until something draws on the screen, at most until Deadline; nothing when
    // nothing did. Each drawing is reported once.
    std::function<std::optional<TDrawing>(std::chrono::steady_clock::time_point Deadline)> WaitForDrawing;
};

// Opens each window Runs times, each time in a new game, and prints the times and how many
// separate paints each opening took, the clicked button's own repaint left out. The record
// dialog opens on the move that solves a game: the game runs with its wall clock frozen
// (libfaketime), so its shuffle is known and solved beforehand; the time is from that last
// arrow key, and what the main window redraws is left out.
void MeasureOpenings(const TOpeningsSession& Session, int Runs);
