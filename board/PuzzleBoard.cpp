/*
 * Keeps a sliding-number board whose cells are indexed by column then row, with zero for the
 * blank, and reports every change through its listener lists. A new game starts from the solved
 * layout and walks the blank at random. Arrow keys or cell presses then move tiles; each move
 * raises the changed cells and the move, then checks for the solved layout. FPlaying gates all
 * moves, and FStarted turns true on the first move when a game waits for it.
 */
#include "board/PuzzleBoard.h"

#include <algorithm>
#include <time.h>

namespace {

constexpr std::uint32_t MillisecondsPerDay = 24u * 60 * 60 * 1000;

} // namespace

std::uint32_t TRandomGenerator::ClockTimeOfDay()
{
    // CLOCK_REALTIME rather than a steady clock: it is UTC, and a faked
    // system time reaches the shuffle too.
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    const auto Seconds = static_cast<std::uint64_t>(Now.tv_sec) % (24u * 60 * 60);
    // Milliseconds since UTC midnight: 01:00:00.250 gives 3600 * 1000 + 250 = 3600250.
    return static_cast<std::uint32_t>(Seconds * 1000 + Now.tv_nsec / 1000000) % MillisecondsPerDay;
}

void TRandomGenerator::Randomize()
{
    State = TimeOfDay();
}

std::uint32_t TRandomGenerator::Below(std::uint32_t N)
{
    // Linear congruential step modulo 2^32. The high 32 bits of State * N scale it into 0..N-1
    // without division: State 0x80000000 with N 4 gives 2.
    State = State * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(State) * N) >> 32);
}

TPuzzleBoard::TPuzzleBoard()
{
    ArrangeSolved();
}

void TPuzzleBoard::SetSize(int Value)
{
    FSize = std::clamp(Value, MinSize, MaxSize);
    ArrangeSolved();
    OnBoardChanged.Raise();
}

void TPuzzleBoard::ArrangeSolved()
{
    for (int Row = 0; Row < FSize; ++Row)
        for (int Col = 0; Col < FSize; ++Col)
            FCells[Col][Row] = Row * FSize + Col + 1;
    FCells[FSize - 1][FSize - 1] = 0;
    FBlankCol = FSize - 1;
    FBlankRow = FSize - 1;
}

bool TPuzzleBoard::SwapBlankWith(int Col, int Row)
{
    FCells[FBlankCol][FBlankRow] = FCells[Col][Row];
    FCells[Col][Row] = 0;
    FBlankCol = Col;
    FBlankRow = Row;
    // Always true, so the MoveBlank methods can chain it after their bounds test with &&.
    return true;
}

bool TPuzzleBoard::MoveBlankDown()
{
    return FBlankRow + 1 < FSize && SwapBlankWith(FBlankCol, FBlankRow + 1);
}

bool TPuzzleBoard::MoveBlankUp()
{
    return FBlankRow > 0 && SwapBlankWith(FBlankCol, FBlankRow - 1);
}

bool TPuzzleBoard::MoveBlankRight()
{
    return FBlankCol + 1 < FSize && SwapBlankWith(FBlankCol + 1, FBlankRow);
}

bool TPuzzleBoard::MoveBlankLeft()
{
    return FBlankCol > 0 && SwapBlankWith(FBlankCol - 1, FBlankRow);
}

void TPuzzleBoard::Shuffle()
{
    ArrangeSolved();
    TRandomGenerator::Randomize();
    // Between 1000 and 2000 successful steps. Tries that hit an edge are not counted, and since
    // each step is a legal slide, the board stays solvable.
    const std::uint32_t Steps = 1000 + TRandomGenerator::Below(1001);
    std::uint32_t Done = 0;
    while (Done < Steps) {
        bool Moved = false;
        switch (TRandomGenerator::Below(4)) {
        case 0: Moved = MoveBlankDown(); break;
        case 1: Moved = MoveBlankUp(); break;
        case 2: Moved = MoveBlankRight(); break;
        default: Moved = MoveBlankLeft(); break;
        }
        if (Moved)
            ++Done;
    }
}

