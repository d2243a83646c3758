#include "app/Program.h"

#include "board/PuzzleGame.h"
#include "controls/Timer.h"

#include <QApplication>

namespace {

// Closing the main window ends the program, whatever else is shown then.
void Secondary(QWidget& Window)
{
    Window.setAttribute(Qt::WA_QuitOnClose, false);
}

} // namespace

TProgram::TProgram()
    : BestForm(MainForm.SettingsStore.get(), &MainForm)
{
    Secondary(BestForm);
    MainForm.BestForm = &BestForm;
    MainForm.ZadejForm = [this]() -> TZadejForm& { return ZadejForm(); };
    MainForm.HelpForm = [this]() -> THelpForm& { return HelpForm(); };
    MainForm.AboutForm = [this]() -> TAboutForm& { return AboutForm(); };
}

TProgram::~TProgram() = default;

TZadejForm& TProgram::ZadejForm()
{
    if (!FZadejForm) {
        FZadejForm = std::make_unique<TZadejForm>(MainForm.SettingsStore.get(), &BestForm, &MainForm);
        FZadejForm->BoardSize = [this] { return MainForm.PuzzleGame1->Board().Size(); };
        FZadejForm->ElapsedSeconds = [this] { return MainForm.CasTimer->Tag(); };
        Secondary(*FZadejForm);
    }
    return *FZadejForm;
}

THelpForm& TProgram::HelpForm()
{
    if (!FHelpForm)
        Secondary(*(FHelpForm = std::make_unique<THelpForm>(&MainForm)));
    return *FHelpForm;
}

TAboutForm& TProgram::AboutForm()
{
    if (!FAboutForm)
        Secondary(*(FAboutForm = std::make_unique<TAboutForm>(&MainForm)));
    return *FAboutForm;
}

void TProgram::End()
{
    while (QWidget* Open = QApplication::activeModalWidget())
        if (!Open->close())
            break;
    MainForm.Close();
}

void TProgram::CommitData()
{
    if (FZadejForm && FZadejForm->isVisible())
        FZadejForm->StoreRecord();
    MainForm.StorePosition();
}
