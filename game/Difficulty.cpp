#include "game/Difficulty.h"

// Adding or renaming a difficulty starts here; the windows keep a control a row.
constexpr std::array<TDifficulty, 3> Difficulties{{
    {3, "Lehká", "BestL", "BestLi"},
    {4, "Střední", "BestS", "BestSi"},
    {5, "Těžká", "BestT", "BestTi"},
}};

const TDifficulty& DefaultDifficulty()
{
    return Difficulties[1];
}

const TDifficulty* DifficultyOfSize(int Size)
{
    for (const TDifficulty& Level : Difficulties)
        if (Level.Size == Size)
            return &Level;
    return nullptr;
}
