#pragma once

#include "controls/Form.h"

#include <cstdint>
#include <functional>

class TBestForm;
class TEdit;
class TJetButton;
class TLabel;
class TPanel;
class TSettingsStore;

// The record dialog: asks a new record holder for a name, then stores name and time and
// shows them in the best-players table. OK closes it; any close stores the record.
class TZadejForm : public TForm {
    Q_OBJECT
public:
    TZadejForm(TSettingsStore* Store, TBestForm* BestForm, QWidget* Parent = nullptr);

    TPanel* Panel1;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* ObtLabel;
    TLabel* Label4;
    TLabel* Label5;
    TEdit* Edit1;
    TJetButton* JetButton1;

    // What the finished game was: its board size and its seconds. The program's start-up
    // points these at the main window, which this dialog does not know.
    std::function<int()> BoardSize;
    std::function<int32_t()> ElapsedSeconds;

    void JetButton1Click();
    // Stores the name as it stands with the finished game's time, as OK does, but leaves the
    // dialog open. A failure is shown in the error box.
    void StoreRecord();

protected:
    bool FormClose() override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    TSettingsStore* SettingsStore;
    TBestForm* BestForm;

    // Where the player left the caret and the selection at the last closing.
    bool FShownBefore = false;
    int FCaret = 0;
    int FSelectionStart = -1;
    int FSelectionLength = 0;
};
