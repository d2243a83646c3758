#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// One difficulty of the game: the board size it selects, which is also what the store keeps
// for it under "obtiz"; its name (UTF-8), the caption of its toggle and of its row of the
// best-players table; and where the store keeps its best player's name and time. The windows
// keep their own controls of a difficulty, one a row of Difficulties.
struct TDifficulty {
    int Size;
    std::string_view Name;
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

// The row of a difficulty of the table.
inline std::size_t RowOf(const TDifficulty& Level)
{
    return static_cast<std::size_t>(&Level - Difficulties.data());
}
