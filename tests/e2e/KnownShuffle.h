#pragma once

// A game whose shuffle the test knows: the program runs with its wall clock frozen
// (libfaketime), so the time of day that seeds every shuffle is known beforehand, and the test
// solves that shuffle itself and plays it with the arrow keys.

#include "XSession.h"

#include "board/PuzzleBoard.h"

#include <QProcessEnvironment>
#include <QString>

#include <vector>

namespace KnownShuffle {

// The environment that freezes the program's wall clock; its timers still run.
QProcessEnvironment FrozenClock();
// Why the frozen clock cannot be had here; empty when it can.
QString Missing();

// What a test that plays the known shuffle of a 3 × 3 board lacks to run, given the tools its
// session misses: those tools, the frozen clock, or a shuffle to solve; empty when nothing is
// missing, Solution then holding the moves that solve it.
QString Prepare(const QStringList& MissingTools, std::vector<TArrowDirection>& Solution);

// Starts the program in the session with its clock frozen and waits until its main window
// shows, painted; the window's id, or 0, with a warning, when it does not.
quint64 StartGame(TXSession& Session);

// The arrow moves that solve the shuffle of a Size × Size board that the program makes at the
// frozen time; empty if that shuffle left the board solved.
std::vector<TArrowDirection> Solution(int Size);
// The X key name of an arrow: "Left", "Up" …
QString ArrowKey(TArrowDirection Arrow);

} // namespace KnownShuffle
