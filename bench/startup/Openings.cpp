#include "Openings.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "board/PuzzleBoard.h"
#include "tests/scores/PuzzleSolver.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The main window's built-in place; the buttons' middles are from its top-left corner.
constexpr int MainLeft = 200, MainTop = 126, MainWidth = 333, MainHeight = 281;
// Drawings closer together than this are one paint.
constexpr auto PaintGap = 2ms;
// How far the letters of a button's caption may reach past the button.
constexpr int ButtonInk = 3;

struct TOpening {
    const char* Name;
    // What the player clicks to open it and, once it has settled, to close it, on the screen.
    int OpenX, OpenY;
    int CloseX, CloseY;
    std::vector<double> Millis;
    std::vector<double> Paints;
};

// The record dialog's run: a 3 x 3 game started with the wall clock frozen at a time of day
// whose shuffle is solved beforehand.
const char* const FakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
constexpr std::uint32_t FrozenTimeOfDay = ((12 * 60 + 34) * 60 + 56) * 1000;
const std::vector<std::string> FrozenClock = {
    std::string("LD_PRELOAD=") + FakeTimeLibrary, "FAKETIME=2024-01-01 12:34:56", "TZ=UTC",
    // Timers run on; real file times keep fontconfig from taking its caches for stale.
    "DONT_FAKE_MONOTONIC=1", "NO_FAKE_STAT=1"};

class TPointer {
public:
    explicit TPointer(const std::string& Display)
    {
        FConnection = xcb_connect(Display.c_str(), nullptr);
        if (xcb_connection_has_error(FConnection)) {
            std::fprintf(stderr, "bench_startup: cannot connect to %s\n", Display.c_str());
            std::exit(1);
        }
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    }
    ~TPointer() { xcb_disconnect(FConnection); }

