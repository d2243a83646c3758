/*
 * Builds a private graphical session out of child processes: Xvfb first, then on request a D-Bus
 * daemon, then a window manager or Wayland compositor, each given an environment with the outer
 * session's variables removed. Start runs these steps in order and stops at the first failure,
 * leaving the reason in FError. Each step uses state an earlier one set, such as FDisplay from the
 * server and FBusAddress from the bus. Readiness is learned either from a line the child writes to
 * a pipe, or by polling with Await until a socket, a root-window property or window sizes appear.
 * Stop ends the children in reverse order, and the destructor then deletes the temporary folder.
 */
#include "DesktopSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Read directly so that InnerEnvironment copies every variable of this process, including ones no
// caller names.
extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

// Generous: a compositor starting its renderer on a busy machine takes its time.
constexpr auto StartTimeout = std::chrono::seconds(30);
// The user sway runs as when root starts the session.
constexpr uid_t NobodyId = 65534;
// mutter's socket in the runtime folder; sway picks its own name.
const char* const MutterSocket = "zorvak-session";

// Variables of the outer session that must not leak into this one.
const char* const Outer[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY",
                             "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME",
                             "SWAYSOCK", "AT_SPI_BUS_ADDRESS"};

// Matches only the exact name followed by '='. For example, "HOMEDIR=/x" is not named "HOME"
// because the fifth character is 'D', and a bare "HOME" with no '=' fails the size test.
bool Named(const std::string& Entry, const char* Name)
{
    const std::size_t Length = std::strlen(Name);
    return Entry.compare(0, Length, Name) == 0 && Entry.size() > Length && Entry[Length] == '=';
}

// Every child starts from this copy of the environment with each Outer entry removed, so it cannot
// reach the caller's display, bus or home; callers then append the session's own values.
std::vector<std::string> InnerEnvironment()
{
    std::vector<std::string> Result;
    for (char** Var = environ; *Var; ++Var) {
        const std::string Entry = *Var;
        bool Drop = false;
        for (const char* Name : Outer)
            Drop = Drop || Named(Entry, Name);
        if (!Drop)
            Result.push_back(Entry);
    }
    return Result;
}

// Splits PATH at colons and asks whether Tool is executable in each piece. Allowing Start == size
// lets a trailing empty piece be tried: for "/a:" the second pass has Start 3 and End 3 and tests
// "/Tool". When PATH is unset, "/usr/bin:/bin" is searched.
bool OnPath(const std::string& Tool)
{
    const char* Path = std::getenv("PATH");
    std::string Dirs = Path ? Path : "/usr/bin:/bin";
    std::size_t Start = 0;
    while (Start <= Dirs.size()) {
        const std::size_t End = std::min(Dirs.find(':', Start), Dirs.size());
        if (access((Dirs.substr(Start, End - Start) + "/" + Tool).c_str(), X_OK) == 0)
            return true;
        Start = End + 1;
    }
    return false;
}

// The first line a process writes to Fd, within the deadline; empty if none.
std::string ReadLine(int Fd, TClock::time_point Deadline)
{
    std::string Line;
    for (;;) {
        // The remaining time is recomputed before each byte, so the whole line shares the one
        // deadline.
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count();
        pollfd Poll{Fd, POLLIN, 0};
        // A timeout, a poll error or a closed pipe all yield an empty string, which callers treat
        // as failure; any partial line is dropped.
        if (Left <= 0 || poll(&Poll, 1, int(Left)) <= 0)
            return {};
        char C;
        // Reads one byte at a time so nothing past the newline is consumed.
        if (read(Fd, &C, 1) != 1)
            return {};
        if (C == '\n')
            return Line;
        Line += C;
    }
}

