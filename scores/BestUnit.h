#pragma once

#include "board/Listeners.h"
#include "controls/Form.h"

#include <array>

class TGame;
class TLabel;
class TPanel;

// The best-players table: one row per difficulty with the best player's name and time, as
// the game holds them.
class TBestForm : public TForm {
    Q_OBJECT
public:
    explicit TBestForm(TGame& Game, QWidget* Parent = nullptr);

    // The grey ground of the whole window; a click on it where no label lies closes the window.
    TPanel* TablePanel;
    TLabel* TitleLabel;
    // The column headings.
    TLabel* DifficultyHeadingLabel;
    TLabel* NameHeadingLabel;
    TLabel* TimeHeadingLabel;
    // The difficulties' names, a row each.
    TLabel* LehkaLabel;
    TLabel* StredniLabel;
    TLabel* TezkaLabel;
    // The best players' names and times.
    TLabel* LehkaNLabel;
    TLabel* StredniNLabel;
    TLabel* TezkaNLabel;
    TLabel* LehkaCLabel;
    TLabel* StredniCLabel;
    TLabel* TezkaCLabel;

    void TablePanelClick();

private:
    // The labels of a column, a row of the difficulties' table each.
    std::array<TLabel*, 3> DifficultyLabels() const { return {LehkaLabel, StredniLabel, TezkaLabel}; }
    std::array<TLabel*, 3> NameLabels() const { return {LehkaNLabel, StredniNLabel, TezkaNLabel}; }
    std::array<TLabel*, 3> TimeLabels() const { return {LehkaCLabel, StredniCLabel, TezkaCLabel}; }
    void ShowBestResults();

    TGame& FGame;
    TSubscription FBestResultsChanged;
};
