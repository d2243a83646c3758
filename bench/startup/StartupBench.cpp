// Start-up benchmark: on a private Xvfb, starts each program in turn, round after round, and
// times it from exec to the first paint that shows its finished look, the look it settles in
// once nothing has drawn for a while. The X server's damage reports say when something drew;
// only then is the window's rectangle read and compared, so watching costs the programs
// nothing while they work. Also reads each program's peak resident memory (VmHWM) and the
// processor time its threads had used by that paint, which depends less on the machine's
// load than the wall-clock time does.
//
//   bench_startup [--runs N] [--save DIR] [--wayland] [--no-callgrind] [--openings] ["NAME=PROGRAM ARG..." ...]
//
// Without programs it measures the bare window, the text floor and the game. Ratios are to
// the program named "floor", or to the first: of the medians, and the median of the ratios
// of the runs made in the same round. --save writes each finished look to DIR/NAME.ppm.
// --wayland runs the programs on a Wayland compositor instead, mutter nested in the Xvfb
// (on a private D-Bus session bus), or sway where mutter cannot nest (mutter 49 and later):
// the compositor's window on the X display shows them, and
// its drawing there is watched the same way; the compositor places each window itself, so
// each program's place is learnt with its look. The session is the tests' (tests/support).
// Where valgrind is installed each program then runs once more under callgrind, and its count
// of instructions is reported too (see Instructions.h); --no-callgrind leaves that out, --save
// keeps the profiles as DIR/NAME.callgrind. --openings measures instead the first opening of
// each secondary window and of the drop-down in the game, or in each program given, on X11,
// or with --wayland on the nested mutter, its window animations turned off (see Openings.h);
// where mutter cannot nest, --openings --wayland stops at once.
#include "DesktopSession.h"
#include "Instructions.h"
#include "Openings.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where both programs put their 333 x 281 window on X11.
constexpr int WindowLeft = 200, WindowTop = 126, WindowWidth = 333, WindowHeight = 281;
constexpr int ScreenWidth = 1024, ScreenHeight = 768;
// Nothing drawn for this long: the look has settled.
constexpr auto SettleTime = std::chrono::milliseconds(1500);
constexpr auto StartTimeout = std::chrono::seconds(20);

using TClock = std::chrono::steady_clock;
using TPixels = std::vector<uint32_t>;

[[noreturn]] void Fail(const std::string& Message)
{
    std::fprintf(stderr, "bench_startup: %s\n", Message.c_str());
    std::exit(1);
}

struct TProgram {
    std::string Name;
    std::vector<std::string> Command;
    TPixels Look;
    // Where its window shows.
    int Left = WindowLeft, Top = WindowTop;
    std::vector<double> Millis;
    std::vector<double> CpuMillis;
    std::vector<double> PeakMiB;
    std::optional<long long> Instructions;
};

TProgram ParseProgram(const std::string& Entry)
{
    const auto Equals = Entry.find('=');
    if (Equals == std::string::npos)
        Fail("a program is NAME=COMMAND: " + Entry);
    TProgram Program;
    Program.Name = Entry.substr(0, Equals);
    std::istringstream Words(Entry.substr(Equals + 1));
    for (std::string Word; Words >> Word;)
        Program.Command.push_back(Word);
    if (Program.Command.empty())
        Fail("no command for " + Program.Name);
    return Program;
}

// What a watcher reports.
enum class TWatch {
    // That something drew.
    Drawings,
    // That something drew, and where.
    Areas,
    // A drawing that changed what shows, and where it changed: a compositor's window redraws
    // all of itself for each frame.
    Changes
};

// Channels that differ by no more than this are alike: where it redraws, mutter dithers its
// background anew.
constexpr int Dither = 8;
// Changed pixels in the same or neighbouring squares of this size are one place.
constexpr int Near = 8;

bool Alike(uint32_t A, uint32_t B)
{
    for (int Shift = 0; Shift < 24; Shift += 8)
        if (std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF)) > Dither)
            return false;
    return true;
}

