#include "board/PuzzleGame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

// Counts paint passes, so that a run that painted nothing shows.
class TCountingGame : public TPuzzleGame {
public:
    using TPuzzleGame::TPuzzleGame;

    int Paints = 0;

protected:
    void paintEvent(QPaintEvent* Event) override
    {
        ++Paints;
        TPuzzleGame::paintEvent(Event);
    }
};

void ShowExposed(TCountingGame& Game)
{
    Game.show();
    while (!Game.windowHandle() || !Game.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    Game.Paints = 0;
}

void Shuffle(benchmark::State& State)
{
    TPuzzleBoard Board;
    Board.SetSize(static_cast<int>(State.range(0)));
    std::uint32_t Time = 0;
    TRandomGenerator::TimeOfDay = [&Time] { return Time; };
    for (auto _ : State) {
        ++Time; // a new walk every time
        Board.StartNewGame(true);
        benchmark::DoNotOptimize(Board.Cells(0, 0));
    }
    TRandomGenerator::TimeOfDay = TRandomGenerator::ClockTimeOfDay;
}
BENCHMARK(Shuffle)->Arg(3)->Arg(4)->Arg(5)->Arg(10);

// A press that slides a whole row, back and forth, followed by a listener of its cells and one of
// its moves: the cost of telling a move, which every cell it changes pays, without painting.
void PressRun(benchmark::State& State)
{
    TPuzzleBoard Board;
    Board.SetSize(static_cast<int>(State.range(0)));
    Board.StartNewGame(false);
    Board.SetSize(Board.Size());
    // Up from the solved corner, so that sliding along the row above never solves the board.
    Board.ArrowMove(TArrowDirection::Down);
    long Told = 0;
    const TSubscription Cells = Board.OnCellChanged.Subscribe([&Told](int Col, int Row) { Told += Col + Row; });
    const TSubscription Moves = Board.OnMoved.Subscribe([&Told](const TPuzzleMove& Move) { Told += Move.Tiles(); });
    const int Row = Board.BlankRow();
    const int Last = Board.Size() - 1;
    bool Left = true;
    for (auto _ : State) {
        Board.PressCell(Left ? 0 : Last, Row);
        Left = !Left;
    }
    benchmark::DoNotOptimize(Told);
}
BENCHMARK(PressRun)->Arg(4)->Arg(10);

// One arrow key with the paint pass it causes: the two cells and their bands.
void ArrowMoveAndPaint(benchmark::State& State)
{
    TPuzzleBoard Board;
    TCountingGame Game(Board);
    Board.SetSize(static_cast<int>(State.range(0)));
    Board.StartNewGame(false);
    Board.SetSize(Board.Size());
    // Up from the solved corner, so that going back and forth never solves the board.
    Board.ArrowMove(TArrowDirection::Down);
    ShowExposed(Game);
    bool Right = true;
    for (auto _ : State) {
        QKeyEvent Key(QEvent::KeyPress, Right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&Game, &Key);
        Right = !Right;
        QApplication::processEvents();
    }
    State.counters["paints"] = benchmark::Counter(Game.Paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ArrowMoveAndPaint)->Arg(4)->Arg(10);

// The whole control, as after a new game.
void PaintWholeBoard(benchmark::State& State)
{
    TPuzzleBoard Board;
    TCountingGame Game(Board);
    Board.SetSize(static_cast<int>(State.range(0)));
    ShowExposed(Game);
    for (auto _ : State)
        Game.repaint();
    State.counters["paints"] = benchmark::Counter(Game.Paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PaintWholeBoard)->Arg(4)->Arg(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
