#include "app/Program.h"

#include "board/PuzzleGame.h"
#include "controls/Timer.h"

TProgram::TProgram()
    : BestForm(MainForm.SettingsStore.get())
    , ZadejForm(MainForm.SettingsStore.get(), &BestForm)
{
    MainForm.BestForm = &BestForm;
    MainForm.ZadejForm = &ZadejForm;
    MainForm.HelpForm = &HelpForm;
    MainForm.AboutForm = &AboutForm;
    ZadejForm.BoardSize = [this] { return MainForm.PuzzleGame1->Size(); };
    ZadejForm.ElapsedSeconds = [this] { return MainForm.CasTimer->Tag(); };

    // Closing the main window ends the program, whatever else is shown then.
    for (QWidget* Window : std::initializer_list<QWidget*>{&BestForm, &ZadejForm, &HelpForm, &AboutForm})
        Window->setAttribute(Qt::WA_QuitOnClose, false);
}
