#pragma once

#include "board/Listeners.h"

#include <cstdint>
#include <functional>

// The program's one random generator: a 32-bit linear congruential generator
// whose state is re-seeded from the UTC time of day at the start of every
// shuffle, so two shuffles in the same millisecond give the same board.
class TRandomGenerator {
public:
    using TTimeOfDaySource = std::function<std::uint32_t()>;

    // Milliseconds since UTC midnight, read from the real-time wall clock.
    static std::uint32_t ClockTimeOfDay();

    // Where Randomize reads the time of day; the wall clock unless replaced.
    static inline TTimeOfDaySource TimeOfDay = ClockTimeOfDay;
    static inline std::uint32_t State = 0;

    static void Randomize();
    // A number from 0 to N - 1.
    static std::uint32_t Below(std::uint32_t N);
};

enum class TArrowDirection { Left,
                             Up,
                             Right,
                             Down };

// One move of the player, told once it is done: the blank went from one cell to another of its
// row or column, and every tile between them, the one on the blank's new cell included, moved
// one place toward where the blank was.
struct TPuzzleMove {
    int FromCol;
    int FromRow;
    int ToCol;
    int ToRow;

    // One for an arrow key, up to Size - 1 for a press.
    int Tiles() const { return Distance(FromCol, ToCol) + Distance(FromRow, ToRow); }
    // Where the tile the player moved lies now, beside the blank: the tile that was pressed, or
    // the one an arrow key moved.
    int MovedCol() const { return ToCol + Step(ToCol, FromCol); }
    int MovedRow() const { return ToRow + Step(ToRow, FromRow); }

    bool operator==(const TPuzzleMove&) const = default;

private:
    static int Distance(int A, int B) { return A < B ? B - A : A - B; }
    static int Step(int From, int To) { return (To > From) - (To < From); }
};

// The sliding puzzle as plain logic: cells, blank, moves, shuffle, solved test
// and the game-state events.
class TPuzzleBoard {
public:
    static constexpr int MinSize = 3;
    static constexpr int MaxSize = 10;

    TPuzzleBoard();
    virtual ~TPuzzleBoard() = default;

    int Size() const { return FSize; }
    // Clamps to 3..10 and lays the board out solved, even for the same value.
    void SetSize(int Value);

    // Tile number at (Col, Row), 0 for the blank; Col and Row from 0 to 10.
    int Cells(int Col, int Row) const { return FCells[Col][Row]; }
    int BlankCol() const { return FBlankCol; }
    int BlankRow() const { return FBlankRow; }
    bool Started() const { return FStarted; }
    bool Playing() const { return FPlaying; }

    void StartNewGame(bool AwaitFirstMove);
    // The tile beside the blank moves one step in the arrow's direction.
    void ArrowMove(TArrowDirection Direction);
    // A press on a cell, or on (-1, -1) outside all of them.
    void PressCell(int Col, int Row);

    // Any number of listeners follow each event, called from inside the operation that raises
    // it; a listener knows the board it follows.
    TListeners<> OnGameStarted;
    // While it is raised, Playing and Started are false and the board lies solved.
    TListeners<> OnGameFinished;
    // Raised once for each move that moved something, after its cells and before the
    // game-state events it brings.
    TListeners<const TPuzzleMove&> OnMoved;
    // One cell's tile changed: (Col, Row).
    TListeners<int, int> OnCellChanged;
    // The whole board was re-arranged or resized.
    TListeners<> OnBoardChanged;

protected:
    void ArrangeSolved();
    void Shuffle();
    bool MoveBlankDown();
    bool MoveBlankUp();
    bool MoveBlankRight();
    bool MoveBlankLeft();
    bool SlideToBlank(int Col, int Row);
    void CheckSolved();
    void SetStarted(bool Value);
    void FinishGame();

private:
    static constexpr int CellsSide = 11;

    bool SwapBlankWith(int Col, int Row);
    void CellChanged(int Col, int Row);

    int FSize = 4;
    int FCells[CellsSide][CellsSide] = {};
    int FBlankCol = 0;
    int FBlankRow = 0;
    bool FStarted = false;
    bool FPlaying = false;
};
