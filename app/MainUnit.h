#pragma once

#include "controls/Form.h"
#include "scores/Difficulty.h"

#include <functional>
#include <memory>

class QCheckBox;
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
// CasTimer's Tag, the pause in PauzaCheck, "a game runs" in PauzaButon's Enabled. The
// difficulty toggles ObtizLehka, ObtizStredni and ObtizTezka come with TDifficultyToggles.
class TMainForm : public TForm, public TDifficultyToggles {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate, which opens the store.
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    // Made by the constructor; the skin first, in drawing order.
    TImage* Image8 = nullptr;
    TImage* Image10 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image1 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image7 = nullptr;
    TImage* Image9 = nullptr;
    TJetButton* NovaButon = nullptr;
    TJetCheckbox* PauzaButon = nullptr;
    TJetButton* KonecButon = nullptr;
    TJetButton* HelpButon = nullptr;
    TJetButton* AboutButon = nullptr;
    TJetButton* ObtizButon = nullptr;
    TLabel* Label1 = nullptr;
    TJetButton* BestButon = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* CasLabel = nullptr;
    TPanel* PauzaPanel = nullptr;
    TImage* Image11 = nullptr;
    TPuzzleGame* PuzzleGame1 = nullptr;
    // Never shown: it only holds the paused flag.
    QCheckBox* PauzaCheck = nullptr;
    TExplorerPopup* ObtizPopup = nullptr;
    // The drop-down's panel, holding the difficulty toggles.
    TPanel* Panel1 = nullptr;
    TTimer* CasTimer = nullptr;

    // Open from the first step of FormCreate to the last of FormClose.
    std::unique_ptr<TSettingsStore> SettingsStore;

    // The secondary windows, made after this one; the program's start-up sets them. The last
    // three are reached through the start-up's getters, which make them at their first use.
    TBestForm* BestForm = nullptr;
    std::function<TZadejForm&()> ZadejForm;
    std::function<THelpForm&()> HelpForm;
    std::function<TAboutForm&()> AboutForm;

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
    // Stores the window's position, as closing does; a failure is shown in the error box.
    void StorePosition();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    // Whether the title strip, where the window now lies, can be taken hold of on a screen.
    bool TitleStripReachable() const;
    void ChooseDifficulty(TJetCheckbox* Chosen);
    // Checks the toggle of Chosen alone, in the order of the drop-down.
    void CheckDifficulty(const TDifficulty& Chosen);
    const TDifficulty* ToggleDifficulty(const TJetCheckbox* Toggle) const;
};
