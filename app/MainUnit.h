#pragma once

#include "controls/Form.h"

#include <memory>

class QCheckBox;
class QPushButton;
class TAboutForm;
class TBestForm;
class TExplorerPopup;
class THelpForm;
class TImage;
class TJetButton;
class TJetCheckbox;
class TLabel;
class TPanel;
class TPuzzleBoard;
class TPuzzleGame;
class TSettingsStore;
class TTimer;
class TZadejForm;

// The game's window: the board, the seconds clock, the button column, the pause cover and
// the difficulty drop-down. The game in progress lives in its controls: the count in
// CasTimer's Tag, the pause in PauzaCheck, "a game runs" in PauzaButon's Enabled.
class TMainForm : public TForm {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate, which opens the store.
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    // The skin, in drawing order.
    TImage* Image8;
    TImage* Image10;
    TImage* Image5;
    TImage* Image2;
    TImage* Image1;
    TImage* Image3;
    TImage* Image4;
    TImage* Image6;
    TImage* Image7;
    TImage* Image9;
    TJetButton* NovaButon;
    TJetCheckbox* PauzaButon;
    TJetButton* KonecButon;
    TJetButton* HelpButon;
    TJetButton* AboutButon;
    TJetButton* ObtizButon;
    TLabel* Label1;
    TJetButton* BestButon;
    TLabel* Label2;
    TLabel* CasLabel;
    TPanel* PauzaPanel;
    TImage* Image11;
    TPuzzleGame* PuzzleGame1;
    // Never shown: it only holds the paused flag.
    QCheckBox* PauzaCheck;
    TExplorerPopup* ObtizPopup;
    // The drop-down's panel, holding the three difficulty toggles.
    TPanel* Panel1;
    TJetCheckbox* ObtizLehka;
    TJetCheckbox* ObtizStredni;
    TJetCheckbox* ObtizTezka;
    // Never shown: only marks where the drop-down opens.
    QPushButton* Button1;
    TTimer* CasTimer;

    // Open from the first step of FormCreate to the last of FormClose.
    std::unique_ptr<TSettingsStore> SettingsStore;

    // The secondary windows, made after this one; the program's start-up sets them.
    TBestForm* BestForm = nullptr;
    TZadejForm* ZadejForm = nullptr;
    THelpForm* HelpForm = nullptr;
    TAboutForm* AboutForm = nullptr;

    void FormCreate();
    void NovaButonClick();
    void CasTimerTimer();
    void PauzaButonClick();
    void ObtizButonClick();
    void ObtizLehkaClick();
    void ObtizStredniClick();
    void ObtizTezkaClick();
    void PuzzleGame1GameFinished(TPuzzleBoard* Sender);
    void BestButonClick();
    void HelpButonClick();
    void AboutButonClick();
    void KonecButonClick();
    // Stores the position and frees the store; the window closes even when the store fails.
    bool FormClose() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void ChooseDifficulty(TJetCheckbox* Chosen, int Size);
    TJetCheckbox* DifficultyToggle(int Size) const;
    TLabel* BestTimeLabel(int Size) const;
};
