#include "scores/ZadejUnit.h"

#include "art/Art.h"
#include "controls/Colors.h"
#include "controls/Edit.h"
#include "controls/JetButton.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/accessible/Accessibility.h"
#include "game/Game.h"
#include "services/ErrorBox.h"
#include "services/Fonts.h"
#include "store/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace {

QString DifficultyName(const TDifficulty& Level)
{
    return QString::fromUtf8(Level.Name.data(), qsizetype(Level.Name.size()));
}

} // namespace

TZadejForm::TZadejForm(TGame& Game, QWidget* Parent)
    : TForm(Parent)
    , FGame(Game)
{
    // The frame-less window shows no title, but window lists and compositors may: they get the
    // heading. Its internal name only tells the window apart to tools (WM_WINDOW_ROLE).
    setWindowTitle(QStringLiteral("Blahopřejeme !"));
    setWindowRole(QStringLiteral("ZadejForm"));
    // What a screen reader says.
    setAccessibleName(QStringLiteral("Blahopřejeme !"));
    SetClientSize(289, 145);
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), 11));

    DialogPanel = new TPanel(this);
    DialogPanel->SetBounds(0, 0, 289, 145);
    DialogPanel->SetBorderLine(true);

    auto MakeLabel = [this](int Left, int Top, int Height, const QString& Text) {
        auto* Label = new TLabel(DialogPanel);
        Label->SetBounds(Left, Top, 0, 0);
        Label->SetFont(MakeFont(QStringLiteral("Arial"), Height, true));
        Label->SetCaption(Text);
        return Label;
    };
    TitleLabel = MakeLabel(16, 16, 19, QStringLiteral("Blahopřejeme !"));
    InDifficultyLabel = MakeLabel(16, 48, 13, QStringLiteral("V obtížnosti "));
    ObtLabel = MakeLabel(96, 48, 13, DifficultyName(DefaultDifficulty()));
    YouHaveLabel = MakeLabel(152, 48, 13, QStringLiteral("máte "));
    AskNameLabel = MakeLabel(16, 72, 13, QStringLiteral("nejlepší čas. Zapište prosím svoje jméno:"));

    NameEdit = new TEdit(DialogPanel);
    NameEdit->SetBounds(24, 108, 97, 19);
    NameEdit->SetColor(QColor(0xBE, 0xBE, 0xBE));
    NameEdit->setMaxLength(std::numeric_limits<int>::max());
    NameEdit->setText(QString::fromUtf8(AnonymousName));
    SetAccessibleLabel(NameEdit, AskNameLabel);

    OkButon = new TJetButton(DialogPanel);
    OkButon->SetBounds(160, 104, 80, 25);
    OkButon->SetBitmapUp(ArtPicture(TArtPicture::ButtonUp));
    OkButon->SetBitmapDown(ArtPicture(TArtPicture::ButtonDown));
    OkButon->SetBitmapOver(ArtPicture(TArtPicture::ButtonOver));
    OkButon->SetCaption(QStringLiteral("OK"));
    OkButon->SetFont(MakeFont(QStringLiteral("Arial"), 11, true));
    OkButon->SetFontColor(WindowTextColor);
    OkButon->OnClick = [this] { OkButonClick(); };
}

void TZadejForm::AskName()
{
    if (!FGame.Record())
        return;
    ObtLabel->SetCaption(DifficultyName(*FGame.Record()->Level));
    ShowModal();
}

void TZadejForm::PlaceForShowing()
{
    // A fixed place on the screen the player plays on, that of the window it belongs to, moved
    // in where that screen is too small to hold the dialog there (200 % on a small monitor).
    const QScreen* Desktop = parentWidget() ? ScreenOf(parentWidget()->window()) : QGuiApplication::primaryScreen();
    const QRect Area = Desktop ? Desktop->geometry() : QRect();
    move(Area.x() + std::max(0, std::min(290, Area.width() - width())),
         Area.y() + std::max(0, std::min(193, Area.height() - height())));
}

void TZadejForm::showEvent(QShowEvent* Event)
{
    TForm::showEvent(Event);
    NameEdit->setFocus(Qt::ActiveWindowFocusReason);
    if (!FShownBefore) {
        // The first record of a run: typing replaces "Anonymní" at once.
        FShownBefore = true;
        NameEdit->selectAll();
    } else if (FSelectionStart >= 0) {
        // A negative length leaves the caret at the selection's start, as the player made it.
        if (FCaret == FSelectionStart)
            NameEdit->setSelection(FSelectionStart + FSelectionLength, -FSelectionLength);
        else
            NameEdit->setSelection(FSelectionStart, FSelectionLength);
    } else {
        NameEdit->setCursorPosition(FCaret);
    }
}

void TZadejForm::hideEvent(QHideEvent* Event)
{
    // The edit box may drop its selection when it loses the focus; the next record
    // opens with the caret and selection the player left.
    FCaret = NameEdit->cursorPosition();
    FSelectionStart = NameEdit->selectionStart();
    FSelectionLength = NameEdit->selectionLength();
    TForm::hideEvent(Event);
}

void TZadejForm::OkButonClick()
{
    // Closing stores the record.
    Close();
}

bool TZadejForm::FormClose()
{
    // A hidden dialog holds no record. Any close of a shown one keeps the record the player
    // earned, OK's as well as the desktop's (Alt+F4, a window menu) and the session's end.
    if (isVisible()) {
        // Gone first: the error box of a failed store shows without it.
        hide();
        StoreRecord();
        FGame.DropRecord();
    }
    return true;
}

void TZadejForm::StoreRecord()
{
    try {
        FGame.StoreRecord(NameEdit->text().toStdString());
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}
