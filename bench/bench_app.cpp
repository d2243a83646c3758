#include "app/Program.h"
#include "art/Art.h"
#include "board/PuzzleGame.h"
#include "board/PuzzleGameAccessible.h"
#include "controls/Timer.h"
#include "controls/accessible/Accessibility.h"
#include "services/Fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

// The program's five windows, made and destroyed: the work between start-up and the first show.
void MakeWindows(benchmark::State& State)
{
    for (auto _ : State) {
        TProgram Program;
        benchmark::DoNotOptimize(Program.MainForm.BoardView);
    }
}
BENCHMARK(MakeWindows)->Unit(benchmark::kMillisecond);

// A whole paint of the main window at rest: skin, buttons, labels and board.
void PaintMainWindow(benchmark::State& State)
{
    TProgram Program;
    for (auto _ : State)
        benchmark::DoNotOptimize(Program.MainForm.grab());
}
BENCHMARK(PaintMainWindow)->Unit(benchmark::kMicrosecond);

void ShowExposed(TMainForm& Main)
{
    Main.show();
    while (!Main.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

// "Nová hra" as the player clicks it: a shuffle and the repaint of the board and the labels.
void NewGameAndPaint(benchmark::State& State)
{
    TProgram Program;
    TMainForm& Main = Program.MainForm;
    ShowExposed(Main);
    for (auto _ : State) {
        Main.NovaButonClick();
        QApplication::processEvents();
    }
    Main.CasTimer->SetEnabled(false);
}
BENCHMARK(NewGameAndPaint)->Unit(benchmark::kMicrosecond);

// What a screen reader asks of every interface below Parent as it walks the tree: each child
// by its index and back, its role, name and state, and a cell's place in its table.
long long ReadTree(QAccessibleInterface* Parent)
{
    long long Read = 0;
    for (int Index = 0; Index < Parent->childCount(); ++Index) {
        QAccessibleInterface* Child = Parent->child(Index);
        Read += Parent->indexOfChild(Child) + Child->role() + Child->text(QAccessible::Name).size()
            + Child->state().invisible;
        if (QAccessibleTableCellInterface* Cell = Child->tableCellInterface())
            Read += Cell->rowIndex() + Cell->columnIndex() + (Cell->table() == Parent);
        Read += ReadTree(Child);
    }
    return Read;
}

// A reader walking the shown main window and the hidden best-players window, interfaces made.
void ReadWindows(benchmark::State& State)
{
    TProgram Program;
    TMainForm& Main = Program.MainForm;
    ShowExposed(Main);
    QAccessibleInterface* MainTree = QAccessible::queryAccessibleInterface(&Main);
    QAccessibleInterface* BestTree = QAccessible::queryAccessibleInterface(&Program.BestForm);
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadTree(MainTree) + ReadTree(BestTree));
}
BENCHMARK(ReadWindows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The store the windows open lies in a folder of the run's own, never the player's.
    QTemporaryDir Config;
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    QApplication Application(argc, argv);
    InitFonts();
    // As the game does, before the first window.
    InstallAccessibility(QStringLiteral("Zorvak"));
    InstallPuzzleGameAccessibility();
    QApplication::setWindowIcon(AppIcon());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
