#pragma once

#include <functional>

class QAccessibleEvent;
class TPuzzleGame;

// Screen readers read the board as a table of Size x Size cells, each named by its tile's
// number, the blank by an empty text; while the board is covered they read nothing. Call once,
// after the application object and before the first board is made: Qt keeps the interface it
// made first for a window.
void InstallPuzzleGameAccessibility();

// The board's news for a listening screen reader; nothing is done while none listens.
void PuzzleGameCellChanged(TPuzzleGame* Game, int Col, int Row);
// A new size or a new shuffle.
void PuzzleGameBoardChanged(TPuzzleGame* Game);

// When set, receives the board's events for screen readers instead of Qt's bridge (for tests).
inline std::function<void(QAccessibleEvent* Event)> PuzzleGameAccessibilityHook;