// The places where Now, what Area of the screen shows, differs from Shown, the whole screen as
// it was, which takes on what changed: one a window that drew, another the button beside it.
std::vector<TScreenArea> ChangedPlaces(TPixels& Shown, const TPixels& Now, const TScreenArea& Area)
{
    // Each square's changed pixels, their bounds in Area.
    struct TSquare {
        int Left = -1, Top, Right, Bottom;
        bool Found = false;
    };
    const int Columns = (Area.Width + Near - 1) / Near, Rows = (Area.Height + Near - 1) / Near;
    std::vector<TSquare> Squares(std::size_t(Columns) * Rows);
    for (int Y = 0; Y < Area.Height; ++Y) {
        const uint32_t* Row = &Now[std::size_t(Y) * Area.Width];
        uint32_t* WasRow = &Shown[std::size_t(Area.Top + Y) * ScreenWidth + Area.Left];
        if (std::equal(Row, Row + Area.Width, WasRow))
            continue;
        for (int X = 0; X < Area.Width; ++X) {
            if (Alike(Row[X], WasRow[X]))
                continue;
            WasRow[X] = Row[X];
            TSquare& Square = Squares[std::size_t(Y / Near) * Columns + X / Near];
            if (Square.Left < 0)
                Square = {X, Y, X, Y};
            Square.Left = std::min(Square.Left, X);
            Square.Right = std::max(Square.Right, X);
            Square.Bottom = Y;
        }
    }
    // Changed squares that touch, at a corner too, are one place.
    std::vector<TScreenArea> Places;
    for (std::size_t First = 0; First < Squares.size(); ++First) {
        if (Squares[First].Left < 0 || Squares[First].Found)
            continue;
        TSquare Place = Squares[First];
        std::vector<std::size_t> Pending{First};
        Squares[First].Found = true;
        while (!Pending.empty()) {
            const std::size_t Index = Pending.back();
            Pending.pop_back();
            const TSquare& Square = Squares[Index];
            Place = {std::min(Place.Left, Square.Left), std::min(Place.Top, Square.Top),
                     std::max(Place.Right, Square.Right), std::max(Place.Bottom, Square.Bottom)};
            const int Column = int(Index % Columns), Row = int(Index / Columns);
            for (int Y = std::max(0, Row - 1); Y <= std::min(Rows - 1, Row + 1); ++Y)
                for (int X = std::max(0, Column - 1); X <= std::min(Columns - 1, Column + 1); ++X) {
                    TSquare& Next = Squares[std::size_t(Y) * Columns + X];
                    if (Next.Left >= 0 && !Next.Found) {
                        Next.Found = true;
                        Pending.push_back(std::size_t(Y) * Columns + X);
                    }
                }
        }
        Places.push_back({Area.Left + Place.Left, Area.Top + Place.Top, Place.Right - Place.Left + 1, Place.Bottom - Place.Top + 1});
    }
    return Places;
}

class TWatcher {
public:
    explicit TWatcher(const std::string& Display, TWatch Watch = TWatch::Drawings)
        : FWatch(Watch)
    {
        FConnection = xcb_connect(Display.c_str(), nullptr);
        if (xcb_connection_has_error(FConnection))
            Fail("cannot connect to " + Display);
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        const xcb_query_extension_reply_t* Damage = xcb_get_extension_data(FConnection, &xcb_damage_id);
        if (!Damage || !Damage->present)
            Fail("the X server has no DAMAGE extension");
        FDamageEvent = Damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(FConnection, xcb_damage_query_version(FConnection, 1, 1), nullptr));
        FDamage = xcb_generate_id(FConnection);
        xcb_damage_create(FConnection, FDamage, FRoot,
                          Watch == TWatch::Drawings ? XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY : XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
        xcb_flush(FConnection);
        if (Watch == TWatch::Changes)
            FShown = Read(0, 0, ScreenWidth, ScreenHeight);
    }
    ~TWatcher() { xcb_disconnect(FConnection); }

