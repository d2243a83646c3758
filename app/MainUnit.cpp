#include "app/MainUnit.h"

#include "art/Art.h"
#include "board/PuzzleGame.h"
#include "controls/ExplorerPopup.h"
#include "controls/Image.h"
#include "controls/JetButton.h"
#include "controls/JetCheckbox.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/Timer.h"
#include "controls/accessible/Accessibility.h"
#include "game/Game.h"
#include "info/AboutUnit.h"
#include "info/HelpUnit.h"
#include "scores/BestUnit.h"
#include "scores/ZadejUnit.h"
#include "services/ErrorBox.h"
#include "services/Fonts.h"
#include "store/SettingsStore.h"

#include <QEvent>

namespace {

const std::string PositionSection = "OPTIONS";
// The stored top's default is not the built-in top: a stored 150 leaves the window at 126.
constexpr int DefaultStoredTop = 150;
constexpr int DefaultStoredLeft = 200;
constexpr int BuiltInLeft = 200;
constexpr int BuiltInTop = 126;

// Rows 0 to 21 drag the window.
constexpr int TitleStripRows = 22;

// What the difficulty drop-down opens below, right of "Obtížnost": its corner then lies at
// (96, 105), or at (96, -7) above it where the screen ends too soon.
constexpr QRect DifficultyDropDownAnchor(96, 72, 41, 33);

TImage* AddSkin(TSurface* Parent, TArtPicture Picture, int Left, int Top, int Width, int Height,
                bool Stretch = false)
{
    auto* Image = new TImage(Parent);
    Image->SetStretch(Stretch);
    Image->SetPicture(ArtPicture(Picture));
    Image->SetBounds(Left, Top, Width, Height);
    return Image;
}

TJetButton* AddButton(TSurface* Parent, int Left, int Top, int Width, int Height, const QString& Caption,
                      const QFont& Font)
{
    auto* Button = new TJetButton(Parent);
    Button->SetBounds(Left, Top, Width, Height);
    Button->SetFont(Font);
    Button->SetCaption(Caption);
    return Button;
}

// The five button pictures the main window's buttons and toggles share.
struct TButtonPictures {
    QImage Up = ArtPicture(TArtPicture::ButtonUp);
    QImage Over = ArtPicture(TArtPicture::ButtonOver);
    QImage Down = ArtPicture(TArtPicture::ButtonDown);
    QImage Checked = ArtPicture(TArtPicture::ButtonChecked);
    QImage Disabled = ArtPicture(TArtPicture::ButtonDisabled);
};

TJetCheckbox* AddToggle(TSurface* Parent, int Left, int Top, const QString& Caption, const QFont& Font,
                        const TButtonPictures& Pictures)
{
    auto* Toggle = new TJetCheckbox(Parent);
    Toggle->SetBitmapUnchecked(Pictures.Up);
    Toggle->SetBitmapOverUnchecked(Pictures.Over);
    Toggle->SetBitmapOverChecked(Pictures.Down);
    Toggle->SetBitmapChecked(Pictures.Checked);
    Toggle->SetBounds(Left, Top, 80, 25);
    Toggle->SetFont(Font);
    Toggle->SetCaption(Caption);
    return Toggle;
}

TLabel* AddLabel(TSurface* Parent, int Left, int Top, const QString& Caption, const QFont& Font)
{
    auto* Label = new TLabel(Parent);
    Label->SetFont(Font);
    Label->SetBounds(Left, Top, 0, 0);
    Label->SetCaption(Caption);
    return Label;
}

} // namespace

