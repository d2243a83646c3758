#include "scores/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A private config folder holding a file like a player's after a few games, so
// the bench never touches the real zorvak.ini.
class TScratchStore
{
public:
    TScratchStore()
    {
        char Template[] = "/tmp/zorvak-bench-XXXXXX";
        FFolder = ::mkdtemp(Template);
        ::setenv("XDG_CONFIG_HOME", FFolder.c_str(), 1);
        Store = std::make_unique<TSettingsStore>("zorvak.ini");
        Store->WriteInteger("OPTIONS", "topa", 150);
        Store->WriteInteger("OPTIONS", "lefta", 200);
        Store->WriteInteger("options", "obtiz", 4);
        for (const char* Row : {"L", "S", "T"}) {
            Store->WriteString("options", std::string("Best") + Row, "Jan Novák");
            Store->WriteInteger("options", std::string("Best") + Row + "i", 123);
        }
    }
    ~TScratchStore()
    {
        Store.reset();
        std::filesystem::remove_all(FFolder);
    }

    std::unique_ptr<TSettingsStore> Store;

private:
    std::string FFolder;
};

// Lock, re-read, rewrite, fsync, rename, fsync the folder.
void BM_WriteInteger(benchmark::State& State)
{
    TScratchStore Scratch;
    int Value = 0;
    for (auto _ : State)
        Scratch.Store->WriteInteger("options", "obtiz", 3 + Value++ % 3);
}
BENCHMARK(BM_WriteInteger)->Unit(benchmark::kMicrosecond);

void BM_WriteString(benchmark::State& State)
{
    TScratchStore Scratch;
    int Value = 0;
    for (auto _ : State)
        Scratch.Store->WriteString("options", "BestS", "Těžká " + std::to_string(Value++));
}
BENCHMARK(BM_WriteString)->Unit(benchmark::kMicrosecond);

void BM_ReadInteger(benchmark::State& State)
{
    TScratchStore Scratch;
    for (auto _ : State)
        benchmark::DoNotOptimize(Scratch.Store->ReadInteger("options", "bestTi", 999));
}
BENCHMARK(BM_ReadInteger)->Unit(benchmark::kMicrosecond);

// What the game reads before its window shows.
void BM_StartUp(benchmark::State& State)
{
    TScratchStore Scratch;
    for (auto _ : State) {
        TSettingsStore Store("zorvak.ini");
        benchmark::DoNotOptimize(Store.ReadInteger("OPTIONS", "topa", 150));
        benchmark::DoNotOptimize(Store.ReadInteger("OPTIONS", "lefta", 200));
        benchmark::DoNotOptimize(Store.ReadInteger("options", "obtiz", 4));
        for (const char* Name : {"bestL", "bestS", "bestT"})
            benchmark::DoNotOptimize(Store.ReadString("options", Name, "Anonymní"));
        for (const char* Name : {"bestLi", "bestSi", "bestTi"})
            benchmark::DoNotOptimize(Store.ReadInteger("options", Name, 999));
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
