#pragma once

#include "board/Listeners.h"
#include "controls/Form.h"

#include <array>
#include <functional>

class TAboutForm;
class TBestForm;
class TExplorerPopup;
class TGame;
class THelpForm;
class TImage;
class TJetButton;
class TJetCheckbox;
class TLabel;
class TPanel;
class TPuzzleGame;
class TSettingsStore;
class TTimer;
class TZadejForm;
struct TDifficulty;

// The game's window: the board, the seconds clock, the button column, the pause cover and
// the difficulty drop-down. It shows the game it is handed and turns clicks into the game's
// operations; its clock ticks exactly while the game's runs. Its own are its place on the
// screen, kept in the store, and the secondary windows it opens.
class TMainForm : public TForm {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate, which reads the place and the difficulty.
    TMainForm(TGame& Game, TSettingsStore& Store, QWidget* Parent = nullptr);
    ~TMainForm() override;

    // Made by the constructor; the frame and title strip first, in drawing order.
    TImage* RightEdgeImage = nullptr;
    TImage* BottomEdgeImage = nullptr;
    TImage* TitleMiddleImage = nullptr;
    TImage* LeftEdgeImage = nullptr;
    TImage* TopLeftImage = nullptr;
    TImage* BottomLeftImage = nullptr;
    TImage* TitleLeftImage = nullptr;
    TImage* TitleRightImage = nullptr;
    TImage* TopRightImage = nullptr;
    TImage* BottomRightImage = nullptr;
    TJetButton* NovaButon = nullptr;
    TJetCheckbox* PauzaButon = nullptr;
    TJetButton* KonecButon = nullptr;
    TJetButton* HelpButon = nullptr;
    TJetButton* AboutButon = nullptr;
    TJetButton* ObtizButon = nullptr;
    // "Zorvak" on the title strip.
    TLabel* TitleLabel = nullptr;
    TJetButton* BestButon = nullptr;
    // "Čas:" before the clock's CasLabel.
    TLabel* CasCaptionLabel = nullptr;
    TLabel* CasLabel = nullptr;
    // The cover over the board while paused, and its picture.
    TPanel* PauzaPanel = nullptr;
    TImage* PauzaImage = nullptr;
    TPuzzleGame* BoardView = nullptr;
    TExplorerPopup* ObtizPopup = nullptr;
    // The drop-down's panel, holding the difficulty toggles.
    TPanel* ObtizPanel = nullptr;
    TJetCheckbox* ObtizLehka = nullptr;
    TJetCheckbox* ObtizStredni = nullptr;
    TJetCheckbox* ObtizTezka = nullptr;
    TTimer* CasTimer = nullptr;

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
    void BestButonClick();
    void HelpButonClick();
    void AboutButonClick();
    void KonecButonClick();
    // Stores the position; the window closes even when the store fails.
    bool FormClose() override;
    // Stores the window's position, as closing does; a failure is shown in the error box.
    void StorePosition();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    // Whether the title strip, where the window now lies, can be taken hold of on a screen.
    bool TitleStripReachable() const;
    // The toggles of the drop-down, a row of the difficulties' table each.
    std::array<TJetCheckbox*, 3> DifficultyToggles() const { return {ObtizLehka, ObtizStredni, ObtizTezka}; }
    void ChooseDifficulty(const TDifficulty& Level);

    // What the game's events change.
    void ShowSeconds();
    void ShowState();
    void ShowDifficulty();
    void AskRecordName();

    TGame& FGame;
    TSettingsStore& FStore;
    std::array<TSubscription, 4> FSubscriptions;
};
