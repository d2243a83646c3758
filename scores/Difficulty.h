#pragma once

#include <QStringView>

#include <array>

class TBestForm;
class TJetCheckbox;
class TLabel;

// The main window's toggles of the difficulty drop-down. They are declared here, beside the
// table that points at them; the main window publishes them by deriving from this.
struct TDifficultyToggles {
    TJetCheckbox* ObtizLehka = nullptr;
    TJetCheckbox* ObtizStredni = nullptr;
    TJetCheckbox* ObtizTezka = nullptr;
};

// The best-players window's label of a row, and the main window's toggle of a difficulty.
using TBestFormLabel = TLabel* TBestForm::*;
using TDifficultyToggle = TJetCheckbox* TDifficultyToggles::*;

// One difficulty of the game. The board size it selects is also what the store keeps for it
// under "obtiz"; its name is the caption of its toggle and of its row of the best-players
// table, and the record dialog says it. Each window finds its own controls of the difficulty
// through the member pointers.
struct TDifficulty {
    int Size;
    QStringView Name;
    TDifficultyToggle Toggle;
    // The row of the best-players table: the name of the difficulty, the best player's name
    // and the best time.
    TBestFormLabel RowLabel;
    TBestFormLabel NameLabel;
    TBestFormLabel TimeLabel;
    // Where the store keeps the best player's name and time.
    const char* BestNameKey;
    const char* BestTimeKey;
};

// The store's section of the chosen difficulty ("obtiz") and of the best results.
inline constexpr char DifficultySection[] = "options";

// Every difficulty, in the order of the drop-down and of the best-players table.
extern const std::array<TDifficulty, 3> Difficulties;

// The difficulty a new player starts with.
const TDifficulty& DefaultDifficulty();

// The difficulty that selects a board size; null for a size that none selects.
const TDifficulty* DifficultyOfSize(int Size);
