#pragma once

#include "controls/Form.h"

class TLabel;
class TPanel;
class TSettingsStore;

// The best-players table: one row per difficulty with the best player's name and time.
// Its time labels are the program's only copy of the best times in memory.
class TBestForm : public TForm {
    Q_OBJECT
public:
    // Loads the table from the store, which the main window has opened before.
    explicit TBestForm(TSettingsStore* Store, QWidget* Parent = nullptr);

    TPanel* Panel1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* LehkaNLabel;
    TLabel* StredniNLabel;
    TLabel* TezkaNLabel;
    TLabel* LehkaCLabel;
    TLabel* StredniCLabel;
    TLabel* TezkaCLabel;

    void Panel1Click();
    void FormCreate();

private:
    TSettingsStore* SettingsStore;
};

// The name a player gets when nobody has set a record yet.
inline const QString AnonymousName = QStringLiteral("Anonymní");
// The best time shown when none is stored; any shorter game beats it.
inline constexpr int NoBestTime = 999;
