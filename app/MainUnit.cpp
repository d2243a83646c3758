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
#include "info/AboutUnit.h"
#include "info/HelpUnit.h"
#include "scores/BestUnit.h"
#include "scores/Difficulty.h"
#include "scores/ZadejUnit.h"
#include "services/ErrorBox.h"
#include "services/Fonts.h"
#include "store/SettingsStore.h"

#include <QCheckBox>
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

TMainForm::TMainForm(QWidget* Parent)
    : TForm(Parent)
{
    CreateControls();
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
    // Only the two standard controls that are never shown use it.
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), 11));
    SetTitleStripHeight(TitleStripRows);

    const QFont FontA = MakeFont(QStringLiteral("Arial"), 11, true);
    const QFont FontB = MakeFont(QStringLiteral("Arial"), 12, true);
    const TButtonPictures Pictures;

    Image8 = AddSkin(this, TArtPicture::SkinRight, 328, 16, 5, 257, true);
    Image10 = AddSkin(this, TArtPicture::SkinBottom, 0, 275, 329, 6, true);
    Image5 = AddSkin(this, TArtPicture::SkinTitleMiddle, 17, 0, 280, 22, true);
    Image2 = AddSkin(this, TArtPicture::SkinLeft, 0, 0, 6, 273, true);
    Image1 = AddSkin(this, TArtPicture::SkinTopLeft, 0, 0, 6, 24);
    Image3 = AddSkin(this, TArtPicture::SkinBottomLeft, 0, 272, 6, 9);
    Image4 = AddSkin(this, TArtPicture::SkinTitleLeft, 6, 0, 22, 22);
    Image6 = AddSkin(this, TArtPicture::SkinTitleRight, 289, 0, 39, 22);
    Image7 = AddSkin(this, TArtPicture::SkinTopRight, 328, 0, 5, 24);
    Image9 = AddSkin(this, TArtPicture::SkinBottomRight, 328, 272, 5, 9);

    NovaButon = AddButton(this, 16, 40, 80, 25, QStringLiteral("Nová hra"), FontA);
    NovaButon->SetBitmapUp(Pictures.Up);
    NovaButon->SetBitmapOver(Pictures.Over);
    NovaButon->SetBitmapDown(Pictures.Down);
    NovaButon->SetBitmapDisabled(Pictures.Disabled);

    PauzaButon = AddToggle(this, 16, 72, QStringLiteral("Pauza"), FontA, Pictures);
    PauzaButon->SetBitmapDisabled(Pictures.Disabled);
    PauzaButon->SetEnabled(false);

    KonecButon = AddButton(this, 16, 232, 80, 25, QStringLiteral("Konec"), FontA);
    KonecButon->SetBitmapOver(Pictures.Over);
    KonecButon->SetBitmapDown(Pictures.Down);
    // These three, and BestButon below, get their pictures and so their size in FormCreate.
    HelpButon = AddButton(this, 16, 168, 0, 0, QStringLiteral("Nápověda"), FontA);
    AboutButon = AddButton(this, 16, 200, 0, 0, QStringLiteral("About..."), FontA);
    ObtizButon = AddButton(this, 16, 104, 0, 0, QStringLiteral("Obtížnost"), FontA);

    Label1 = AddLabel(this, 128, 4, QStringLiteral("    Zorvak    "), FontA);
    Label1->SetColor(QColor(0xCC, 0xCC, 0xCC));

    BestButon = AddButton(this, 16, 136, 0, 0, QStringLiteral("Nejlepší..."), FontA);

    Label2 = AddLabel(this, 144, 34, QStringLiteral("Čas:"), FontB);
    CasLabel = AddLabel(this, 184, 34, QStringLiteral("000"), FontB);

    // Child windows lie above all the graphic controls, later ones above earlier ones:
    // at rest the board covers the pause picture.
    PauzaPanel = new TPanel(this);
    PauzaPanel->SetBounds(104, 48, 209, 217);
    Image11 = new TImage(PauzaPanel);
    Image11->SetBounds(8, 16, 200, 187);
    Image11->SetPictureSource(QSize(200, 187), PausePicture);
    Image11->SetAccessibleName(QStringLiteral("Pauza"));

    PuzzleGame1 = new TPuzzleGame(this);
    SetChildBounds(PuzzleGame1, 112, 56, 200, 200);
    PuzzleGame1->SetFont(MakeFont(QStringLiteral("Courier New"), 24, true));
    PuzzleGame1->OnGameFinished = [this](TPuzzleBoard* Sender) { PuzzleGame1GameFinished(Sender); };
    // The only control that takes the keyboard: the arrows always reach the board.
    PuzzleGame1->setFocus();
    PuzzleGame1->installEventFilter(this);

    PauzaCheck = new QCheckBox(QStringLiteral("PauzaCheck"), this);
    SetChildBounds(PauzaCheck, 224, 32, 97, 17);
    PauzaCheck->hide();
    HideFromReaders(PauzaCheck);

    ObtizPopup = new TExplorerPopup(this);
    Panel1 = ObtizPopup->Panel();
    Panel1->SetBounds(400, 72, 82, 79);
    Panel1->SetBorderLine(true);
    SetAccessibleChoices(Panel1, QStringLiteral("Obtížnost"));
    for (size_t Row = 0; Row < Difficulties.size(); ++Row) {
        const TDifficulty& Level = Difficulties[Row];
        TJetCheckbox* Toggle = AddToggle(Panel1, 0, 26 * static_cast<int>(Row), Level.Name.toString(), FontA, Pictures);
        Toggle->SetChecked(&Level == &DefaultDifficulty());
        // Black whatever the window-text colour.
        Toggle->SetFontColor(Qt::black);
        this->*Level.Toggle = Toggle;
    }
    Panel1->SetAutoSize(true);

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
    SettingsStore = std::make_unique<TSettingsStore>("zorvak.ini");

    for (TJetButton* Button : {ObtizButon, BestButon, HelpButon, AboutButon, KonecButon}) {
        Button->SetBitmapUp(NovaButon->BitmapUp());
        Button->SetBitmapDown(NovaButon->BitmapDown());
        Button->SetBitmapOver(NovaButon->BitmapOver());
        Button->SetBitmapDisabled(NovaButon->BitmapDisabled());
    }

    try {
        const int Top = SettingsStore->ReadInteger(PositionSection, "topa", DefaultStoredTop);
        const int Left = SettingsStore->ReadInteger(PositionSection, "lefta", DefaultStoredLeft);
        if (WindowPositionsKnown()) {
            if (Top != DefaultStoredTop)
                move(x(), Top);
            if (Left != DefaultStoredLeft)
                move(Left, y());
            // A place stored on a screen unplugged since would leave the window out of reach.
            if (!TitleStripReachable())
                move(BuiltInLeft, BuiltInTop);
        }

        // Any other number leaves the difficulty the window was made with.
        const TDifficulty* Stored =
            DifficultyOfSize(SettingsStore->ReadInteger(DifficultySection, "obtiz", DefaultDifficulty().Size));
        if (Stored && Stored != &DefaultDifficulty()) {
            PuzzleGame1->SetSize(Stored->Size);
            CheckDifficulty(*Stored);
        }
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}

