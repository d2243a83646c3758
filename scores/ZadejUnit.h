#pragma once

#include "controls/Form.h"

class TEdit;
class TGame;
class TJetButton;
class TLabel;
class TPanel;

// The record dialog: asks a new record holder for a name, then has the game store the record
// it holds under that name. OK closes it; any close of the shown dialog stores the record.
class TZadejForm : public TForm {
    Q_OBJECT
public:
    explicit TZadejForm(TGame& Game, QWidget* Parent = nullptr);

    // The grey ground of the whole window.
    TPanel* DialogPanel;
    // "Blahopřejeme !", then the sentence around the difficulty's name: "V obtížnosti ",
    // ObtLabel, "máte ", "nejlepší čas. Zapište prosím svoje jméno:".
    TLabel* TitleLabel;
    TLabel* InDifficultyLabel;
    TLabel* ObtLabel;
    TLabel* YouHaveLabel;
    TLabel* AskNameLabel;
    TEdit* NameEdit;
    TJetButton* OkButon;

    // Shows the dialog, modal, for the record the game holds.
    void AskName();
    void OkButonClick();
    // Stores the name as it stands with the record, as OK does, but leaves the dialog open. A
    // failure is shown in the error box.
    void StoreRecord();

protected:
    bool FormClose() override;
    void PlaceForShowing() override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    TGame& FGame;

    // Where the player left the caret and the selection at the last closing.
    bool FShownBefore = false;
    int FCaret = 0;
    int FSelectionStart = -1;
    int FSelectionLength = 0;
};