    TPixels Read(int Left = WindowLeft, int Top = WindowTop, int Width = WindowWidth, int Height = WindowHeight)
    {
        xcb_get_image_reply_t* Reply = xcb_get_image_reply(
            FConnection,
            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot, int16_t(Left), int16_t(Top),
                          uint16_t(Width), uint16_t(Height), ~0u),
            nullptr);
        if (!Reply)
            Fail("GetImage failed");
        const auto* Data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(Reply));
        TPixels Pixels(Data, Data + std::size_t(Width) * std::size_t(Height));
        free(Reply);
        for (uint32_t& Pixel : Pixels)
            Pixel &= 0xFFFFFFu;
        return Pixels;
    }

    // Waits until something draws, at most until Deadline; false when nothing did.
    bool WaitForDamage(TClock::time_point Deadline) { return WaitForDrawing(Deadline).has_value(); }

    // A drawing, once there is one, at most until Deadline.
    std::optional<TDrawing> WaitForDrawing(TClock::time_point Deadline)
    {
        for (;;) {
            while (FChanged.empty()) {
                xcb_generic_event_t* Event = xcb_poll_for_event(FConnection);
                if (!Event)
                    break;
                const auto Time = TClock::now();
                const bool Damaged = (Event->response_type & 0x7F) == FDamageEvent;
                const xcb_rectangle_t Area = reinterpret_cast<const xcb_damage_notify_event_t*>(Event)->area;
                free(Event);
                if (!Damaged)
                    continue;
                // Rearms the report for the next drawing.
                xcb_damage_subtract(FConnection, FDamage, XCB_NONE, XCB_NONE);
                xcb_flush(FConnection);
                const TScreenArea Drawn{Area.x, Area.y, Area.width, Area.height};
                if (FWatch != TWatch::Changes)
                    return TDrawing{Time, Drawn};
                for (const TScreenArea& Place : ChangedPlaces(FShown, Read(Drawn.Left, Drawn.Top, Drawn.Width, Drawn.Height), Drawn))
                    FChanged.push_back({Time, Place});
            }
            if (!FChanged.empty()) {
                const TDrawing Changed = FChanged.front();
                FChanged.pop_front();
                return Changed;
            }
            const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now());
            if (Left.count() <= 0)
                return std::nullopt;
            pollfd Fd{xcb_get_file_descriptor(FConnection), POLLIN, 0};
            poll(&Fd, 1, int(Left.count()) + 1);
            if (xcb_connection_has_error(FConnection))
                Fail("lost the X server");
        }
    }

private:
    TWatch FWatch;
    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    xcb_damage_damage_t FDamage;
    uint8_t FDamageEvent;
    // What the screen showed at the last drawing that changed it.
    TPixels FShown;
    // The places of a drawing not reported yet.
    std::deque<TDrawing> FChanged;
};

class TRunner {
public:
    // The session's environment: its display or compositor, and a config folder of the run's
    // own, never the player's store.
    explicit TRunner(const TDesktopSession& Session)
        : FEnvironment(Session.ProgramEnvironment())
    {
    }

    // Extra (KEY=VALUE entries) takes the place of the session's values of the same names.
    pid_t Start(const TProgram& Program, const std::vector<std::string>& Extra = {})
    {
        std::vector<std::string> Environment;
        for (const std::string& Entry : FEnvironment) {
            const std::string Key = Entry.substr(0, Entry.find('=') + 1);
            if (std::none_of(Extra.begin(), Extra.end(), [&Key](const std::string& Own) { return Own.rfind(Key, 0) == 0; }))
                Environment.push_back(Entry);
        }
        Environment.insert(Environment.end(), Extra.begin(), Extra.end());
        return TDesktopSession::Spawn(Program.Command, Environment);
    }

private:
    std::vector<std::string> FEnvironment;
};

