// Draws every control in every look, and every window of the game, to PNG files for the
// eye (each also four times enlarged): `make gallery`, or `zorvak_gallery [folder]`.
// Nothing here checks a pixel; the tests do that.

#include "app/Program.h"
#include "art/Art.h"
#include "board/PuzzleGame.h"
#include "controls/Edit.h"
#include "controls/Form.h"
#include "controls/JetButton.h"
#include "controls/JetCheckbox.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/Timer.h"
#include "services/Fonts.h"
#include "services/QtTranslation.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every picture is written into this folder. main sets it before any drawing, and Save builds each
// file's path from it.
QDir Folder;
// Counts the pictures that could not be drawn or saved. main's exit status is 1 when this is above
// zero.
int Failures = 0;

void Save(const QImage& Image, const QString& Name)
{
    // Saved is false when the image is null (a window that never appeared) or either write fails.
    // The short-circuit keeps a null image from being scaled or written. FastTransformation turns
    // each pixel into a 4×4 block without blurring, so a 92×33 shot becomes 368×132.
    const bool Saved = !Image.isNull() && Image.save(Folder.filePath(Name + ".png"))
        && Image.scaled(Image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(Folder.filePath(Name + "_x4.png"));
    if (!Saved) {
        std::fprintf(stderr, "zorvak_gallery: could not draw or save %s\n", qPrintable(Name));
        // The run goes on after a failure, so one bad picture does not keep the rest from being
        // drawn.
        ++Failures;
    }
}

QImage Grab(QWidget* Widget)
{
    // Converted to RGB32 so that every saved picture has one format with no alpha, whatever the
    // grab returned.
    return Widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QFont ButtonFont()
{
    return MakeFont("Arial", 11, true);
}

void SetButtonPictures(TJetButton* Button, bool Disabled)
{
    // The up, over and down pictures are always set. The disabled picture is set only when asked,
    // so ok_button can show a button that has none.
    Button->SetBitmapUp(ArtPicture(TArtPicture::ButtonUp));
    Button->SetBitmapOver(ArtPicture(TArtPicture::ButtonOver));
    Button->SetBitmapDown(ArtPicture(TArtPicture::ButtonDown));
    if (Disabled)
        Button->SetBitmapDisabled(ArtPicture(TArtPicture::ButtonDisabled));
}

void SetTogglePictures(TJetCheckbox* Toggle, bool Disabled)
{
    // The toggle reuses the button's pictures, with the down picture for over-while-checked and a
    // picture of its own for checked.
    Toggle->SetBitmapUnchecked(ArtPicture(TArtPicture::ButtonUp));
    Toggle->SetBitmapOverUnchecked(ArtPicture(TArtPicture::ButtonOver));
    Toggle->SetBitmapOverChecked(ArtPicture(TArtPicture::ButtonDown));
    Toggle->SetBitmapChecked(ArtPicture(TArtPicture::ButtonChecked));
    if (Disabled)
        Toggle->SetBitmapDisabled(ArtPicture(TArtPicture::ButtonDisabled));
}

// The mouse through the window system's path, so that the controls see enter, over and press.
void Mouse(QWidget* Window, QEvent::Type Type, QPoint Pos)
{
    // QTest posts to the QWindow rather than the widget. Render calls this only after the form has
    // been shown and exposed, when the handle exists. Any type other than a move or a press is
    // sent as a release.
    QWindow* Handle = Window->windowHandle();
    if (Type == QEvent::MouseMove)
        QTest::mouseMove(Handle, Pos);
    else if (Type == QEvent::MouseButtonPress)
        QTest::mousePress(Handle, Qt::LeftButton, {}, Pos);
    else
        QTest::mouseRelease(Handle, Qt::LeftButton, {}, Pos);
}

// One appearance of a control: Name labels its cell in the strip, and Enabled and Checked are set
// on the control before the pointer acts.
struct TLook {
    QString Name;
    bool Enabled;
    bool Checked;
    QString Mouse; // "rest", "over" or "pressed"
};

// One control on a small piece of window face, in one look.
template <typename TControl>
QImage Render(const TLook& Look, const QString& Caption, const std::function<void(TControl*)>& Pictures)
{
    // The form lives on the stack and is the control's parent, so both go away at return. The shot
    // has been copied out before then.
    TForm Form;
    // 92×33 is the cell size Strip uses, so each shot fills exactly one cell.
    Form.SetClientSize(92, 33);
    auto* Control = new TControl(&Form);
    Pictures(Control);
    Control->SetBounds(6, 4, 0, 0);
    Control->SetFont(ButtonFont());
    Control->SetCaption(Caption);
    // Only the toggle has a checked state. if constexpr keeps SetChecked out of the TJetButton
    // instantiation.
    if constexpr (std::is_same_v<TControl, TJetCheckbox>)
        Control->SetChecked(Look.Checked);
    Control->SetEnabled(Look.Enabled);
    Form.show();
    // A form that never appears yields a null image, which Save then counts as a failure.
    if (!QTest::qWaitForWindowExposed(&Form))
        return {};
    // The pointer first goes to (85, 30), near the face's bottom-right corner. For "over" and
    // "pressed" it then moves to (40, 16), so that point is reached by a move from elsewhere.
    Mouse(&Form, QEvent::MouseMove, QPoint(85, 30));
    if (Look.Mouse != "rest")
        Mouse(&Form, QEvent::MouseMove, QPoint(40, 16));
    if (Look.Mouse == "pressed")
        Mouse(&Form, QEvent::MouseButtonPress, QPoint(40, 16));
    // The shot is taken while the button is still held, which is what "pressed" shows.
    const QImage Shot = Grab(&Form);
    if (Look.Mouse == "pressed") {
        // The pointer moves off before the release, so the press ends away from (40, 16) rather
        // than over it.
        Mouse(&Form, QEvent::MouseMove, QPoint(85, 30));
        Mouse(&Form, QEvent::MouseButtonRelease, QPoint(85, 30));
    }
    return Shot;
}

// Looks side by side, each named beneath.
QImage Strip(const std::vector<std::pair<QString, QImage>>& Looks)
{
    // Cells match Render's form, with a 4 px gap after each and 16 px below for the name. Five
    // looks make a sheet 5 × 96 = 480 wide and 49 high.
    const int W = 92;
    const int H = 33;
    QImage Sheet(int(Looks.size()) * (W + 4), H + 16, QImage::Format_RGB32);
    Sheet.fill(Qt::white);
    QPainter Painter(&Sheet);
    Painter.setFont(MakeFont("Arial", 9));
    for (size_t I = 0; I < Looks.size(); ++I) {
        const int X = int(I) * (W + 4);
        Painter.drawImage(X, 0, Looks[I].second);
        // Each name is centred under its cell in a 14 px band that starts 2 px below the shot.
        Painter.drawText(QRect(X, H + 2, W, 14), Qt::AlignHCenter, Looks[I].first);
    }
    return Sheet;
}

void ButtonLooks()
{
    const auto Pictures = [](TJetButton* B) { SetButtonPictures(B, true); };
    std::vector<std::pair<QString, QImage>> Looks;
    for (const TLook& Look : {TLook{"up", true, false, "rest"}, TLook{"over", true, false, "over"},
                              TLook{"down", true, false, "pressed"}, TLook{"disabled", false, false, "rest"},
                              TLook{"disabled, over", false, false, "over"}})
        Looks.emplace_back(Look.Name, Render<TJetButton>(Look, QString::fromUtf8("Nová hra"), Pictures));
    Save(Strip(Looks), "push_button");

    // Without a disabled picture, as the record dialog's OK button.
    const auto NoDisabled = [](TJetButton* B) { SetButtonPictures(B, false); };
    // Only the up and down looks are drawn, both with a caption of "OK".
    Save(Strip({{"OK up", Render<TJetButton>({"", true, false, "rest"}, "OK", NoDisabled)},
                {"OK down", Render<TJetButton>({"", true, false, "pressed"}, "OK", NoDisabled)}}),
         "ok_button");
}

void ToggleLooks()
{
    const auto Pictures = [](TJetCheckbox* T) { SetTogglePictures(T, true); };
    std::vector<std::pair<QString, QImage>> Looks;
    for (const TLook& Look :
         {TLook{"unchecked", true, false, "rest"}, TLook{"over", true, false, "over"},
          TLook{"pressed", true, false, "pressed"}, TLook{"checked", true, true, "rest"},
          TLook{"checked, over", true, true, "over"}, TLook{"disabled", false, false, "rest"}})
        Looks.emplace_back(Look.Name, Render<TJetCheckbox>(Look, "Pauza", Pictures));
    Save(Strip(Looks), "toggle");
}

void LabelsAndEdit()
{
    TForm Form;
    Form.SetClientSize(305, 177);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    // The panel covers the whole 305×177 client area of the form.
    Panel->SetBounds(0, 0, 305, 177);
    Panel->setFont(MakeFont("MS Sans Serif", 11));
    auto* Heading = new TLabel(Panel);
    Heading->SetFont(MakeFont("Arial", 21, true));
    Heading->SetBounds(16, 16, 0, 0);
    Heading->SetCaption(QString::fromUtf8("Nejlepší hráči"));
    auto* Centred = new TLabel(Panel);
    Centred->SetAutoSize(false);
    Centred->SetAlignment(Qt::AlignHCenter);
    Centred->SetBounds(24, 88, 49, 13);
    Centred->SetCaption(QString::fromUtf8("Střední"));
    auto* Marked = new TLabel(Panel);
    Marked->SetFont(MakeFont("MS Sans Serif", 11, true));
    Marked->SetBounds(104, 88, 0, 0);
    // The caption has doubled and single ampersands, to show how the label draws them.
    Marked->SetCaption("Tom && &Jerry");
    auto* Time = new TLabel(Panel);
    Time->SetBounds(224, 88, 0, 0);
    Time->SetCaption("999");
    auto* Long = new TLabel(Panel);
    Long->SetFont(MakeFont("MS Sans Serif", 11, true));
    Long->SetBounds(104, 112, 0, 0);
    Long->SetCaption("A very long name that runs under the time and off the panel");
    auto* LongTime = new TLabel(Panel);
    LongTime->SetBounds(224, 112, 0, 0);
    LongTime->SetCaption("1500");
    auto* Edit = new TEdit(Panel);
    Edit->setFont(MakeFont("MS Sans Serif", 11));
    // Grey background for the edit: red, green and blue are all 0xBE.
    Edit->SetColor(QColor(0xBE, 0xBE, 0xBE));
    Edit->SetBounds(24, 140, 97, 19);
    Edit->setText(QString::fromUtf8("Anonymní"));
    Form.show();
    Save(Grab(&Form), "labels_and_edit");
}

// The game's own windows, as the program makes them, with a store of their own.
void Windows()
{
    // TProgram builds the main window and the others. Their store is the temporary one that main
    // set in XDG_CONFIG_HOME.
    TProgram Program;
    TMainForm& Main = Program.MainForm;
    Main.show();
    // When the main window never appears, a null image is saved so the failure is counted, and
    // none of the later shots are tried.
    if (!QTest::qWaitForWindowExposed(&Main))
        return Save({}, "main_window");
    Save(Grab(&Main), "main_window");
    // Starts a game as the New button would. The timer's handler is then called 42 times directly,
    // so the clock advances with no real time passing.
    Main.NovaButonClick();
    for (int I = 0; I < 42; ++I)
        Main.CasTimer->OnTimer();
    Save(Grab(&Main), "main_window_playing");
    Main.PauzaButonClick();
    Save(Grab(&Main), "main_window_paused");
    // Called a second time after the paused shot, as a second press of the button would be.
    Main.PauzaButonClick();
    // The difficulty panel is grabbed on its own.
    Save(Grab(Main.ObtizPanel), "drop_down");
    Save(Grab(&Program.BestForm), "best_players");
    // These three forms come from calls, unlike BestForm, and are grabbed without being shown.
    Save(Grab(&Program.ZadejForm()), "record_dialog");
    Save(Grab(&Program.HelpForm()), "help");
    Save(Grab(&Program.AboutForm()), "about");
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform is the default, so the gallery runs with no display. A platform set
    // from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows read and write a store: never the player's own.
    QTemporaryDir Config;
    // Set before QApplication exists and before any store is read. The temporary folder is deleted
    // when main returns.
    qputenv("XDG_CONFIG_HOME", Config.path().toLocal8Bit());
    QApplication Application(argc, argv);
    // Fonts and translation are installed before any control is made, so the pictures use them.
    InitFonts();
    InstallQtTranslation();
    // The first argument names the folder; otherwise it is "gallery" under the current folder.
    Folder.setPath(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery"));
    // mkpath(".") creates the folder along with any missing parents, and succeeds when it already
    // exists.
    if (!Folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "zorvak_gallery: cannot make %s\n", qPrintable(Folder.path()));
        return 1;
    }
    ButtonLooks();
    ToggleLooks();
    LabelsAndEdit();
    Windows();
    // Prints the absolute path so the pictures can be found.
    std::printf("%s\n", qPrintable(Folder.absolutePath()));
    return Failures == 0 ? 0 : 1;
}