bool TPuzzleBoard::SlideToBlank(int Col, int Row)
{
    // Shifts every tile between the pressed cell and the blank one place toward the blank. With
    // the blank at row 0 and a press at row 3, rows 1..3 copy up into rows 0..2, then the pressed
    // cell becomes blank.
    if (Col == FBlankCol && Row != FBlankRow) {
        if (Row > FBlankRow)
            for (int R = FBlankRow; R < Row; ++R)
                FCells[Col][R] = FCells[Col][R + 1];
        else
            for (int R = FBlankRow; R > Row; --R)
                FCells[Col][R] = FCells[Col][R - 1];
    } else if (Row == FBlankRow && Col != FBlankCol) {
        if (Col > FBlankCol)
            for (int C = FBlankCol; C < Col; ++C)
                FCells[C][Row] = FCells[C + 1][Row];
        else
            for (int C = FBlankCol; C > Col; --C)
                FCells[C][Row] = FCells[C - 1][Row];
    } else {
        // The pressed cell is off the blank's row and column, or is the blank itself.
        return false;
    }
    FCells[Col][Row] = 0;
    FBlankCol = Col;
    FBlankRow = Row;
    return true;
}

void TPuzzleBoard::CheckSolved()
{
    // Quick reject: the solved layout has the blank in the last cell.
    if (FBlankCol != FSize - 1 || FBlankRow != FSize - 1)
        return;
    for (int Row = 0; Row < FSize; ++Row)
        for (int Col = 0; Col < FSize; ++Col)
            if ((Col != FBlankCol || Row != FBlankRow) && FCells[Col][Row] != Row * FSize + Col + 1)
                return;
    FinishGame();
}

void TPuzzleBoard::SetStarted(bool Value)
{
    FStarted = Value;
    if (Value)
        OnGameStarted.Raise();
}

void TPuzzleBoard::FinishGame()
{
    FStarted = false;
    FPlaying = false;
    OnGameFinished.Raise();
}

void TPuzzleBoard::StartNewGame(bool AwaitFirstMove)
{
    Shuffle();
    OnBoardChanged.Raise();
    FPlaying = true;
    // When waiting for the first move, FStarted stays false until ArrowMove or PressCell sets it.
    SetStarted(!AwaitFirstMove);
}

void TPuzzleBoard::CellChanged(int Col, int Row)
{
    OnCellChanged.Raise(Col, Row);
}

void TPuzzleBoard::ArrowMove(TArrowDirection Direction)
{
    if (!FPlaying)
        return;
    const int OldCol = FBlankCol;
    const int OldRow = FBlankRow;
    bool Moved = false;
    switch (Direction) {
    // The arrow names the tile's direction, so the blank moves the opposite way: Left slides the
    // tile right of the blank into it.
    case TArrowDirection::Left: Moved = MoveBlankRight(); break;
    case TArrowDirection::Up: Moved = MoveBlankDown(); break;
    case TArrowDirection::Right: Moved = MoveBlankLeft(); break;
    case TArrowDirection::Down: Moved = MoveBlankUp(); break;
    }
    if (!Moved)
        return;
    CellChanged(FBlankCol, FBlankRow);
    CellChanged(OldCol, OldRow);
    OnMoved.Raise(TPuzzleMove{OldCol, OldRow, FBlankCol, FBlankRow});
    if (!FStarted)
        SetStarted(true);
    CheckSolved();
}

void TPuzzleBoard::PressCell(int Col, int Row)
{
    if (!FPlaying)
        return;
    // Any press while playing starts the game, even one outside the board or on a cell that cannot
    // slide.
    if (!FStarted)
        SetStarted(true);
    if (Col < 0 || Col >= FSize || Row < 0 || Row >= FSize)
        return;
    const int OldCol = FBlankCol;
    const int OldRow = FBlankRow;
    if (!SlideToBlank(Col, Row))
        return;
    // Raises every cell of the shifted segment, both ends included.
    if (Col == OldCol)
        for (int R = std::min(Row, OldRow); R <= std::max(Row, OldRow); ++R)
            CellChanged(Col, R);
    else
        for (int C = std::min(Col, OldCol); C <= std::max(Col, OldCol); ++C)
            CellChanged(C, Row);
    OnMoved.Raise(TPuzzleMove{OldCol, OldRow, Col, Row});
    CheckSolved();
}
