/*
 * Builds the environment that runs the program under libfaketime with its wall clock held at one
 * moment, starts it in an X session and waits for its painted main window, and works out the moves
 * that solve the shuffle that moment yields. Solution replays the program's shuffle in this
 * process by giving the random generator the same time of day. Prepare checks the tools, the
 * library and that shuffle before a test runs, and ArrowKey names each move as an X key.
 */
#include "KnownShuffle.h"

#include "tests/support/PuzzleSolver.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>

#include <cstdint>

namespace {

const QString FakeTimeLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
// A sanitized program checks that ASan's runtime is the first library it loads.
#ifdef ZORVAK_ASAN_RUNTIME
const QString Preloaded = QStringLiteral(ZORVAK_ASAN_RUNTIME ":") + FakeTimeLibrary;
#else
const QString Preloaded = FakeTimeLibrary;
#endif
// 12:34:56.000 UTC, the time of day that seeds the shuffle.
const QString FrozenTime = QStringLiteral("2024-01-01 12:34:56");
// Milliseconds since midnight, matching FrozenTime: (12 * 60 + 34) * 60 + 56 = 45296 s, times 1000
// = 45296000, well inside 32 bits.
constexpr std::uint32_t FrozenTimeOfDay = ((12 * 60 + 34) * 60 + 56) * 1000;

} // namespace

QProcessEnvironment KnownShuffle::FrozenClock()
{
    QProcessEnvironment Frozen;
    // LD_PRELOAD loads libfaketime into the program.
    Frozen.insert(QStringLiteral("LD_PRELOAD"), Preloaded);
    Frozen.insert(QStringLiteral("FAKETIME"), FrozenTime);
    Frozen.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // The monotonic clock stays real, so the program's timers keep running.
    Frozen.insert(QStringLiteral("DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    // Real file times: with faked ones fontconfig takes its system caches for stale and
    // rewrites them, and every later start of any program rescans all fonts.
    Frozen.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
    return Frozen;
}

QString KnownShuffle::Missing()
{
    return QFileInfo::exists(FakeTimeLibrary) ? QString() : QStringLiteral("missing: libfaketime");
}

quint64 KnownShuffle::StartGame(TXSession& Session)
{
    if (!Session.StartProgram(QStringLiteral(ZORVAK_PROGRAM), FrozenClock())) {
        qWarning().noquote() << Session.Error();
        return 0;
    }
    quint64 Main = 0;
    // Each poll waits up to 200 ms for the window, then 50 ms for an exit, so a program that quits
    // early ends the wait with Main still 0.
    const bool Settled = TXSession::WaitUntil([&] {
        Main = Session.WaitForWindow(QStringLiteral("Zorvak"), 200);
        return Main || Session.WaitForExit(50);
    });
    if (!Settled || !Main) {
        qWarning().noquote() << "no main window:" << Session.Output();
        return 0;
    }
    const QPoint At = Session.WindowGeometry(Main).topLeft();
    // Painted once the face shows beside the buttons.
    const bool Painted = TXSession::WaitUntil([&] {
        // One pixel at (10, 30) of the window, which shows the face colour once painted.
        const QImage Look = Session.Screenshot(QRect(At + QPoint(10, 30), QSize(1, 1)));
        return !Look.isNull() && (Look.pixel(0, 0) & RGB_MASK) == (qRgb(0xDD, 0xDD, 0xDD) & RGB_MASK);
    });
    return Painted ? Main : 0;
}

std::vector<TArrowDirection> KnownShuffle::Solution(int Size)
{
    // A static hook that every later shuffle in this process reads; with the frozen program's time
    // of day, StartNewGame(true) shuffles the board it shows.
    TRandomGenerator::TimeOfDay = [] { return FrozenTimeOfDay; };
    TPuzzleBoard Board;
    Board.SetSize(Size);
    Board.StartNewGame(true);
    return PuzzleSolver::Solve(PuzzleSolver::LayoutOf(Board), Size);
}

QString KnownShuffle::ArrowKey(TArrowDirection Arrow)
{
    switch (Arrow) {
    case TArrowDirection::Left: return QStringLiteral("Left");
    case TArrowDirection::Up: return QStringLiteral("Up");
    case TArrowDirection::Right: return QStringLiteral("Right");
    case TArrowDirection::Down: return QStringLiteral("Down");
    }
    // Reached only for a value outside the four enumerators; an empty key name.
    return {};
}

QString KnownShuffle::Prepare(const QStringList& MissingTools, std::vector<TArrowDirection>& Solution)
{
    if (!MissingTools.isEmpty())
        return QStringLiteral("missing: ") + MissingTools.join(QLatin1Char(' '));
    if (QString NoClock = Missing(); !NoClock.isEmpty())
        return NoClock;
    // Tests that prepare here play a 3 x 3 board.
    Solution = KnownShuffle::Solution(3);
    return Solution.empty() ? QStringLiteral("the shuffle left the board solved") : QString();
}
