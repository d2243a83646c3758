#pragma once

// A private graphical session for tests and benchmarks: Xvfb on a free display, a folder of
// the session's own (home, config, a 0700 runtime folder), and on request a private D-Bus
// session bus and a desktop: an X11 window manager (openbox), or a Wayland compositor nested
// in a window on the display (mutter or sway), which then shows the programs' windows and
// takes the display's mouse and keys for them. Everything it starts dies with it.
//
// A mutter that cannot nest (mutter 49 and later) runs headless, on a virtual monitor of the
// display's size: the programs' windows are then shown on no screen, and reach the display's
// mouse and keys no more; mutter's remote-desktop service on the session bus drives them.
//
// sway refuses to run as root: a session run by root then runs sway, and every program it
// starts for the session, as the unprivileged user "nobody", and hands the folder to it.
// Plain C++ (POSIX), so that programs without Qt use it too; `zorvak_session` offers it to
// scripts.

#include <sys/types.h>

#include <string>
#include <vector>

// A monitor carved out of the X screen (RandR), in the screen's pixels; under sway an output
// in a window of the display at that place, with sway's scale.
struct TMonitorArea {
    int X;
    int Y;
    int Width;
    int Height;
    double Scale = 1;
};

enum class TDesktop { Bare,
                      Openbox,
                      Mutter,
                      Sway };

class TDesktopSession {
public:
    TDesktopSession(TDesktop Desktop, int Width, int Height, bool Bus = false);
    ~TDesktopSession();

    TDesktopSession(const TDesktopSession&) = delete;
    TDesktopSession& operator=(const TDesktopSession&) = delete;

    // "openbox", "mutter", "sway", else bare.
    static TDesktop DesktopNamed(const std::string& Name);
    static std::string Describe(TDesktop Desktop);
    // Whether this mutter can run nested in a window on the X display: mutter 49 and later
    // cannot, and run headless instead. ZORVAK_MUTTER_HEADLESS=1 asks for headless anyway, to
    // try that way on a release that nests.
    static bool MutterNests();
    // The tools a session needs that are missing; empty when all are there.
    static std::vector<std::string> MissingTools(TDesktop Desktop, bool Monitors = false);

    // Several monitors side by side on the one X screen, the first the primary one, instead of
    // the screen as one monitor; set before Start. sway makes an output of each, in a row.
    void SetMonitors(const std::vector<TMonitorArea>& Monitors) { FMonitors = Monitors; }
    const std::vector<TMonitorArea>& Monitors() const { return FMonitors; }

    // Starts the X server, the bus and the desktop; false, with the reason in Error(), when
    // they do not come up.
    bool Start();
    // Ends the desktop, the bus and the server; safe to call twice. The folder goes with the
    // session.
    void Stop();

    TDesktop Desktop() const { return FDesktop; }
    // The programs' windows are a Wayland compositor's: no X window, no X place of theirs.
    bool Wayland() const { return FDesktop == TDesktop::Mutter || FDesktop == TDesktop::Sway; }
    // The compositor shows the programs' windows on no screen (mutter that cannot nest).
    bool Headless() const { return FHeadless; }
    // ":<number>", empty before Start.
    const std::string& Display() const { return FDisplay; }
    // The compositor's socket name in RuntimeFolder(), empty without one.
    const std::string& WaylandDisplay() const { return FWaylandDisplay; }
    const std::string& BusAddress() const { return FBusAddress; }
    const std::string& Folder() const { return FFolder; }
    std::string RuntimeFolder() const { return FFolder + "/runtime"; }
    // The programs' XDG_CONFIG_HOME, empty at first.
    std::string ConfigFolder() const { return FFolder + "/config"; }

    // The environment of a program in the session: this process's, without the outer
    // session's display, bus and platform, with the session's (on Wayland no DISPLAY: no way
    // back to the X server; under sway its control socket, SWAYSOCK, as sway gives it), its own
    // config, runtime and home folders.
    std::vector<std::string> ProgramEnvironment() const;
    // What goes before a program's command so that it runs as the session's user (setpriv
    // and its arguments); empty when that is this process's.
    std::vector<std::string> RunAs() const;

    // Starts Command with Environment (KEY=VALUE entries), its output to OutputFd (or
    // nothing), dying with this process; -1 when it cannot start.
    static pid_t Spawn(const std::vector<std::string>& Command, const std::vector<std::string>& Environment,
                       int OutputFd = -1, int KeepFd = -1);
    // Asks a process to end, kills it if it has not after a while, and reaps it.
    static void End(pid_t& Pid);

    const std::string& Error() const { return FError; }

private:
    bool StartServer();
    bool CarveMonitors();
    // Puts the windows of sway's outputs where the monitors lie on the display.
    bool PlaceOutputs();
    bool StartBus();
    bool StartDesktop();
    // Lets sway's user into the folder.
    bool HandOver();
    std::string DesktopLog() const;

    TDesktop FDesktop;
    int FWidth;
    int FHeight;
    bool FBus;
    bool FAsNobody = false;
    bool FHeadless = false;
    std::string FFolder;
    std::string FDisplay;
    std::string FWaylandDisplay;
    std::string FBusAddress;
    std::string FSwaySocket;
    std::string FError;
    std::vector<TMonitorArea> FMonitors;
    pid_t FServerPid = -1;
    pid_t FBusPid = -1;
    pid_t FDesktopPid = -1;
};