TMainForm::TMainForm(TGame& Game, TSettingsStore& Store, QWidget* Parent)
    : TForm(Parent)
    , FGame(Game)
    , FStore(Store)
{
    CreateControls();
    FSubscriptions = {FGame.OnSecondsChanged.Subscribe([this] { ShowSeconds(); }),
                      FGame.OnStateChanged.Subscribe([this] { ShowState(); }),
                      FGame.OnDifficultyChanged.Subscribe([this] { ShowDifficulty(); }),
                      // Asked once the move that solved the game has been handled, outside its
                      // handler; the game keeps the record meanwhile.
                      FGame.OnRecordEarned.Subscribe([this] {
                          QMetaObject::invokeMethod(
                              this, [this] { AskRecordName(); }, Qt::QueuedConnection);
                      })};
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::CreateControls()
{
    setWindowTitle(QStringLiteral("Zorvak"));
    // On the main window, not the application: the dialogs take it from their parent, and Qt
    // hands a window with an icon of its own all the sizes twice when it makes the window.
    setWindowIcon(AppIcon());
    move(BuiltInLeft, BuiltInTop);
    // The window's own font as it was declared; every control it shows sets its own.
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), 11));
    SetTitleStripHeight(TitleStripRows);

    const QFont FontA = MakeFont(QStringLiteral("Arial"), 11, true);
    const QFont FontB = MakeFont(QStringLiteral("Arial"), 12, true);
    const TButtonPictures Pictures;

    RightEdgeImage = AddSkin(this, TArtPicture::SkinRight, 328, 16, 5, 257, true);
    BottomEdgeImage = AddSkin(this, TArtPicture::SkinBottom, 0, 275, 329, 6, true);
    TitleMiddleImage = AddSkin(this, TArtPicture::SkinTitleMiddle, 17, 0, 280, 22, true);
    LeftEdgeImage = AddSkin(this, TArtPicture::SkinLeft, 0, 0, 6, 273, true);
    TopLeftImage = AddSkin(this, TArtPicture::SkinTopLeft, 0, 0, 6, 24);
    BottomLeftImage = AddSkin(this, TArtPicture::SkinBottomLeft, 0, 272, 6, 9);
    TitleLeftImage = AddSkin(this, TArtPicture::SkinTitleLeft, 6, 0, 22, 22);
    TitleRightImage = AddSkin(this, TArtPicture::SkinTitleRight, 289, 0, 39, 22);
    TopRightImage = AddSkin(this, TArtPicture::SkinTopRight, 328, 0, 5, 24);
    BottomRightImage = AddSkin(this, TArtPicture::SkinBottomRight, 328, 272, 5, 9);

    NovaButon = AddButton(this, 16, 40, 80, 25, QStringLiteral("Nová hra"), FontA);
    NovaButon->SetBitmapUp(Pictures.Up);
    NovaButon->SetBitmapOver(Pictures.Over);
    NovaButon->SetBitmapDown(Pictures.Down);
    NovaButon->SetBitmapDisabled(Pictures.Disabled);

    PauzaButon = AddToggle(this, 16, 72, QStringLiteral("Pauza"), FontA, Pictures);
    PauzaButon->SetBitmapDisabled(Pictures.Disabled);
    PauzaButon->SetEnabled(FGame.CanPause());

    KonecButon = AddButton(this, 16, 232, 80, 25, QStringLiteral("Konec"), FontA);
    KonecButon->SetBitmapOver(Pictures.Over);
    KonecButon->SetBitmapDown(Pictures.Down);
    // These three, and BestButon below, get their pictures and so their size in FormCreate.
    HelpButon = AddButton(this, 16, 168, 0, 0, QStringLiteral("Nápověda"), FontA);
    AboutButon = AddButton(this, 16, 200, 0, 0, QStringLiteral("About..."), FontA);
    ObtizButon = AddButton(this, 16, 104, 0, 0, QStringLiteral("Obtížnost"), FontA);

    TitleLabel = AddLabel(this, 128, 4, QStringLiteral("    Zorvak    "), FontA);
    TitleLabel->SetColor(QColor(0xCC, 0xCC, 0xCC));

    BestButon = AddButton(this, 16, 136, 0, 0, QStringLiteral("Nejlepší..."), FontA);

    CasCaptionLabel = AddLabel(this, 144, 34, QStringLiteral("Čas:"), FontB);
    CasLabel = AddLabel(this, 184, 34, QStringLiteral("000"), FontB);

    // Child windows lie above all the graphic controls, later ones above earlier ones:
    // at rest the board covers the pause picture.
    PauzaPanel = new TPanel(this);
    PauzaPanel->SetBounds(104, 48, 209, 217);
    PauzaImage = new TImage(PauzaPanel);
    PauzaImage->SetBounds(8, 16, 200, 187);
    PauzaImage->SetPictureSource(QSize(200, 187), PausePicture);
    PauzaImage->SetAccessibleName(QStringLiteral("Pauza"));

    BoardView = new TPuzzleGame(FGame.Board(), this);
    SetChildBounds(BoardView, 112, 56, 200, 200);
    BoardView->SetFont(MakeFont(QStringLiteral("Courier New"), 24, true));
    // The only control that takes the keyboard: the arrows always reach the board.
    BoardView->setFocus();
    BoardView->installEventFilter(this);

    ObtizPopup = new TExplorerPopup(this);
    ObtizPanel = ObtizPopup->Panel();
    ObtizPanel->SetBounds(400, 72, 82, 79);
    ObtizPanel->SetBorderLine(true);
    SetAccessibleChoices(ObtizPanel, QStringLiteral("Obtížnost"));
    std::array<TJetCheckbox*, Difficulties.size()> Toggles{};
    for (size_t Row = 0; Row < Difficulties.size(); ++Row) {
        const std::string_view Name = Difficulties[Row].Name;
        Toggles[Row] = AddToggle(ObtizPanel, 0, 26 * static_cast<int>(Row), QString::fromUtf8(Name.data(), qsizetype(Name.size())),
                                 FontA, Pictures);
        Toggles[Row]->SetChecked(&Difficulties[Row] == &FGame.Difficulty());
        // Black whatever the window-text colour.
        Toggles[Row]->SetFontColor(Qt::black);
    }
    ObtizLehka = Toggles[0];
    ObtizStredni = Toggles[1];
    ObtizTezka = Toggles[2];
    ObtizPanel->SetAutoSize(true);

    CasTimer = new TTimer(this);
    CasTimer->OnTimer = [this] { CasTimerTimer(); };

    NovaButon->OnClick = [this] { NovaButonClick(); };
    PauzaButon->OnClick = [this] { PauzaButonClick(); };
    ObtizButon->OnClick = [this] { ObtizButonClick(); };
    BestButon->OnClick = [this] { BestButonClick(); };
    HelpButon->OnClick = [this] { HelpButonClick(); };
    AboutButon->OnClick = [this] { AboutButonClick(); };
    KonecButon->OnClick = [this] { KonecButonClick(); };
    ObtizLehka->OnClick = [this] { ObtizLehkaClick(); };
    ObtizStredni->OnClick = [this] { ObtizStredniClick(); };
    ObtizTezka->OnClick = [this] { ObtizTezkaClick(); };

    // The window holds its visible controls and nothing more: the hidden ones do not count.
    SetAutoSize(true);
}

