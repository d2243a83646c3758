#pragma once

// The shortest run of arrow moves that solves a small board, found by breadth-first search
// over its layouts: the record tests and the start-up benchmark play a real game to its end
// with it.

#include "board/PuzzleBoard.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace PuzzleSolver {

// A layout as one character per cell, row by row; 0 is the blank.
using TLayout = std::string;

inline TLayout LayoutOf(const TPuzzleBoard& Board)
{
    TLayout Layout;
    for (int Row = 0; Row < Board.Size(); ++Row)
        for (int Col = 0; Col < Board.Size(); ++Col)
            Layout += char(Board.Cells(Col, Row));
    return Layout;
}

inline TLayout Solved(int Size)
{
    TLayout Layout;
    for (int I = 1; I < Size * Size; ++I)
        Layout += char(I);
    return Layout + char(0);
}

// The layout after an arrow key, or an empty one when no tile can move that way. An arrow
// moves the tile beside the blank towards it: Left moves the one right of the blank.
inline TLayout AfterArrow(const TLayout& Layout, int Size, TArrowDirection Arrow)
{
    const int Blank = int(Layout.find(char(0)));
    const int Col = Blank % Size, Row = Blank / Size;
    int TileCol = Col, TileRow = Row;
    switch (Arrow) {
    case TArrowDirection::Left: ++TileCol; break;
    case TArrowDirection::Right: --TileCol; break;
    case TArrowDirection::Up: ++TileRow; break;
    case TArrowDirection::Down: --TileRow; break;
    }
    if (TileCol < 0 || TileCol >= Size || TileRow < 0 || TileRow >= Size)
        return {};
    TLayout Next = Layout;
    std::swap(Next[Blank], Next[TileRow * Size + TileCol]);
    return Next;
}

// The arrows that solve the layout, fewest first found; empty when it is solved or cannot be.
// Meant for 3 x 3 boards, whose layouts are few enough to search all.
inline std::vector<TArrowDirection> Solve(const TLayout& Start, int Size)
{
    const TLayout Goal = Solved(Size);
    struct TStep {
        TLayout From;
        TArrowDirection Arrow;
    };
    std::unordered_map<TLayout, TStep> Reached{{Start, {Start, TArrowDirection::Left}}};
    std::deque<TLayout> Queue{Start};
    while (!Queue.empty() && !Reached.count(Goal)) {
        const TLayout Layout = Queue.front();
        Queue.pop_front();
        for (TArrowDirection Arrow : {TArrowDirection::Left, TArrowDirection::Up, TArrowDirection::Right,
                                      TArrowDirection::Down}) {
            TLayout Next = AfterArrow(Layout, Size, Arrow);
            if (!Next.empty() && Reached.emplace(Next, TStep{Layout, Arrow}).second)
                Queue.push_back(std::move(Next));
        }
    }
    std::vector<TArrowDirection> Arrows;
    if (!Reached.count(Goal))
        return Arrows;
    for (TLayout At = Goal; At != Start; At = Reached.at(At).From)
        Arrows.push_back(Reached.at(At).Arrow);
    std::reverse(Arrows.begin(), Arrows.end());
    return Arrows;
}

} // namespace PuzzleSolver
