#include "app/Program.h"
#include "art/Art.h"
#include "controls/Fonts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    // Ties the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Zorvak"));
    InitFonts();
    QApplication::setWindowIcon(AppIcon());

    TProgram Program;
    Program.MainForm.show();
    return QApplication::exec();
}
