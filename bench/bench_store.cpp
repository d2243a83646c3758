#include "store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A private config folder holding a file like a player's after a few games, so
// the bench never touches the real zorvak.ini.
class TScratchStore {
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

void StartUpReads()
{
    TSettingsStore Store("zorvak.ini");
    benchmark::DoNotOptimize(Store.ReadInteger("OPTIONS", "topa", 150));
    benchmark::DoNotOptimize(Store.ReadInteger("OPTIONS", "lefta", 200));
    benchmark::DoNotOptimize(Store.ReadInteger("options", "obtiz", 4));
    for (const char* Name : {"bestL", "bestS", "bestT"})
        benchmark::DoNotOptimize(Store.ReadString("options", Name, "Anonymní"));
    for (const char* Name : {"bestLi", "bestSi", "bestTi"})
        benchmark::DoNotOptimize(Store.ReadInteger("options", Name, 999));
}

// What the game reads before its window shows.
void BM_StartUp(benchmark::State& State)
{
    TScratchStore Scratch;
    for (auto _ : State)
        StartUpReads();
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMicrosecond);

// The same reads on a file grown to Range(0) MiB by a hand-kept section of
// another program below the game's own: each read used to parse all of it.
void BM_StartUpLargeFile(benchmark::State& State)
{
    TScratchStore Scratch;
    const size_t Size = static_cast<size_t>(State.range(0)) << 20;
    const size_t Own = std::filesystem::file_size(Scratch.Store->FileName());
    std::string Padding = "\n[other]\n";
    for (int Line = 0; Own + Padding.size() + 80 < Size; ++Line)
        Padding += "key" + std::to_string(Line) + "=" + std::string(60, 'v') + "\n";
    Padding += std::string(Size - Own - Padding.size(), ';');
    std::ofstream(Scratch.Store->FileName(), std::ios::binary | std::ios::app) << Padding;
    for (auto _ : State)
        StartUpReads();
    State.counters["bytes"] = static_cast<double>(std::filesystem::file_size(Scratch.Store->FileName()));
}
BENCHMARK(BM_StartUpLargeFile)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
