#include "app/Program.h"

#include "board/PuzzleGame.h"
#include "controls/Timer.h"

namespace {

// Closing the main window ends the program, whatever else is shown then.
template <class TWindow>
TWindow& Secondary(TWindow& Window)
{
    Window.setAttribute(Qt::WA_QuitOnClose, false);
    return Window;
}

} // namespace

TProgram::TProgram()
    : BestForm(MainForm.SettingsStore.get())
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
        FZadejForm = std::make_unique<TZadejForm>(MainForm.SettingsStore.get(), &BestForm);
        FZadejForm->BoardSize = [this] { return MainForm.PuzzleGame1->Size(); };
        FZadejForm->ElapsedSeconds = [this] { return MainForm.CasTimer->Tag(); };
        Secondary(*FZadejForm);
    }
    return *FZadejForm;
}

THelpForm& TProgram::HelpForm()
{
    if (!FHelpForm)
        FHelpForm = std::make_unique<THelpForm>();
    return Secondary(*FHelpForm);
}

TAboutForm& TProgram::AboutForm()
{
    if (!FAboutForm)
        FAboutForm = std::make_unique<TAboutForm>();
    return Secondary(*FAboutForm);
}
