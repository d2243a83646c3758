#pragma once

#include "board/Listeners.h"

class TPuzzleGame;

// Screen readers read the board as a table of Size x Size cells, each named by its tile's
// number, the blank by an empty text; while the board is covered they read nothing. Call once,
// after the application object and before the first board is made: Qt keeps the interface it
// made first for a window.
void InstallPuzzleGameAccessibility();

// What a listening screen reader hears of the board a view shows: each move, each new game
// and size, for as long as this lives; nothing is done while none listens. The view keeps it.
class TPuzzleGameReaderNews {
public:
    explicit TPuzzleGameReaderNews(TPuzzleGame& Game);

private:
    TSubscription FMoved;
    TSubscription FBoardChanged;
};
