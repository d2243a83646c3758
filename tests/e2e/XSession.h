#pragma once

// One program on a private graphical session, driven like a player: the program with a config
// and runtime folder of its own, the mouse and keys through xdotool, the screen through
// ImageMagick's import. The session (tests/support) may have a desktop on it: a window manager,
// or a Wayland compositor nested in a window on the display, which then shows the program's
// windows and takes the display's mouse and keys for them. Everything it starts dies with it.

#include "DesktopSession.h"
#include "WaylandLog.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class TXSession {
public:
    explicit TXSession(QSize Screen = QSize(800, 600), TDesktop Desktop = TDesktop::Bare);
    ~TXSession();

    TXSession(const TXSession&) = delete;
    TXSession& operator=(const TXSession&) = delete;

    // The tools a session needs, those missing; empty when all are there.
    static QStringList MissingTools(TDesktop Desktop = TDesktop::Bare, bool Monitors = false);
    // The desktop a test run names in ZORVAK_DESKTOP: "openbox", "mutter", "sway", else bare.
    static TDesktop DesktopFromEnvironment();
    static QString DesktopName(TDesktop Desktop);

    // Several monitors side by side on the display, the first the primary one (RandR on X, an
    // output each under sway); set before StartDisplay.
    // Under sway each output has the scale given, 1 by default.
    void SetMonitors(const QList<QRect>& Monitors, const QList<qreal>& Scales = {});

    // Starts the X server and the desktop; false, with the reason in Error(), when they do not
    // come up.
    bool StartDisplay();
    // ":<number>", empty before StartDisplay.
    const QString& Display() const { return FDisplay; }
    QSize ScreenSize() const { return FScreen; }
    TDesktop Desktop() const { return FSession.Desktop(); }
    // The program's windows are a Wayland compositor's: no X window, no X place of theirs.
    bool Wayland() const { return FSession.Wayland(); }
    // The compositor shows them on no screen (a mutter that cannot nest runs headless): no
    // screenshot sees them. The mouse and keys then reach them through the compositor's
    // remote-desktop service, and the program logs what it asks of the compositor and hears
    // back (WAYLAND_DEBUG), which is what tells of its windows.
    bool Headless() const { return FSession.Headless(); }
    // That log, as far as the program wrote it (headless only).
    TWaylandLog ProtocolLog();
    // Where on the compositor's screen the surface's top-left corner is, found with the
    // pointer, which the compositor tells the program its place on (headless only); (-1, -1)
    // when the pointer finds it nowhere.
    QPoint Locate(int Surface);

    // The program's XDG_CONFIG_HOME, empty at first, and the store file in it.
    QString ConfigFolder() const;
    QString StorePath() const;
    QByteArray StoreText() const;
    // A value of the store as text, the section's name in any case; empty when missing.
    QString StoredValue(const QString& Section, const QString& Name) const;

    // Starts the program on the display with Extra added to the environment (LD_PRELOAD and
    // FAKETIME for libfaketime, say). The program's output is kept for Output().
    bool StartProgram(const QString& Program, const QProcessEnvironment& Extra = {});
    bool ProgramRunning() const;
    // The program's process id, for signals; 0 when it does not run.
    qint64 ProgramId() const { return FProgram.processId(); }
    // Ends the program, leaving the display and desktop for the next one.
    void StopProgram();
    // Waits for the program to end by itself; false if it is still running after the timeout.
    bool WaitForExit(int TimeoutMs = 10000);
    int ExitCode() const { return FProgram.exitCode(); }
    QProcess::ExitStatus ExitStatus() const { return FProgram.exitStatus(); }
    // What the program wrote to stdout and stderr so far.
    QString Output();

    // The id of a shown top-level window of exactly that title or role, 0 if none appears in
    // time.
    quint64 WaitForWindow(const QString& Title, int TimeoutMs = 10000);
    // The window's place and size on the screen; empty if it cannot be found.
    QRect WindowGeometry(quint64 Window);
    // The window a window is transient for (WM_TRANSIENT_FOR), 0 if none.
    quint64 TransientFor(quint64 Window);
    // The sizes of the window's icon (_NET_WM_ICON).
    QList<QSize> IconSizes(quint64 Window);
    // Whether the window manager leaves the window alone (override-redirect).
    bool OverrideRedirect(quint64 Window);

    // Under sway: runs a command of sway's (swaymsg), such as "[title=x] move position 10 20";
    // false if sway refused it.
    bool SwayCommand(const QString& Command);

    void MoveMouse(QPoint At);
    void MouseDown(int Button = 1);
    void MouseUp(int Button = 1);
    void Click(QPoint At, int Button = 1);
    // Press at From, move to To in a few steps, release there; with a key held throughout
    // when one is named ("super": the compositor's own move of the window under the pointer).
    void Drag(QPoint From, QPoint To, const QString& HeldKey = {});
    // A key by its X keysym name: "Left", "Return", "a".
    void Key(const QString& KeySym);

    // The whole screen; a null image if it cannot be taken.
    QImage Screenshot();
    // A rectangle of the screen.
    QImage Screenshot(const QRect& Area) { return Screenshot().copy(Area); }

    // Asks Condition every 50 ms until it holds; false if it never did within the timeout.
    static bool WaitUntil(const std::function<bool()>& Condition, int TimeoutMs = 10000);

    // Ends the program, then the X server; safe to call more than once.
    void Stop();

    // For a test's cleanup(): a failed test function leaves failed_<function>.png beside the test.
    void NoteTestEnd();
    // For cleanupTestCase(): stops, and shows the program's output if any test function failed.
    void Finish();

    // Why the last start failed.
    const QString& Error() const { return FError; }

private:
    bool FAnyFailed = false;

    // Adds what the program wrote since to FOutput.
    void Collect();
    // A call to the compositor's remote-desktop session, started on the first; false when it
    // fails.
    bool Remote(const QString& Method, const QList<QVariant>& Arguments);
    void RemoteKey(const QString& KeySym, bool Pressed);

    // Runs a tool on the display and returns what it printed; empty on failure.
    QByteArray Run(const QString& Tool, const QStringList& Arguments, int TimeoutMs = 10000);
    static void StopProcess(QProcess& Process);

    QSize FScreen;
    TDesktopSession FSession;
    QProcess FProgram;
    QString FDisplay;
    QString FError;
    QByteArray FOutput;
    // The remote-desktop session's object, and where its pointer is (headless).
    QString FRemoteSession;
    QPoint FPointer;
};
