#include "app/Program.h"
#include "art/Art.h"
#include "board/PuzzleGame.h"
#include "controls/Fonts.h"
#include "controls/Timer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

// The program's five windows, made and destroyed: the work between start-up and the first show.
void MakeWindows(benchmark::State &State)
{
    for (auto _ : State) {
        TProgram Program;
        benchmark::DoNotOptimize(Program.MainForm.PuzzleGame1);
    }
}
BENCHMARK(MakeWindows)->Unit(benchmark::kMillisecond);

// A whole paint of the main window at rest: skin, buttons, labels and board.
void PaintMainWindow(benchmark::State &State)
{
    TProgram Program;
    for (auto _ : State)
        benchmark::DoNotOptimize(Program.MainForm.grab());
}
BENCHMARK(PaintMainWindow)->Unit(benchmark::kMicrosecond);

// "Nová hra" as the player clicks it: a shuffle and the repaint of the board and the labels.
void NewGameAndPaint(benchmark::State &State)
{
    TProgram Program;
    TMainForm &Main = Program.MainForm;
    Main.show();
    while (!Main.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    for (auto _ : State) {
        Main.NovaButonClick();
        QApplication::processEvents();
    }
    Main.CasTimer->SetEnabled(false);
}
BENCHMARK(NewGameAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The store the windows open lies in a folder of the run's own, never the player's.
    QTemporaryDir Config;
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    QApplication Application(argc, argv);
    InitFonts();
    QApplication::setWindowIcon(AppIcon());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