    // A press and release of the key that gives KeySym; returns once the server has both.
    void Key(xcb_keysym_t KeySym)
    {
        const xcb_keycode_t Code = KeyCode(KeySym);
        xcb_test_fake_input(FConnection, XCB_KEY_PRESS, Code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(FConnection, XCB_KEY_RELEASE, Code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }

    void MoveTo(int X, int Y)
    {
        xcb_test_fake_input(FConnection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, FRoot, int16_t(X), int16_t(Y), 0);
        Sync();
    }
    // A left press and release where the pointer is; returns once the server has both.
    void Click()
    {
        xcb_test_fake_input(FConnection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(FConnection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }

private:
    void Sync() { free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr)); }

    xcb_keycode_t KeyCode(xcb_keysym_t KeySym)
    {
        const xcb_setup_t* Setup = xcb_get_setup(FConnection);
        const int Count = Setup->max_keycode - Setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* Map = xcb_get_keyboard_mapping_reply(
            FConnection, xcb_get_keyboard_mapping(FConnection, Setup->min_keycode, uint8_t(Count)), nullptr);
        xcb_keycode_t Found = 0;
        if (Map) {
            const xcb_keysym_t* Syms = xcb_get_keyboard_mapping_keysyms(Map);
            for (int I = 0; I < Count * Map->keysyms_per_keycode && Found == 0; ++I)
                if (Syms[I] == KeySym)
                    Found = xcb_keycode_t(Setup->min_keycode + I / Map->keysyms_per_keycode);
            free(Map);
        }
        if (Found == 0) {
            std::fprintf(stderr, "bench_startup: no key gives keysym 0x%x\n", unsigned(KeySym));
            std::exit(1);
        }
        return Found;
    }

    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
};

struct TDrawing {
    TClock::time_point Time;
    TScreenArea Area;
};

// Waits until nothing has drawn for Quiet, at most until Limit; the drawings meanwhile.
std::vector<TDrawing> Drawings(const TOpeningsSession& Session, std::chrono::milliseconds Quiet,
                               std::chrono::milliseconds Limit)
{
    std::vector<TDrawing> Drawn;
    const auto End = TClock::now() + Limit;
    while (const std::optional<TScreenArea> Area = Session.WaitForDamage(std::min(End, TClock::now() + Quiet)))
        Drawn.push_back({TClock::now(), *Area});
    return Drawn;
}

bool Inside(const TScreenArea& Inner, const TScreenArea& Outer)
{
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Left + Inner.Width <= Outer.Left + Outer.Width
        && Inner.Top + Inner.Height <= Outer.Top + Outer.Height;
}

// The separate paints among the drawings, those that only redraw Button left out.
int Paints(const std::vector<TDrawing>& Drawn, const TScreenArea& Button)
{
    int Count = 0;
    bool Counted = false;
    for (std::size_t I = 0; I < Drawn.size(); ++I) {
        if (I > 0 && Drawn[I].Time - Drawn[I - 1].Time > PaintGap)
            Counted = false;
        if (!Counted && !Inside(Drawn[I].Area, Button)) {
            ++Count;
            Counted = true;
        }
    }
    return Count;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t N = Values.size();
    return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

// False when the game drew nothing, as a start on a very busy machine may.
bool OpenOnce(const TOpeningsSession& Session, TPointer& Pointer, TOpening& Opening)
{
    const pid_t Game = Session.StartGame({});
    if (Drawings(Session, 1500ms, 20s).empty()) {
        Session.StopGame(Game);
        return false;
    }
    // The button's look under the pointer is drawn before the click.
    Pointer.MoveTo(Opening.OpenX, Opening.OpenY);
    Drawings(Session, 300ms, 5s);
    Pointer.Click();
    const auto Clicked = TClock::now();
    const std::vector<TDrawing> Drawn = Drawings(Session, 500ms, 5s);
    if (Drawn.empty()) {
        std::fprintf(stderr, "bench_startup: %s drew nothing\n", Opening.Name);
        std::exit(1);
    }
    Opening.Millis.push_back(std::chrono::duration<double, std::milli>(Drawn.back().Time - Clicked).count());
    // The button, with what its caption's ink may reach past it.
    const TScreenArea Button{Opening.OpenX - 40 - ButtonInk, Opening.OpenY - 12 - ButtonInk, 80 + 2 * ButtonInk,
                             25 + 2 * ButtonInk};
    Opening.Paints.push_back(Paints(Drawn, Button));
    Pointer.MoveTo(Opening.CloseX, Opening.CloseY);
    Pointer.Click();
    Drawings(Session, 300ms, 5s);
    Session.StopGame(Game);
    Drawings(Session, 150ms, 5s);
    return true;
}

xcb_keysym_t ArrowKeySym(TArrowDirection Arrow)
{
    switch (Arrow) {
    case TArrowDirection::Left: return 0xff51;
    case TArrowDirection::Up: return 0xff52;
    case TArrowDirection::Right: return 0xff53;
    case TArrowDirection::Down: return 0xff54;
    }
    return 0;
}

// The record dialog's first opening, on the move that solves the known shuffle; false when
// the game drew nothing.
bool OpenRecordOnce(const TOpeningsSession& Session, TPointer& Pointer, TOpening& Opening,
                    const std::vector<TArrowDirection>& Solution)
{
    const std::string Store = Session.ConfigFolder + "/zorvak.ini";
    std::ofstream(Store) << "[options]\nobtiz=3\n";
    const pid_t Game = Session.StartGame(FrozenClock);
    if (Drawings(Session, 1500ms, 20s).empty()) {
        Session.StopGame(Game);
        return false;
    }
    Pointer.MoveTo(Opening.OpenX, Opening.OpenY);
    Pointer.Click();
    Drawings(Session, 300ms, 5s);
    for (std::size_t Move = 0; Move + 1 < Solution.size(); ++Move)
        Pointer.Key(ArrowKeySym(Solution[Move]));
    Drawings(Session, 300ms, 5s);
    Pointer.Key(ArrowKeySym(Solution.back()));
    const auto Pressed = TClock::now();
    // Less than the name box's caret takes to blink for the first time.
    const std::vector<TDrawing> Drawn = Drawings(Session, 300ms, 5s);
    Session.StopGame(Game);
    Drawings(Session, 150ms, 5s);
    unlink(Store.c_str());
    const TScreenArea Main{MainLeft, MainTop, MainWidth, MainHeight};
    if (Paints(Drawn, Main) == 0) {
        std::fprintf(stderr, "bench_startup: the record dialog did not open\n");
        std::exit(1);
    }
    Opening.Millis.push_back(std::chrono::duration<double, std::milli>(Drawn.back().Time - Pressed).count());
    Opening.Paints.push_back(Paints(Drawn, Main));
    return true;
}

} // namespace

void MeasureOpenings(const TOpeningsSession& Session, int Runs)
{
    // Help and about lie in the middle of the 1024 x 768 screen, the best players at the main
    // window's (10, 45); the drop-down closes on a press on the main window's bare face.
    const int Buttons = MainLeft + 56;
    std::vector<TOpening> Openings = {
        {"drop-down", Buttons, MainTop + 40 + 2 * 32 + 12, MainLeft + 100, MainTop + 150, {}, {}},
        {"best", Buttons, MainTop + 40 + 3 * 32 + 12, MainLeft + 160, MainTop + 210, {}, {}},
        {"help", Buttons, MainTop + 40 + 4 * 32 + 12, 512, 384, {}, {}},
        {"about", Buttons, MainTop + 40 + 5 * 32 + 12, 512, 384, {}, {}},
    };
    // Opened by the last move of a game that "Nová hra" starts.
    TOpening Record{"record", Buttons, MainTop + 40 + 12, 0, 0, {}, {}};
    std::vector<TArrowDirection> Solution;
    if (access(FakeTimeLibrary, R_OK) == 0) {
        TRandomGenerator::TimeOfDay = [] { return FrozenTimeOfDay; };
        TPuzzleBoard Board;
        Board.SetSize(3);
        Board.StartNewGame(true);
        Solution = PuzzleSolver::Solve(PuzzleSolver::LayoutOf(Board), 3);
    } else {
        std::fprintf(stderr, "bench_startup: no libfaketime, the record dialog is left out\n");
    }
    TPointer Pointer(Session.Display);
    for (int Run = 0; Run < Runs; ++Run) {
        for (TOpening& Opening : Openings)
            for (int Try = 0; !OpenOnce(Session, Pointer, Opening); ++Try)
                if (Try == 2) {
                    std::fprintf(stderr, "bench_startup: the game drew nothing, three times\n");
                    std::exit(1);
                }
        if (!Solution.empty())
            for (int Try = 0; !OpenRecordOnce(Session, Pointer, Record, Solution); ++Try)
                if (Try == 2) {
                    std::fprintf(stderr, "bench_startup: the game drew nothing, three times\n");
                    std::exit(1);
                }
    }
    if (!Solution.empty())
        Openings.push_back(Record);

    std::printf("first openings on X11 (Xvfb), click to last paint, %d runs each, each in a game just started\n", Runs);
    std::printf("%-10s %9s %7s %7s %7s %7s\n", "window", "median ms", "min", "max", "paints", "most");
    for (const TOpening& Opening : Openings)
        std::printf("%-10s %9.1f %7.1f %7.1f %7.1f %7.0f\n", Opening.Name, Median(Opening.Millis),
                    *std::min_element(Opening.Millis.begin(), Opening.Millis.end()),
                    *std::max_element(Opening.Millis.begin(), Opening.Millis.end()), Median(Opening.Paints),
                    *std::max_element(Opening.Paints.begin(), Opening.Paints.end()));
}
