// zorvak_session: a private graphical session for scripts. Starts it, prints the variables a
// program in it needs as KEY=VALUE lines, ZORVAK_X_DISPLAY (the X display under any desktop)
// and an empty line, and keeps it until its standard
// input closes or it is told to end; then everything it started goes.
//
//   zorvak_session [--desktop openbox|mutter|sway] [--screen WxH] [--bus] [--monitor WxH+X+Y[*S]]...
//
// Each --monitor carves a monitor out of the screen (under sway an output of scale S).

#include "DesktopSession.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t Ended = 0;

void OnSignal(int)
{
    Ended = 1;
}

} // namespace

int main(int argc, char** argv)
{
    TDesktop Desktop = TDesktop::Bare;
    int Width = 800, Height = 600;
    bool Bus = false;
    std::vector<TMonitorArea> Monitors;
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (Arg == "--desktop" && I + 1 < argc) {
            Desktop = TDesktopSession::DesktopNamed(argv[++I]);
        } else if (Arg == "--screen" && I + 1 < argc && std::sscanf(argv[++I], "%dx%d", &Width, &Height) == 2) {
        } else if (Arg == "--bus") {
            Bus = true;
        } else if (TMonitorArea M; Arg == "--monitor" && I + 1 < argc
                   && std::sscanf(argv[++I], "%dx%d+%d+%d*%lf", &M.Width, &M.Height, &M.X, &M.Y, &M.Scale) >= 4) {
            Monitors.push_back(M);
        } else {
            std::fprintf(stderr, "usage: zorvak_session [--desktop openbox|mutter|sway] [--screen WxH] [--bus] [--monitor WxH+X+Y[*S]]...\n");
            return 2;
        }
    }
    for (const std::string& Tool : TDesktopSession::MissingTools(Desktop, !Monitors.empty())) {
        std::fprintf(stderr, "zorvak_session: missing %s\n", Tool.c_str());
        return 1;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGHUP, OnSignal);
    TDesktopSession Session(Desktop, Width, Height, Bus);
    Session.SetMonitors(Monitors);
    if (!Session.Start()) {
        std::fprintf(stderr, "zorvak_session: %s\n", Session.Error().c_str());
        return 1;
    }
    // Only what the session sets; the rest is the caller's own environment.
    for (const std::string& Entry : Session.ProgramEnvironment())
        for (const char* Name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SWAYSOCK=", "QT_QPA_PLATFORM=", "DBUS_SESSION_BUS_ADDRESS=",
                                 "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "HOME="})
            if (Entry.rfind(Name, 0) == 0)
                std::printf("%s\n", Entry.c_str());
    // Where tools that drive the session (xdotool, import) find it, also on Wayland.
    std::printf("ZORVAK_X_DISPLAY=%s\n\n", Session.Display().c_str());
    std::fflush(stdout);
    char Buffer[256];
    while (!Ended) {
        pollfd Input{STDIN_FILENO, POLLIN, 0};
        if (poll(&Input, 1, 200) > 0 && read(STDIN_FILENO, Buffer, sizeof Buffer) <= 0)
            break;
    }
    return 0;
}
