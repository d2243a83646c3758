#pragma once

class TPuzzleGame;
struct TPuzzleMove;

// Screen readers read the board as a table of Size x Size cells, each named by its tile's
// number, the blank by an empty text; while the board is covered they read nothing. Call once,
// after the application object and before the first board is made: Qt keeps the interface it
// made first for a window.
void InstallPuzzleGameAccessibility();

// The board's news for a listening screen reader; nothing is done while none listens.
void PuzzleGameMoved(TPuzzleGame* Game, const TPuzzleMove& Move);
// A new size or a new shuffle.
void PuzzleGameBoardChanged(TPuzzleGame* Game);
