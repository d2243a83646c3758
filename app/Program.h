#pragma once

#include "app/MainUnit.h"
#include "game/Game.h"
#include "info/AboutUnit.h"
#include "info/HelpUnit.h"
#include "scores/BestUnit.h"
#include "scores/ZadejUnit.h"
#include "store/SettingsStore.h"

#include <memory>

// The program: the store, the game kept in it, and the windows that show the game. The main
// window reads its place and the difficulty as it is made, then the best results are loaded;
// the record dialog, help and about windows, whose content never depends on when they were
// made, are made at their first use, so that start-up does not wait for them. All but the main
// window stay hidden but for their modal showings, and every one lives until the program ends.
// They are the main window's dialogs, kept above it by the window system; being made after it,
// they go before it.
class TProgram {
public:
    TProgram();
    ~TProgram();

    TSettingsStore Store;
    TGame Game;
    TMainForm MainForm;
    TBestForm BestForm;

    TZadejForm& ZadejForm();
    THelpForm& HelpForm();
    TAboutForm& AboutForm();

    // Ends the game as "Konec" does, whatever is open: the open windows close first, the top
    // one first, so that the record dialog keeps its record, as does one earned whose dialog
    // has not opened yet.
    void End();
    // The session manager's request before a session may end: what the end would keep is
    // stored now, the record earned and the window's place, and the game
    // goes on, for the session may not end after all.
    void CommitData();

private:
    std::unique_ptr<TZadejForm> FZadejForm;
    std::unique_ptr<THelpForm> FHelpForm;
    std::unique_ptr<TAboutForm> FAboutForm;
};