// Asks Condition every 20 ms until it holds or the time is up.
template <typename TCondition>
bool Await(TCondition Condition)
{
    const auto Deadline = TClock::now() + StartTimeout;
    while (!Condition()) {
        if (TClock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Running(pid_t Pid)
{
    // WNOHANG returning 0 means the child exists and has not exited. An exited child is reaped
    // here, and later calls report it not running too. The Pid > 0 test keeps waitpid from being
    // asked about any child.
    return Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0;
}

} // namespace

bool TDesktopSession::MutterNests()
{
    // The override is checked before mutter is run, so headless can be forced without starting it.
    const char* Wanted = std::getenv("ZORVAK_MUTTER_HEADLESS");
    if (Wanted && std::strcmp(Wanted, "1") == 0)
        return false;
    FILE* Pipe = popen("mutter --help 2>&1", "r");
    // When mutter --help cannot be started, nesting is assumed.
    if (!Pipe)
        return true;
    std::string Help;
    char Buffer[512];
    while (std::fgets(Buffer, sizeof Buffer, Pipe))
        Help += Buffer;
    pclose(Pipe);
    return Help.find("--nested") != std::string::npos;
}

// Mutter always gets a bus. Sway runs as nobody only when the effective uid is root. MutterNests,
// which starts a process, is called only for Mutter because of the && short-circuit.
TDesktopSession::TDesktopSession(TDesktop Desktop, int Width, int Height, bool Bus)
    : FDesktop(Desktop)
    , FWidth(Width)
    , FHeight(Height)
    , FBus(Bus || Desktop == TDesktop::Mutter)
    , FAsNobody(Desktop == TDesktop::Sway && geteuid() == 0)
    , FHeadless(Desktop == TDesktop::Mutter && !MutterNests())
{
    const char* Tmp = std::getenv("TMPDIR");
    // mkdtemp rewrites the X's in place; on failure FFolder stays empty, and Start reports that.
    std::string Template = std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/zorvak-session.XXXXXX";
    if (mkdtemp(Template.data()))
        FFolder = Template;
    for (const char* Sub : {"/config", "/home", "/runtime"})
        mkdir((FFolder + Sub).c_str(), 0700);
}

TDesktopSession::~TDesktopSession()
{
    // Children are ended before the folder is removed. The error_code overload swallows removal
    // errors so the destructor does not throw.
    Stop();
    std::error_code Ignored;
    if (!FFolder.empty())
        std::filesystem::remove_all(FFolder, Ignored);
}

// Any other name, the empty one included, gives Bare.
TDesktop TDesktopSession::DesktopNamed(const std::string& Name)
{
    if (Name == "openbox")
        return TDesktop::Openbox;
    if (Name == "mutter")
        return TDesktop::Mutter;
    if (Name == "sway")
        return TDesktop::Sway;
    return TDesktop::Bare;
}

std::string TDesktopSession::Describe(TDesktop Desktop)
{
    switch (Desktop) {
    case TDesktop::Openbox:
        return "openbox";
    case TDesktop::Mutter:
        return "mutter (Wayland, nested)";
    case TDesktop::Sway:
        return "sway (Wayland, nested)";
    default:
        return "no window manager";
    }
}

// Xvfb is always needed. A monitor layout needs xrandr, or xwininfo under sway, whose outputs are
// placed by moving windows instead.
std::vector<std::string> TDesktopSession::MissingTools(TDesktop Desktop, bool Monitors)
{
    std::vector<std::string> Needed{"Xvfb"};
    if (Monitors)
        Needed.push_back(Desktop == TDesktop::Sway ? "xwininfo" : "xrandr");
    if (Desktop == TDesktop::Openbox)
        Needed.insert(Needed.end(), {"openbox", "xprop"});
    if (Desktop == TDesktop::Mutter)
        Needed.insert(Needed.end(), {"mutter", "dbus-daemon"});
    if (Desktop == TDesktop::Sway)
        Needed.insert(Needed.end(), {"sway", "setpriv"});
    std::vector<std::string> Missing;
    for (const std::string& Tool : Needed)
        if (!OnPath(Tool))
            Missing.push_back(Tool);
    return Missing;
}

pid_t TDesktopSession::Spawn(const std::vector<std::string>& Command, const std::vector<std::string>& Environment,
                             int OutputFd, int KeepFd)
{
    // Pointer arrays are built in the parent, so the child does no allocation between fork and
    // exec; the strings live in the caller's vectors until then.
    std::vector<char*> Argv, Envp;
    for (const std::string& Arg : Command)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    Argv.push_back(nullptr);
    for (const std::string& Entry : Environment)
        Envp.push_back(const_cast<char*>(Entry.c_str()));
    Envp.push_back(nullptr);
    const pid_t Parent = getpid();
    const pid_t Pid = fork();
    // The parent gets the child's pid, or -1 when fork fails.
    if (Pid != 0)
        return Pid;
    // Should the test or benchmark be killed, what it started goes too.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl ran, no death signal would ever come, so the reparented
    // child leaves at once.
    if (getppid() != Parent)
        _exit(127);
    // Standard input always reads /dev/null; output and errors go to OutputFd when one is given.
    const int Null = open("/dev/null", O_RDWR);
    dup2(Null, STDIN_FILENO);
    dup2(OutputFd >= 0 ? OutputFd : Null, STDOUT_FILENO);
    dup2(OutputFd >= 0 ? OutputFd : Null, STDERR_FILENO);
    // Clearing close-on-exec on KeepFd alone lets Xvfb or dbus-daemon write to the descriptor
    // number on its command line, while every other O_CLOEXEC descriptor closes.
    if (KeepFd >= 0)
        fcntl(KeepFd, F_SETFD, 0);
    execvpe(Argv[0], Argv.data(), Envp.data());
    // Reached only when exec fails. _exit skips the atexit handlers and the stdio buffers copied
    // from the parent.
    _exit(127);
}

// Sends SIGTERM, polls every 10 ms for up to 3 s, then sends SIGKILL and waits blocking. Setting
// Pid to -1 makes a second call return at once.
void TDesktopSession::End(pid_t& Pid)
{
    if (Pid <= 0)
        return;
    kill(Pid, SIGTERM);
    const auto Deadline = TClock::now() + std::chrono::seconds(3);
    while (waitpid(Pid, nullptr, WNOHANG) == 0) {
        if (TClock::now() > Deadline) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Pid = -1;
}

bool TDesktopSession::Start()
{
    if (FFolder.empty()) {
        FError = "cannot make a session folder";
        return false;
    }
    // The folder goes to nobody before any child starts, so sway can use folders root created.
    if (FAsNobody && !HandOver())
        return false;
    // The bus and the desktop need FDisplay, and the desktop reads FBusAddress, so the order is
    // fixed; when FBus is false the bus is skipped.
    return StartServer() && (!FBus || StartBus()) && StartDesktop();
}

bool TDesktopSession::HandOver()
{
    std::error_code Error;
    // Each entry is lchowned without following links, and the last failure's errno is kept. The
    // folder itself is chowned afterwards, and any failure becomes FError.
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(FFolder, Error))
        if (lchown(Entry.path().c_str(), NobodyId, NobodyId) != 0)
            Error = std::error_code(errno, std::generic_category());
    if (Error || chown(FFolder.c_str(), NobodyId, NobodyId) != 0) {
        FError = "cannot hand " + FFolder + " to the unprivileged user";
        return false;
    }
    return true;
}

bool TDesktopSession::StartServer()
{
    int Pipe[2];
    // O_CLOEXEC keeps both ends out of every child except the write end Spawn is told to keep.
    if (pipe2(Pipe, O_CLOEXEC) != 0) {
        FError = "pipe";
        return false;
    }
    // The server picks a free display and writes its number to the pipe once it takes
    // clients; a program started again right after its previous run finds it still there.
    const std::string Screen = std::to_string(FWidth) + "x" + std::to_string(FHeight) + "x24";
    FServerPid = Spawn({"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen", "0", Screen, "-nolisten", "tcp",
                        "-noreset"},
                       InnerEnvironment(), -1, Pipe[1]);
    // Closing the parent's write end lets ReadLine see end-of-file, rather than wait out the
    // deadline, if Xvfb dies before writing.
    close(Pipe[1]);
    const std::string Number = ReadLine(Pipe[0], TClock::now() + StartTimeout);
    close(Pipe[0]);
    if (Number.empty()) {
        FError = "Xvfb gave no display number";
        return false;
    }
    // A line "7" gives ":7".
    FDisplay = ":" + Number;
    // xrandr carves monitors only when some are set and the desktop is not sway, which uses
    // PlaceOutputs instead.
    return FMonitors.empty() || FDesktop == TDesktop::Sway || CarveMonitors();
}

bool TDesktopSession::CarveMonitors()
{
    std::vector<std::string> Environment = InnerEnvironment();
    Environment.push_back("DISPLAY=" + FDisplay);
    // The first takes the screen's one output, and with it the primary mark and the place of
    // the monitor the server made of the whole screen; the others have none. RandR wants a
    // size in millimetres too: 96 dots per inch.
    std::vector<std::string> Command{"xrandr"};
    // Millimetres come from pixels at 96 dpi as px * 254 / 960 in integer arithmetic. For example,
    // {1920, 1080, 0, 0} gives "1920/508x1080/285+0+0" for S0, since 1080 * 254 / 960 is 285.75
    // truncated.
    for (std::size_t I = 0; I < FMonitors.size(); ++I) {
        const TMonitorArea& M = FMonitors[I];
        Command.insert(Command.end(), {"--setmonitor", "S" + std::to_string(I), std::to_string(M.Width) + "/" + std::to_string(M.Width * 254 / 960) + "x" + std::to_string(M.Height) + "/" + std::to_string(M.Height * 254 / 960) + "+" + std::to_string(M.X) + "+" + std::to_string(M.Y), I == 0 ? "screen" : "none"});
    }
    Command.insert(Command.end(), {"--output", "screen", "--primary"});
    pid_t Pid = Spawn(Command, Environment);
    int Status = -1;
    // Success requires xrandr to start, be reaped, and exit normally with status 0.
    if (Pid < 0 || waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        FError = "xrandr could not set the monitors";
        return false;
    }
    return true;
}

bool TDesktopSession::StartBus()
{
    // A session bus of the session's own, its socket in the runtime folder.
    const std::string Config = FFolder + "/bus.conf";
    // The temporary ofstream is flushed and closed at the end of this statement, before
    // dbus-daemon reads the file. unix:dir= puts the bus socket inside the private runtime folder.
    std::ofstream(Config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:dir="
                          << RuntimeFolder()
                          << "</listen>\n"
                             "  <standard_session_servicedirs/>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0) {
        FError = "pipe";
        return false;
    }
    std::vector<std::string> Environment = InnerEnvironment();
    Environment.push_back("DISPLAY=" + FDisplay);
    Environment.push_back("XDG_RUNTIME_DIR=" + RuntimeFolder());
    // --nofork keeps the daemon as the spawned pid, so End can stop it; --print-address writes to
    // the kept pipe end.
    FBusPid = Spawn({"dbus-daemon", "--config-file=" + Config, "--nofork", "--print-address=" + std::to_string(Pipe[1])},
                    Environment, -1, Pipe[1]);
    close(Pipe[1]);
    FBusAddress = ReadLine(Pipe[0], TClock::now() + StartTimeout);
    close(Pipe[0]);
    if (FBusAddress.empty()) {
        FError = "dbus-daemon gave no address";
        return false;
    }
    return true;
}

std::string TDesktopSession::DesktopLog() const
{
    // A missing log gives an empty string. Only the last 3000 characters are kept: from a
    // 5000-character log, characters 2000 to 4999.
    std::ifstream Log(FFolder + "/desktop.log");
    std::string Text((std::istreambuf_iterator<char>(Log)), std::istreambuf_iterator<char>());
    return Text.size() > 3000 ? Text.substr(Text.size() - 3000) : Text;
}

bool TDesktopSession::StartDesktop()
{
    if (FDesktop == TDesktop::Bare)
        return true;
    std::vector<std::string> Environment = InnerEnvironment();
    Environment.push_back("DISPLAY=" + FDisplay);
    Environment.push_back("XDG_RUNTIME_DIR=" + RuntimeFolder());
    Environment.push_back("XDG_CONFIG_HOME=" + FFolder + "/desktop-config");
    Environment.push_back("HOME=" + FFolder + "/home");
    if (!FBusAddress.empty())
        Environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + FBusAddress);
    // Spawn duplicates Log onto output and errors, and the duplicates lose close-on-exec. If open
    // fails, Log is -1 and output goes to /dev/null.
    const int Log = open((FFolder + "/desktop.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> Command;
    switch (FDesktop) {
    case TDesktop::Openbox:
        Command = {"openbox", "--sm-disable"};
        break;
    case TDesktop::Mutter:
        // Headless mutter draws into no window, so it gets a virtual monitor of the screen's size.
        // Both forms fix the socket name that the readiness check looks for.
        if (FHeadless)
            Command = {"mutter", "--headless", "--virtual-monitor", std::to_string(FWidth) + "x" + std::to_string(FHeight),
                       "--wayland", "--no-x11", std::string("--wayland-display=") + MutterSocket};
        else
            Command = {"mutter", "--nested", "--wayland", "--no-x11", std::string("--wayland-display=") + MutterSocket};
        FWaylandDisplay = MutterSocket;
        break;
    default: {
        // Drawn with the processor into a window on the X display, without Xwayland: the
        // programs are Wayland's. Otherwise sway's own defaults.
        const std::string Config = FFolder + "/sway.conf";
        std::ofstream Text(Config);
        Text << "xwayland disable\n";
        // Side by side in sway's own layout, where an output is as wide as its scale makes it.
        double Left = 0;
        for (std::size_t I = 0; I < FMonitors.size(); ++I) {
            const TMonitorArea& M = FMonitors[I];
            Text << "output X11-" << I + 1 << " mode " << M.Width << "x" << M.Height << " position " << Left << " 0 scale "
                 << M.Scale << "\n";
            Left += M.Width / M.Scale;
        }
        Text.close();
        // With one monitor or none the variable is left out.
        if (FMonitors.size() > 1)
            Environment.push_back("WLR_X11_OUTPUTS=" + std::to_string(FMonitors.size()));
        // sway, run as nobody, reads this file that root wrote.
        if (FAsNobody && lchown(Config.c_str(), NobodyId, NobodyId) != 0) {
            FError = "cannot hand " + Config + " to the unprivileged user";
            return false;
        }
        // Empty unless sway runs as nobody; then setpriv comes first.
        Command = RunAs();
        Command.insert(Command.end(), {"sway", "--config", Config});
        Environment.insert(Environment.end(), {"WLR_BACKENDS=x11", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
        break;
    }
    }
    FDesktopPid = Spawn(Command, Environment, Log);
    close(Log);

    bool Up = false;
    if (FDesktop == TDesktop::Openbox) {
        // A window manager that runs names itself on the root window.
        const std::string Ask = "DISPLAY=" + FDisplay + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
        // The condition also returns true when the desktop has exited, ending the wait early; the
        // check after Await tells the two cases apart.
        Up = Await([&] {
            if (!Running(FDesktopPid))
                return true;
            FILE* Pipe = popen(Ask.c_str(), "r");
            char Buffer[256] = {};
            const bool Named = Pipe && std::fgets(Buffer, sizeof Buffer, Pipe) && std::strstr(Buffer, "window id");
            if (Pipe)
                pclose(Pipe);
            return Named;
        });
    } else {
        // A compositor that runs has made its socket.
        Up = Await([&] {
            if (!Running(FDesktopPid))
                return true;
            // mutter's socket name is fixed, so the file's existence is the sign it is ready.
            if (FDesktop == TDesktop::Mutter)
                return access((RuntimeFolder() + "/" + FWaylandDisplay).c_str(), F_OK) == 0;
            // sway names its sockets itself; its programs learn its control socket too.
            if (DIR* Dir = opendir(RuntimeFolder().c_str())) {
                // Takes a "wayland-" name containing no dot, which skips files such as a ".lock"
                // beside the socket. The session is ready only once both the Wayland socket and
                // the IPC socket have been seen, possibly across several polls.
                while (const dirent* Entry = readdir(Dir)) {
                    const std::string Name = Entry->d_name;
                    if (Name.rfind("wayland-", 0) == 0 && Name.find('.') == std::string::npos)
                        FWaylandDisplay = Name;
                    if (Name.rfind("sway-ipc.", 0) == 0)
                        FSwaySocket = RuntimeFolder() + "/" + Name;
                }
                closedir(Dir);
            }
            return !FWaylandDisplay.empty() && !FSwaySocket.empty();
        });
    }
    // Either Await timed out or the desktop exited; the log tail goes into the error.
    if (!Up || !Running(FDesktopPid)) {
        FError = Describe(FDesktop) + (FHeadless ? " (headless)" : "") + " did not come up: " + DesktopLog();
        return false;
    }
    // Only sway with two or more monitors has windows to move.
    return FDesktop != TDesktop::Sway || FMonitors.size() < 2 || PlaceOutputs();
}

bool TDesktopSession::PlaceOutputs()
{
    // The outputs' windows, made in the outputs' order, come up at the display's corner. Once
    // each has its output's size, each goes to its monitor's place.
    const std::string Ask = "DISPLAY=" + FDisplay + " xwininfo -root -children 2>/dev/null";
    std::vector<unsigned long> Windows;
    // Each poll lists the root's children again. A line counts when it starts with a hex id and
    // has "): () WxH" after the name. The poll succeeds once the number of parsed windows equals
    // the number of monitors and the size matches reach that number too.
    const bool Sized = Await([&] {
        Windows.clear();
        std::size_t Matching = 0;
        FILE* Pipe = popen(Ask.c_str(), "r");
        char Line[512];
        while (Pipe && std::fgets(Line, sizeof Line, Pipe)) {
            unsigned long Id = 0;
            int Width = 0, Height = 0;
            const char* Size = std::strstr(Line, "):");
            if (std::sscanf(Line, " 0x%lx", &Id) != 1 || !Size || std::sscanf(Size, "): () %dx%d", &Width, &Height) != 2)
                continue;
            Windows.push_back(Id);
            for (const TMonitorArea& M : FMonitors)
                Matching += M.Width == Width && M.Height == Height;
        }
        if (Pipe)
            pclose(Pipe);
        return Windows.size() == FMonitors.size() && Matching >= FMonitors.size();
    });
    if (!Sized) {
        FError = "sway's outputs did not take their sizes: " + DesktopLog();
        return false;
    }
    // Ascending ids are taken as the order the windows were made, so Windows[I] pairs with
    // FMonitors[I].
    std::sort(Windows.begin(), Windows.end());
    std::vector<std::string> Environment = InnerEnvironment();
    Environment.push_back("DISPLAY=" + FDisplay);
    for (std::size_t I = 0; I < Windows.size(); ++I) {
        pid_t Pid = Spawn({"xdotool", "windowmove", std::to_string(Windows[I]), std::to_string(FMonitors[I].X),
                           std::to_string(FMonitors[I].Y)},
                          Environment);
        int Status = -1;
        // Any xdotool failure stops placement, and the session reports failure.
        if (Pid < 0 || waitpid(Pid, &Status, 0) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
            FError = "xdotool could not place sway's outputs";
            return false;
        }
    }
    return true;
}

std::vector<std::string> TDesktopSession::RunAs() const
{
    // An empty prefix lets callers prepend it unconditionally.
    if (!FAsNobody)
        return {};
    // The death signal set at the start does not outlive the change of user: set it again.
    return {"setpriv", "--reuid=" + std::to_string(NobodyId), "--regid=" + std::to_string(NobodyId),
            "--clear-groups", "--pdeathsig=KILL", "--"};
}

std::vector<std::string> TDesktopSession::ProgramEnvironment() const
{
    std::vector<std::string> Environment = InnerEnvironment();
    // On Wayland no DISPLAY is given at all; on X11 Qt is told to use xcb.
    if (Wayland()) {
        Environment.push_back("WAYLAND_DISPLAY=" + FWaylandDisplay);
        Environment.push_back("QT_QPA_PLATFORM=wayland");
    } else {
        Environment.push_back("DISPLAY=" + FDisplay);
        Environment.push_back("QT_QPA_PLATFORM=xcb");
    }
    if (!FBusAddress.empty())
        Environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + FBusAddress);
    if (!FSwaySocket.empty())
        Environment.push_back("SWAYSOCK=" + FSwaySocket);
    Environment.push_back("XDG_RUNTIME_DIR=" + RuntimeFolder());
    Environment.push_back("XDG_CONFIG_HOME=" + ConfigFolder());
    // The cache and the home share one folder.
    Environment.push_back("XDG_CACHE_HOME=" + FFolder + "/home");
    Environment.push_back("HOME=" + FFolder + "/home");
    return Environment;
}

void TDesktopSession::Stop()
{
    // Reverse of start order: the desktop uses the bus and the server, and the bus was started
    // with the server's display.
    End(FDesktopPid);
    End(FBusPid);
    End(FServerPid);
}
