#pragma once

#include "app/MainUnit.h"
#include "info/AboutUnit.h"
#include "info/HelpUnit.h"
#include "scores/BestUnit.h"
#include "scores/ZadejUnit.h"

// The program's five windows, made in this order and living until it ends. The main window
// opens the store that the best-players window reads while it is made; the four others stay
// hidden but for their modal showings.
class TProgram {
public:
    TProgram();

    TMainForm MainForm;
    TBestForm BestForm;
    TZadejForm ZadejForm;
    THelpForm HelpForm;
    TAboutForm AboutForm;
};
