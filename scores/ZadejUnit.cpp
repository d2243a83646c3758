#include "scores/ZadejUnit.h"

#include "art/Art.h"
#include "controls/Colors.h"
#include "controls/Edit.h"
#include "controls/JetButton.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/accessible/Accessibility.h"
#include "scores/BestUnit.h"
#include "scores/Difficulty.h"
#include "services/ErrorBox.h"
#include "services/Fonts.h"
#include "store/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

TZadejForm::TZadejForm(TSettingsStore* Store, TBestForm* Best, QWidget* Parent)
    : TForm(Parent)
    , SettingsStore(Store)
    , BestForm(Best)
{
    // The frame-less window shows no title, but window lists and compositors may: they get the
    // heading. Its internal name only tells the window apart to tools (WM_WINDOW_ROLE).
    setWindowTitle(QStringLiteral("Blahopřejeme !"));
    setWindowRole(QStringLiteral("ZadejForm"));
    // What a screen reader says.
    setAccessibleName(QStringLiteral("Blahopřejeme !"));
    SetClientSize(289, 145);
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), 11));

    Panel1 = new TPanel(this);
    Panel1->SetBounds(0, 0, 289, 145);
    Panel1->SetBorderLine(true);

    auto MakeLabel = [this](int Left, int Top, int Height, const QString& Text) {
        auto* Label = new TLabel(Panel1);
        Label->SetBounds(Left, Top, 0, 0);
        Label->SetFont(MakeFont(QStringLiteral("Arial"), Height, true));
        Label->SetCaption(Text);
        return Label;
    };
    Label1 = MakeLabel(16, 16, 19, QStringLiteral("Blahopřejeme !"));
    Label2 = MakeLabel(16, 48, 13, QStringLiteral("V obtížnosti "));
    ObtLabel = MakeLabel(96, 48, 13, DefaultDifficulty().Name.toString());
    Label4 = MakeLabel(152, 48, 13, QStringLiteral("máte "));
    Label5 = MakeLabel(16, 72, 13, QStringLiteral("nejlepší čas. Zapište prosím svoje jméno:"));

    Edit1 = new TEdit(Panel1);
    Edit1->SetBounds(24, 108, 97, 19);
    Edit1->SetColor(QColor(0xBE, 0xBE, 0xBE));
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setText(AnonymousName);
    SetAccessibleLabel(Edit1, Label5);

    JetButton1 = new TJetButton(Panel1);
    JetButton1->SetBounds(160, 104, 80, 25);
    JetButton1->SetBitmapUp(ArtPicture(TArtPicture::ButtonUp));
    JetButton1->SetBitmapDown(ArtPicture(TArtPicture::ButtonDown));
    JetButton1->SetBitmapOver(ArtPicture(TArtPicture::ButtonOver));
    JetButton1->SetCaption(QStringLiteral("OK"));
    JetButton1->SetFont(MakeFont(QStringLiteral("Arial"), 11, true));
    JetButton1->SetFontColor(WindowTextColor);
    JetButton1->OnClick = [this] { JetButton1Click(); };
}

void TZadejForm::showEvent(QShowEvent* Event)
{
    // A fixed place on the screen the player plays on, that of the window it belongs to, moved
    // in where that screen is too small to hold the dialog there (200 % on a small monitor).
    const QScreen* Desktop = parentWidget() ? ScreenOf(parentWidget()->window()) : QGuiApplication::primaryScreen();
    const QRect Area = Desktop ? Desktop->geometry() : QRect();
    move(Area.x() + std::max(0, std::min(290, Area.width() - width())),
         Area.y() + std::max(0, std::min(193, Area.height() - height())));
    TForm::showEvent(Event);
    Edit1->setFocus(Qt::ActiveWindowFocusReason);
    if (!FShownBefore) {
        // The first record of a run: typing replaces "Anonymní" at once.
        FShownBefore = true;
        Edit1->selectAll();
    } else if (FSelectionStart >= 0) {
        // A negative length leaves the caret at the selection's start, as the player made it.
        if (FCaret == FSelectionStart)
            Edit1->setSelection(FSelectionStart + FSelectionLength, -FSelectionLength);
        else
            Edit1->setSelection(FSelectionStart, FSelectionLength);
    } else {
        Edit1->setCursorPosition(FCaret);
    }
}

void TZadejForm::hideEvent(QHideEvent* Event)
{
    // The edit box may drop its selection when it loses the focus; the next record
    // opens with the caret and selection the player left.
    FCaret = Edit1->cursorPosition();
    FSelectionStart = Edit1->selectionStart();
    FSelectionLength = Edit1->selectionLength();
    TForm::hideEvent(Event);
}

void TZadejForm::JetButton1Click()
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
    }
    return true;
}

void TZadejForm::StoreRecord()
{
    const TDifficulty* Level = DifficultyOfSize(BoardSize ? BoardSize() : 0);
    if (!Level || !ElapsedSeconds)
        return;
    const int32_t Seconds = ElapsedSeconds();
    const QString Name = Edit1->text();
    // Name and time in one save: the file never pairs a new name with an old time. When the
    // save fails, the table keeps showing what the file holds.
    try {
        SettingsStore->WriteGroup({{DifficultySection, Level->BestNameKey, Name.toStdString()},
                                   {DifficultySection, Level->BestTimeKey, Seconds}});
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
        return;
    }
    (BestForm->*Level->NameLabel)->SetCaption(Name);
    (BestForm->*Level->TimeLabel)->SetCaption(QString::number(Seconds));
}
