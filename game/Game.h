#pragma once

#include "board/Listeners.h"
#include "board/PuzzleBoard.h"
#include "game/Difficulty.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class TSettingsStore;

// The name a player gets when nobody has set a record yet.
inline constexpr char AnonymousName[] = "Anonymní";
// The best time when none is stored; any shorter game beats it.
inline constexpr int32_t NoBestTime = 999;

// The best result of a difficulty: the player's name (UTF-8) and the time in seconds.
struct TBestResult {
    std::string Name = AnonymousName;
    int32_t Seconds = NoBestTime;
    bool operator==(const TBestResult&) const = default;
};

// A record earned and not yet stored: what it was earned with, kept apart from the game that
// goes on, so that nothing played meanwhile changes what is stored.
struct TRecord {
    const TDifficulty* Level;
    int32_t Seconds;
    bool operator==(const TRecord&) const = default;
};

// The game: its board, the difficulty, the seconds of the game in progress, the pause, and
// the best result of each difficulty, kept in the store through it. The windows show it and
// turn the player's clicks into its operations. The clock's ticks come from outside: whoever
// shows the game runs a one-second clock exactly while ClockRuns() and calls Tick().
// Operations that write the store throw its EStoreError.
class TGame {
public:
    explicit TGame(TSettingsStore& Store);
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    TPuzzleBoard& Board() { return FBoard; }
    const TPuzzleBoard& Board() const { return FBoard; }

    // Seconds counted since the last new game.
    int32_t Seconds() const { return FSeconds; }
    bool ClockRuns() const { return FClockRuns; }
    bool Paused() const { return FPaused; }
    // From a new game until its board is solved, paused or not.
    bool InProgress() const { return FInProgress; }
    // The chosen difficulty, whose size the board has.
    const TDifficulty& Difficulty() const { return *FDifficulty; }

    // What the buttons may do now.
    bool CanStartNewGame() const { return !FPaused; }
    bool CanPause() const { return FInProgress; }

    const TBestResult& Best(const TDifficulty& Level) const { return FBest[RowOf(Level)]; }
    // The record earned and not yet stored, if any.
    const std::optional<TRecord>& Record() const { return FRecord; }

    // The difficulty stored at the last choice; any number but a difficulty's size keeps the
    // one the game started with.
    void ReadDifficulty();
    // Every name is read before any is taken, and so is every time: a failing read leaves a
    // whole column as it was rather than a half-loaded one.
    void LoadBestResults();

    // Ignored while paused.
    void StartNewGame();
    // One second of the clock; the owner of the clock calls it only while ClockRuns().
    void Tick();
    // Pauses or resumes; ignored with no game in progress.
    void TogglePause();
    // The board takes the difficulty's size, and a game in progress starts again at it with its
    // count and clock as they are; then the choice is stored: its error comes after the choice
    // took effect.
    void ChooseDifficulty(const TDifficulty& Level);
    // Stores the record under Name, name and time in one save, and shows it among the best
    // results; the record stays, so that a later name may replace it. On failure nothing changes.
    void StoreRecord(const std::string& Name);
    // The record is done with, stored or not.
    void DropRecord() { FRecord.reset(); }

    // Seconds() changed.
    TListeners<> OnSecondsChanged;
    // ClockRuns(), Paused() or InProgress() changed, and with them what the buttons may do.
    TListeners<> OnStateChanged;
    TListeners<> OnDifficultyChanged;
    // A solved game beat the best time of its difficulty: Record() holds it.
    TListeners<> OnRecordEarned;
    TListeners<> OnBestResultsChanged;

private:
    void GameFinished();

    TSettingsStore& FStore;
    TPuzzleBoard FBoard;
    TSubscription FGameFinished;
    int32_t FSeconds = 0;
    bool FClockRuns = false;
    bool FPaused = false;
    bool FInProgress = false;
    const TDifficulty* FDifficulty = &DefaultDifficulty();
    std::array<TBestResult, Difficulties.size()> FBest{};
    std::optional<TRecord> FRecord;
};
