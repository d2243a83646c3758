#include "app/Program.h"

#include "services/ErrorBox.h"

#include <QApplication>

namespace {

// Closing the main window ends the program, whatever else is shown then.
void Secondary(QWidget& Window)
{
    Window.setAttribute(Qt::WA_QuitOnClose, false);
}

} // namespace

TProgram::TProgram()
    : Store("zorvak.ini")
    , Game(Store)
    , MainForm(Game, Store)
    , BestForm(Game, &MainForm)
{
    Secondary(BestForm);
    try {
        Game.LoadBestResults();
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
    MainForm.BestForm = &BestForm;
    MainForm.ZadejForm = [this]() -> TZadejForm& { return ZadejForm(); };
    MainForm.HelpForm = [this]() -> THelpForm& { return HelpForm(); };
    MainForm.AboutForm = [this]() -> TAboutForm& { return AboutForm(); };
}

TProgram::~TProgram() = default;

TZadejForm& TProgram::ZadejForm()
{
    if (!FZadejForm) {
        FZadejForm = std::make_unique<TZadejForm>(Game, &MainForm);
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
    // A record whose dialog was still to open keeps the name the dialog would have offered.
    if (Game.Record()) {
        ZadejForm().StoreRecord();
        Game.DropRecord();
    }
    MainForm.Close();
}

void TProgram::CommitData()
{
    // The record stays with its dialog, which a later name may change.
    if (Game.Record())
        ZadejForm().StoreRecord();
    MainForm.StorePosition();
}
