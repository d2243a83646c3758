/*
 * Runs one game over the board and the store. The constructor sizes the board to the default
 * difficulty and hooks the board's finish event to GameFinished. ReadDifficulty and
 * LoadBestResults bring stored state in, and StartNewGame, Tick and TogglePause drive the count
 * and the clock flags. A solved game faster than its difficulty's best leaves a TRecord until
 * StoreRecord writes it. Each change is announced through a listener.
 */
#include "game/Game.h"

#include "store/SettingsStore.h"

TGame::TGame(TSettingsStore& Store)
    : FStore(Store)
{
    FBoard.SetSize(FDifficulty->Size);
    FGameFinished = FBoard.OnGameFinished.Subscribe([this] { GameFinished(); });
}

void TGame::ReadDifficulty()
{
    // The current size is the default, so a missing or unparsable value returns early as the same
    // difficulty. A stored 7 selects nothing and also changes nothing, while a stored 3 switches
    // to the first row and resizes the board.
    const TDifficulty* Stored = DifficultyOfSize(FStore.ReadInteger(DifficultySection, "obtiz", FDifficulty->Size));
    if (!Stored || Stored == FDifficulty)
        return;
    FDifficulty = Stored;
    FBoard.SetSize(Stored->Size);
    OnDifficultyChanged.Raise();
}

void TGame::LoadBestResults()
{
    std::array<std::string, Difficulties.size()> Names;
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        Names[Row] = FStore.ReadString(DifficultySection, Difficulties[Row].BestNameKey, AnonymousName);
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        FBest[Row].Name = Names[Row];
    OnBestResultsChanged.Raise();

    std::array<int32_t, Difficulties.size()> Times{};
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        Times[Row] = FStore.ReadInteger(DifficultySection, Difficulties[Row].BestTimeKey, NoBestTime);
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        FBest[Row].Seconds = Times[Row];
    OnBestResultsChanged.Raise();
}

void TGame::StartNewGame()
{
    if (!CanStartNewGame())
        return;
    FSeconds = 0;
    FClockRuns = true;
    FBoard.StartNewGame(true);
    FInProgress = true;
    OnSecondsChanged.Raise();
    OnStateChanged.Raise();
}

void TGame::Tick()
{
    // Wraps as the 32-bit count it is, after some 68 years.
    FSeconds = static_cast<int32_t>(static_cast<uint32_t>(FSeconds) + 1);
    OnSecondsChanged.Raise();
}

void TGame::TogglePause()
{
    if (!CanPause())
        return;
    FPaused = !FPaused;
    FClockRuns = !FPaused;
    OnStateChanged.Raise();
}

void TGame::ChooseDifficulty(const TDifficulty& Level)
{
    // The choice takes effect and is announced before the store write, so an EStoreError from
    // WriteInteger leaves the new difficulty in place.
    FDifficulty = &Level;
    OnDifficultyChanged.Raise();
    FBoard.SetSize(Level.Size);
    if (FInProgress)
        FBoard.StartNewGame(true);
    FStore.WriteInteger(DifficultySection, "obtiz", Level.Size);
}

void TGame::GameFinished()
{
    // A pause stays: the board may be solved behind the cover only where it takes moves there.
    FClockRuns = false;
    FInProgress = false;
    OnStateChanged.Raise();
    // The difficulty comes from the board's size, so a record belongs to the size actually played;
    // a size that no difficulty selects earns none.
    const TDifficulty* Level = DifficultyOfSize(FBoard.Size());
    // Only a strictly shorter time wins. Against the default best of 999, a game of 120 seconds
    // earns a record and one of 999 seconds does not.
    if (!Level || FSeconds >= Best(*Level).Seconds)
        return;
    FRecord = TRecord{Level, FSeconds};
    OnRecordEarned.Raise();
}

void TGame::StoreRecord(const std::string& Name)
{
    if (!FRecord)
        return;
    const TRecord Record = *FRecord;
    FStore.WriteGroup({{DifficultySection, Record.Level->BestNameKey, Name},
                       {DifficultySection, Record.Level->BestTimeKey, Record.Seconds}});
    // FBest changes only after WriteGroup returns, so a throwing write leaves the table as it was;
    // FRecord is not reset, so a later name can replace it.
    FBest[RowOf(*Record.Level)] = {Name, Record.Seconds};
    OnBestResultsChanged.Raise();
}
