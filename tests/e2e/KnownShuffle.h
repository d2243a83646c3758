#pragma once

// A game whose shuffle is known beforehand: the program runs with its wall clock frozen at a
// time of day, which seeds the shuffle, so a test makes the same shuffle, solves it and plays
// the solution with the arrow keys to reach the record dialog.

#include "board/PuzzleBoard.h"
#include "tests/scores/PuzzleSolver.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <cstdint>

namespace KnownShuffle {

inline const QString FakeTimeLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");

// What freezes the program's wall clock at 12:34:56.000 UTC (libfaketime, after Preload when
// given); its timers still run.
inline QProcessEnvironment FrozenClock(const QString& Preload = {})
{
    QProcessEnvironment Frozen;
    Frozen.insert(QStringLiteral("LD_PRELOAD"), Preload.isEmpty() ? FakeTimeLibrary : Preload + QLatin1Char(':') + FakeTimeLibrary);
    Frozen.insert(QStringLiteral("FAKETIME"), QStringLiteral("2024-01-01 12:34:56"));
    Frozen.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    Frozen.insert(QStringLiteral("DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    // Real file times: with faked ones fontconfig takes its system caches for stale and
    // rewrites them, and every later start of any program rescans all fonts.
    Frozen.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
    return Frozen;
}

// The moves that solve the 3 x 3 game the program shuffles under the frozen clock.
inline std::vector<TArrowDirection> Solution()
{
    TRandomGenerator::TimeOfDay = [] { return std::uint32_t(((12 * 60 + 34) * 60 + 56) * 1000); };
    TPuzzleBoard Board;
    Board.SetSize(3);
    Board.StartNewGame(true);
    return PuzzleSolver::Solve(PuzzleSolver::LayoutOf(Board), 3);
}

// An arrow's X key name.
inline QString ArrowKey(TArrowDirection Arrow)
{
    switch (Arrow) {
    case TArrowDirection::Left: return QStringLiteral("Left");
    case TArrowDirection::Up: return QStringLiteral("Up");
    case TArrowDirection::Right: return QStringLiteral("Right");
    case TArrowDirection::Down: return QStringLiteral("Down");
    }
    return {};
}

} // namespace KnownShuffle
