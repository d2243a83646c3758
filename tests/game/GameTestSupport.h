#pragma once

#include "board/PuzzleBoard.h"

// Lays the board out solved, then plays a move off it and back: the second one solves it
// while a game runs.
inline void SolveBoard(TPuzzleBoard& Board)
{
    Board.SetSize(Board.Size());
    Board.ArrowMove(TArrowDirection::Down);
    Board.ArrowMove(TArrowDirection::Up);
}
