#include "app/GraphicalSession.h"
#include "app/Program.h"
#ifndef _WIN32
#include "app/QuitSignals.h"
#endif
#include "board/PuzzleGameAccessible.h"
#include "controls/WindowSystem.h"
#include "controls/accessible/Accessibility.h"
#include "services/Fonts.h"
#include "services/QtTranslation.h"

#include <QApplication>
#ifdef _WIN32
#include <QStyle>
#endif
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (const std::string Missing = MissingGraphicalSession(); !Missing.empty()) {
        std::fprintf(stderr, "%s\n", Missing.c_str());
        return 1;
    }
#ifdef _WIN32
    // Wine hands on a Linux session's QT_QPA_PLATFORM, naming a plug-in Windows lacks. FreeType
    // draws the text as on Linux, where Windows' own engines weigh and place it otherwise.
    const QByteArray Platform = qgetenv("QT_QPA_PLATFORM");
    if (!Platform.startsWith("offscreen") && !Platform.startsWith("minimal"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
    WatchDisplayConnection();
    QApplication Application(argc, argv);
    EndDisplayWatch();
    // Ties the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Zorvak"));
#ifdef _WIN32
    // The tiles and boxes take their colours from the palette: Fusion's, as on Linux, not
    // the system's.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
#endif
    InitFonts();
    InstallQtTranslation();
    // Before the first window: Qt keeps the accessible interface it first made for a window.
    InstallAccessibility(QStringLiteral("Zorvak"));
    InstallPuzzleGameAccessibility();

    int Status = 0;
    {
        TProgram Program;
        // A request to end closes the game as "Konec" does, nothing lost; before the session
        // manager ends a session, what would be lost is stored. Windows has no such signals
        // for a program without a console: the end of a session comes as the commit request.
#ifndef _WIN32
        const TQuitSignals QuitSignals([&Program] { Program.End(); });
#endif
#if QT_CONFIG(sessionmanager)
        QObject::connect(&Application, &QGuiApplication::commitDataRequest, &Application,
                         [&Program](QSessionManager&) { Program.CommitData(); });
#endif
        Program.MainForm.show();
        Status = QApplication::exec();
    }
    // The windows are gone and everything is saved by now.
    if (ClientHangsAtExit()) {
        std::fflush(nullptr);
        std::_Exit(Status);
    }
    return Status;
}