double PeakMiB(pid_t Pid)
{
    std::ifstream Status("/proc/" + std::to_string(Pid) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::atof(Line.c_str() + 6) / 1024.0;
    return 0;
}

// The processor time all the program's threads have had so far.
double CpuMillis(pid_t Pid)
{
    const std::string Tasks = "/proc/" + std::to_string(Pid) + "/task";
    double Nanoseconds = 0;
    if (DIR* Dir = opendir(Tasks.c_str())) {
        while (const dirent* Entry = readdir(Dir)) {
            if (Entry->d_name[0] == '.')
                continue;
            std::ifstream Stat(Tasks + "/" + Entry->d_name + "/schedstat");
            double OnCpu = 0;
            if (Stat >> OnCpu)
                Nanoseconds += OnCpu;
        }
        closedir(Dir);
    }
    return Nanoseconds / 1e6;
}

void Stop(pid_t Pid)
{
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
}

// Lets the screen settle after a program has gone: nothing drawn for a while.
void Quiet(TWatcher& Watcher, std::chrono::milliseconds For)
{
    while (Watcher.WaitForDamage(TClock::now() + For)) {
    }
}

// Where a window of the program's size shows on Shown that Empty, the screen before it
// started, lacks: the top-left corner of the changed pixels' bounding box.
bool FindWindow(TProgram& Program, const TPixels& Empty, const TPixels& Shown)
{
    int Left = ScreenWidth, Top = ScreenHeight, Right = -1, Bottom = -1;
    for (int Y = 0; Y < ScreenHeight; ++Y)
        for (int X = 0; X < ScreenWidth; ++X)
            if (Empty[std::size_t(Y) * ScreenWidth + X] != Shown[std::size_t(Y) * ScreenWidth + X]) {
                Left = std::min(Left, X);
                Top = std::min(Top, Y);
                Right = std::max(Right, X);
                Bottom = std::max(Bottom, Y);
            }
    if (Right < 0 || Left + WindowWidth > ScreenWidth || Top + WindowHeight > ScreenHeight)
        return false;
    Program.Left = Left;
    Program.Top = Top;
    return true;
}

// Learns the program's finished look: the window's rectangle once nothing drew for a while.
// Where the compositor places windows, also where it lies.
void LearnLook(TProgram& Program, TRunner& Runner, TWatcher& Watcher, bool Placed)
{
    const TPixels Empty = Placed ? Watcher.Read(0, 0, ScreenWidth, ScreenHeight) : TPixels();
    const pid_t Pid = Runner.Start(Program);
    const auto Deadline = TClock::now() + StartTimeout;
    bool Drawn = false;
    while (TClock::now() < Deadline) {
        if (Watcher.WaitForDamage(TClock::now() + SettleTime))
            Drawn = true;
        else if (Drawn)
            break;
    }
    if (Placed && Drawn && !FindWindow(Program, Empty, Watcher.Read(0, 0, ScreenWidth, ScreenHeight)))
        Fail(Program.Name + "'s window is nowhere on the screen");
    Program.Look = Watcher.Read(Program.Left, Program.Top);
    Stop(Pid);
    if (!Drawn)
        Fail(Program.Name + " drew nothing");
    Quiet(Watcher, std::chrono::milliseconds(300));
}

void TimeOne(TProgram& Program, TRunner& Runner, TWatcher& Watcher)
{
    if (Watcher.Read(Program.Left, Program.Top) == Program.Look)
        Fail("the screen shows " + Program.Name + " before it starts");
    const auto Start = TClock::now();
    const pid_t Pid = Runner.Start(Program);
    const auto Deadline = Start + StartTimeout;
    std::optional<TClock::time_point> Shown;
    while (!Shown && Watcher.WaitForDamage(Deadline))
        if (Watcher.Read(Program.Left, Program.Top) == Program.Look)
            Shown = TClock::now();
    if (!Shown) {
        Stop(Pid);
        Fail(Program.Name + " never showed its finished look");
    }
    Program.CpuMillis.push_back(CpuMillis(Pid));
    Program.Millis.push_back(std::chrono::duration<double, std::milli>(*Shown - Start).count());
    // What the program keeps doing after its first paint counts towards its peak too.
    Quiet(Watcher, std::chrono::milliseconds(300));
    Program.PeakMiB.push_back(PeakMiB(Pid));
    Stop(Pid);
    Quiet(Watcher, std::chrono::milliseconds(150));
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

void SaveLook(const TProgram& Program, const std::string& Dir)
{
    std::ofstream Out(Dir + "/" + Program.Name + ".ppm", std::ios::binary);
    Out << "P6\n"
        << WindowWidth << ' ' << WindowHeight << "\n255\n";
    for (uint32_t Pixel : Program.Look) {
        const char Rgb[3] = {char(Pixel >> 16), char(Pixel >> 8), char(Pixel)};
        Out.write(Rgb, 3);
    }
}

void PrintInstructions(const std::vector<TProgram>& Programs, const TProgram& Base)
{
    std::printf("instructions under callgrind, from exec until SIGINT after 20 s (settled and idle)\n");
    std::printf("%-10s %14s %7s\n", "program", "instructions", "ratio");
    for (const TProgram& Program : Programs) {
        if (!Program.Instructions) {
            std::printf("%-10s %14s\n", Program.Name.c_str(), "(no count)");
            continue;
        }
        std::printf("%-10s %12.2f M", Program.Name.c_str(), double(*Program.Instructions) / 1e6);
        if (Base.Instructions)
            std::printf(" %7.4f", double(*Program.Instructions) / double(*Base.Instructions));
        std::printf("\n");
    }
}

std::string LoadAverage()
{
    std::ifstream Load("/proc/loadavg");
    std::string One, Five, Fifteen;
    Load >> One >> Five >> Fifteen;
    return One + " " + Five + " " + Fifteen;
}

// Each program's start-up, timed in alternating rounds after its finished look is learnt (kept
// in SaveDir if given); then its instructions under callgrind, the profiles kept in ProfileDir.
void MeasureStartUp(std::vector<TProgram>& Programs, int Runs, TRunner& Runner, TWatcher& Watcher, bool Wayland,
                    bool Callgrind, const std::string& ProfileDir, const std::string& SaveDir)
{
    for (TProgram& Program : Programs) {
        LearnLook(Program, Runner, Watcher, Wayland);
        if (!SaveDir.empty())
            SaveLook(Program, SaveDir);
    }
    // Alternating, and each round in another order, so that a change in the machine's
    // load falls on every program alike.
    for (int Round = 0; Round < Runs; ++Round)
        for (std::size_t I = 0; I < Programs.size(); ++I)
            TimeOne(Programs[(I + Round) % Programs.size()], Runner, Watcher);
    if (Callgrind)
        for (TProgram& Program : Programs) {
            const std::string Profile = ProfileDir + "/" + Program.Name + ".callgrind";
            Program.Instructions = CountInstructions(
                Program.Command, [&Runner](const std::vector<std::string>& Command) {
                    TProgram Under;
                    Under.Command = Command;
                    return Runner.Start(Under); },
                [&Watcher] {
                    // Slow under callgrind: a long wait for the first paint, a long pause
                    // before the look has surely settled.
                    Watcher.WaitForDamage(TClock::now() + std::chrono::minutes(5));
                    Quiet(Watcher, std::chrono::seconds(5));
                },
                Profile);
            Quiet(Watcher, std::chrono::milliseconds(300));
        }
}

} // namespace

int main(int argc, char** argv)
{
    int Runs = 21;
    bool Wayland = false;
    bool Callgrind = CallgrindInstalled();
    bool Openings = false;
    std::string SaveDir;
    std::vector<TProgram> Programs;
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (Arg == "--runs" && I + 1 < argc)
            Runs = std::max(1, std::atoi(argv[++I]));
        else if (Arg == "--save" && I + 1 < argc)
            SaveDir = argv[++I];
        else if (Arg == "--wayland")
            Wayland = true;
        else if (Arg == "--no-callgrind")
            Callgrind = false;
        else if (Arg == "--openings")
            Openings = true;
        else if (Arg.rfind("--", 0) == 0)
            Fail("usage: bench_startup [--runs N] [--save DIR] [--wayland] [--no-callgrind] [--openings] [\"NAME=PROGRAM ARG...\" ...]");
        else
            Programs.push_back(ParseProgram(Arg));
    }
    // The compositor's animation of each window it shows or hides would be the last paint of
    // every opening.
    if (Openings && Wayland)
        setenv("MUTTER_DEBUG_DISABLE_ANIMATIONS", "1", 1);
    if (Programs.empty() && Openings)
        Programs.push_back(ParseProgram("game=" ZORVAK_GAME));
    if (Programs.empty())
        for (const char* Entry : {"bare=" ZORVAK_TEXT_FLOOR " --bare", "floor=" ZORVAK_TEXT_FLOOR,
                                  "game=" ZORVAK_GAME})
            Programs.push_back(ParseProgram(Entry));

    // The compositor draws into a window on the Xvfb, whose drawing is watched: mutter where it
    // can nest, sway where it cannot (mutter 49 and later).
    const TDesktop Compositor = !Wayland ? TDesktop::Bare
        : TDesktopSession::MutterNests() ? TDesktop::Mutter
                                         : TDesktop::Sway;
    const std::string Where = Compositor == TDesktop::Mutter ? "Wayland (nested mutter)"
        : Compositor == TDesktop::Sway                       ? "Wayland (nested sway)"
                                                             : "X11 (Xvfb)";
    // The openings learn the windows' places from mutter's frames; sway's differ (its first
    // frame of the main window is not the whole window), and are not read.
    if (Openings && Compositor == TDesktop::Sway)
        Fail("--openings --wayland needs a mutter that nests (before mutter 49)");
    const std::string LoadBefore = LoadAverage();
    {
        TDesktopSession Session(Compositor, ScreenWidth, ScreenHeight);
        if (!Session.Start())
            Fail(Session.Error());
        TWatcher Watcher(Session.Display(), !Openings ? TWatch::Drawings : Wayland ? TWatch::Changes
                                                                                   : TWatch::Areas);
        TRunner Runner(Session);
        Quiet(Watcher, std::chrono::milliseconds(Wayland ? 1500 : 300));
        if (Openings) {
            for (const TProgram& Program : Programs) {
                std::printf("%s:\n", Program.Name.c_str());
                MeasureOpenings({Session.Display(), Compositor == TDesktop::Mutter ? Where + ", without its window animations" : Where,
                                 Wayland, [&](const std::vector<std::string>& Extra) { return Runner.Start(Program, Extra); },
                                 Session.ConfigFolder(), Stop,
                                 [&Watcher](TClock::time_point Deadline) { return Watcher.WaitForDrawing(Deadline); }},
                                Runs);
            }
        } else {
            MeasureStartUp(Programs, Runs, Runner, Watcher, Wayland, Callgrind, SaveDir.empty() ? Session.Folder() : SaveDir, SaveDir);
        }
    }
    if (Openings)
        return 0;

    std::printf("start-up to first settled paint on %s, %d alternating runs each; load average %s before, %s after\n",
                Where.c_str(), Runs, LoadBefore.c_str(), LoadAverage().c_str());
    const TProgram* Base = &Programs.front();
    for (const TProgram& Program : Programs)
        if (Program.Name == "floor")
            Base = &Program;
    std::printf("%-10s %9s %7s %7s %7s %7s %7s %7s %9s %7s\n", "program", "median ms", "min", "max", "ratio",
                "paired", "cpu ms", "ratio", "peak MiB", "ratio");
    const double BaseMillis = Median(Base->Millis);
    const double BaseCpu = Median(Base->CpuMillis);
    const double BaseMiB = Median(Base->PeakMiB);
    for (const TProgram& Program : Programs) {
        std::vector<double> Paired;
        for (int Round = 0; Round < Runs; ++Round)
            Paired.push_back(Program.Millis[Round] / Base->Millis[Round]);
        const double Millis = Median(Program.Millis);
        const double Cpu = Median(Program.CpuMillis);
        const double MiB = Median(Program.PeakMiB);
        std::printf("%-10s %9.1f %7.1f %7.1f %7.3f %7.3f %7.1f %7.3f %9.2f %7.3f\n", Program.Name.c_str(),
                    Millis, *std::min_element(Program.Millis.begin(), Program.Millis.end()),
                    *std::max_element(Program.Millis.begin(), Program.Millis.end()), Millis / BaseMillis,
                    Median(Paired), Cpu, Cpu / BaseCpu, MiB, MiB / BaseMiB);
    }
    if (Callgrind)
        PrintInstructions(Programs, *Base);
    return 0;
}