void TMainForm::FormCreate()
{
    for (TJetButton* Button : {ObtizButon, BestButon, HelpButon, AboutButon, KonecButon}) {
        Button->SetBitmapUp(NovaButon->BitmapUp());
        Button->SetBitmapDown(NovaButon->BitmapDown());
        Button->SetBitmapOver(NovaButon->BitmapOver());
        Button->SetBitmapDisabled(NovaButon->BitmapDisabled());
    }

    try {
        const int Top = FStore.ReadInteger(PositionSection, "topa", DefaultStoredTop);
        const int Left = FStore.ReadInteger(PositionSection, "lefta", DefaultStoredLeft);
        if (WindowPositionsKnown()) {
            if (Top != DefaultStoredTop)
                move(x(), Top);
            if (Left != DefaultStoredLeft)
                move(Left, y());
            // A place stored on a screen unplugged since would leave the window out of reach.
            if (!TitleStripReachable())
                move(BuiltInLeft, BuiltInTop);
        }
        FGame.ReadDifficulty();
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}

void TMainForm::NovaButonClick()
{
    FGame.StartNewGame();
}

void TMainForm::CasTimerTimer()
{
    FGame.Tick();
}

void TMainForm::PauzaButonClick()
{
    FGame.TogglePause();
}

void TMainForm::ObtizButonClick()
{
    ObtizPopup->DropDown(DifficultyDropDownAnchor);
}

void TMainForm::ObtizLehkaClick()
{
    ChooseDifficulty(Difficulties[0]);
}

void TMainForm::ObtizStredniClick()
{
    ChooseDifficulty(Difficulties[1]);
}

void TMainForm::ObtizTezkaClick()
{
    ChooseDifficulty(Difficulties[2]);
}

void TMainForm::ChooseDifficulty(const TDifficulty& Level)
{
    try {
        FGame.ChooseDifficulty(Level);
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}

void TMainForm::ShowSeconds()
{
    // A new game shows its zero as "000", the count then has no leading zeros.
    CasLabel->SetCaption(FGame.Seconds() ? QString::number(FGame.Seconds()) : QStringLiteral("000"));
}

void TMainForm::ShowState()
{
    // Turned on again while it runs, the clock keeps its period; from off it starts a full one.
    CasTimer->SetEnabled(FGame.ClockRuns());
    NovaButon->SetEnabled(FGame.CanStartNewGame());
    // Enabled, the toggle shows unchecked.
    PauzaButon->SetEnabled(FGame.CanPause());
    PauzaButon->SetChecked(FGame.Paused());
    // Either is nothing where the cover already lies so.
    if (FGame.Paused())
        PauzaPanel->BringToFront();
    else
        PauzaPanel->SendToBack();
}

void TMainForm::ShowDifficulty()
{
    // The click has just unchecked a toggle chosen again: it is checked once more.
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        DifficultyToggles()[Row]->SetChecked(&Difficulties[Row] == &FGame.Difficulty());
    // A choice closes the drop-down before the board takes its size.
    ObtizPopup->CloseUp();
}

void TMainForm::AskRecordName()
{
    if (FGame.Record())
        ZadejForm().AskName();
}

bool TMainForm::TitleStripReachable() const
{
    return StripWithinReach(QRect(pos(), QSize(width(), TitleStripHeight())), ScreenAreas());
}

void TMainForm::BestButonClick()
{
    BestForm->move(x() + 10, y() + 45);
    BestForm->ShowModal();
}

void TMainForm::HelpButonClick()
{
    HelpForm().ShowModal();
}

void TMainForm::AboutButonClick()
{
    AboutForm().ShowModal();
}

void TMainForm::KonecButonClick()
{
    Close();
}

bool TMainForm::FormClose()
{
    // The window closes all the same: a store that stays unwritable, on a full disk or a
    // read-only home, must not keep the player from quitting. Only the position is lost.
    StorePosition();
    return true;
}

void TMainForm::StorePosition()
{
    if (!WindowPositionsKnown())
        return;
    try {
        // Both coordinates in one save: a half-stored place would put the window where it
        // never was.
        FStore.WriteGroup({{PositionSection, "topa", y()}, {PositionSection, "lefta", x()}});
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // The covered board takes no moves; it keeps the focus, so the arrows work again at once
    // after a resume.
    if (Watched == BoardView && FGame.Paused()) {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return TForm::eventFilter(Watched, Event);
}