void TMainForm::NovaButonClick()
{
    if (!NovaButon->Enabled())
        return;
    CasTimer->SetTag(0);
    CasTimer->SetEnabled(true);
    PuzzleGame1->StartNewGame(true);
    PauzaButon->SetEnabled(true);
    CasLabel->SetCaption(QStringLiteral("000"));
}

void TMainForm::CasTimerTimer()
{
    CasTimer->SetTag(CasTimer->Tag() + 1);
    CasLabel->SetCaption(QString::number(CasTimer->Tag()));
}

void TMainForm::PauzaButonClick()
{
    if (!PauzaButon->Enabled())
        return;
    PauzaCheck->setChecked(!PauzaCheck->isChecked());
    if (PauzaCheck->isChecked()) {
        CasTimer->SetEnabled(false);
        NovaButon->SetEnabled(false);
        PauzaPanel->BringToFront();
    } else {
        CasTimer->SetEnabled(true);
        NovaButon->SetEnabled(true);
        PauzaPanel->SendToBack();
    }
}

void TMainForm::ObtizButonClick()
{
    ObtizPopup->DropDown(DifficultyDropDownAnchor);
}

void TMainForm::ObtizLehkaClick()
{
    ChooseDifficulty(ObtizLehka);
}

void TMainForm::ObtizStredniClick()
{
    ChooseDifficulty(ObtizStredni);
}

void TMainForm::ObtizTezkaClick()
{
    ChooseDifficulty(ObtizTezka);
}

void TMainForm::CheckDifficulty(const TDifficulty& Chosen)
{
    for (const TDifficulty& Level : Difficulties)
        (this->*Level.Toggle)->SetChecked(&Level == &Chosen);
}

const TDifficulty* TMainForm::ToggleDifficulty(const TJetCheckbox* Toggle) const
{
    for (const TDifficulty& Level : Difficulties)
        if (this->*Level.Toggle == Toggle)
            return &Level;
    return nullptr;
}

void TMainForm::ChooseDifficulty(TJetCheckbox* Chosen)
{
    const TDifficulty& Level = *ToggleDifficulty(Chosen);
    const int Size = Level.Size;
    // The click has just unchecked a toggle chosen again: it is checked once more.
    CheckDifficulty(Level);
    ObtizPopup->CloseUp();
    PuzzleGame1->SetSize(Size);
    // A game in progress, paused or not, goes on at the new size with its count.
    if (PauzaButon->Enabled())
        PuzzleGame1->StartNewGame(true);
    try {
        SettingsStore->WriteInteger(DifficultySection, "obtiz", Size);
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}

void TMainForm::PuzzleGame1GameFinished(TPuzzleBoard*)
{
    CasTimer->SetEnabled(false);
    PauzaButon->SetEnabled(false);
    const TDifficulty* Level = DifficultyOfSize(PuzzleGame1->Size());
    if (!Level)
        return;
    const int BestTime = (BestForm->*Level->TimeLabel)->Caption().toInt();
    if (CasTimer->Tag() < BestTime) {
        TZadejForm& Dialog = ZadejForm();
        Dialog.ObtLabel->SetCaption((this->*Level->Toggle)->Caption());
        Dialog.ShowModal();
    }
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
    if (!SettingsStore)
        return true;
    // The window closes all the same: a store that stays unwritable, on a full disk or a
    // read-only home, must not keep the player from quitting. Only the position is lost.
    StorePosition();
    SettingsStore.reset();
    return true;
}

void TMainForm::StorePosition()
{
    if (!SettingsStore || !WindowPositionsKnown())
        return;
    try {
        // Both coordinates in one save: a half-stored place would put the window where it
        // never was.
        SettingsStore->WriteGroup({{PositionSection, "topa", y()}, {PositionSection, "lefta", x()}});
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // The covered board takes no moves; it keeps the focus, so the arrows work again at once
    // after a resume.
    // Events reach here while the window is still being built, before the check box exists.
    if (Watched == PuzzleGame1 && PauzaCheck && PauzaCheck->isChecked()) {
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
