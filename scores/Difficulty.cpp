/*
 * Defines the three difficulties as one table, with member pointers to each window's controls for
 * every row. The table also answers the default difficulty and the difficulty of a board size.
 */
#include "scores/Difficulty.h"

#include "scores/BestUnit.h"

#include <algorithm>

// Adding or renaming a difficulty starts here: a row, and the controls it names.
constexpr std::array<TDifficulty, 3> Difficulties{{
    {3, u"Lehká", &TDifficultyToggles::ObtizLehka, &TBestForm::Label5, &TBestForm::LehkaNLabel,
     &TBestForm::LehkaCLabel, "BestL", "BestLi"},
    {4, u"Střední", &TDifficultyToggles::ObtizStredni, &TBestForm::Label6, &TBestForm::StredniNLabel,
     &TBestForm::StredniCLabel, "BestS", "BestSi"},
    {5, u"Těžká", &TDifficultyToggles::ObtizTezka, &TBestForm::Label7, &TBestForm::TezkaNLabel,
     &TBestForm::TezkaCLabel, "BestT", "BestTi"},
}};
// Rows missing from the array of 3 are zero-filled, so a missing row has size 0 and no toggle and
// stops the build here.
static_assert(std::ranges::all_of(Difficulties, [](const TDifficulty& Level) { return Level.Size && Level.Toggle; }),
              "a row of the table is missing");

const TDifficulty& DefaultDifficulty()
{
    // Index 1 is the middle row, board size 4.
    return Difficulties[1];
}

const TDifficulty* DifficultyOfSize(int Size)
{
    for (const TDifficulty& Level : Difficulties)
        if (Level.Size == Size)
            return &Level;
    return nullptr;
}
