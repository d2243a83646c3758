#include "Openings.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "board/PuzzleBoard.h"
#include "tests/support/PuzzleSolver.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The main window's built-in place, where it shows on X11.
constexpr int MainLeft = 200, MainTop = 126, MainWidth = 333, MainHeight = 281;
// The middle of the main window's first button, from the window's top-left corner, and how
// far apart the rows of buttons are.
constexpr int ButtonX = 56, ButtonY = 40 + 12, ButtonRows = 32;
// Drawings closer together than this are one paint; the places that one frame of a
// compositor's changed come at the same time.
constexpr auto PaintGap = 2ms;
// How far the letters of a button's caption may reach past the button.
constexpr int ButtonInk = 3;

// A window of that size in the middle of the 1024 x 768 screen.
constexpr TScreenArea Centred(int Width, int Height)
{
    return {(1024 - Width) / 2, (768 - Height) / 2, Width, Height};
}

// Where a press closes an opened window once it has settled.
enum class TCloseAt {
    // A point from the main window's top-left corner.
    Main,
    // A point of the opened window, from its top-left corner.
    Opened,
    // The opened window's middle.
    OpenedMiddle
};

struct TOpening {
    const char* Name;
    // The row of the main window's button that opens it.
    int Row;
    // Where the game puts it on X11, with the main window at its built-in place.
    TScreenArea BuiltInPlace;
    TCloseAt CloseAt;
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

// Waits until nothing has drawn for Quiet, at most until Limit; the drawings meanwhile.
std::vector<TDrawing> Drawings(const TOpeningsSession& Session, std::chrono::milliseconds Quiet,
                               std::chrono::milliseconds Limit)
{
    std::vector<TDrawing> Drawn;
    const auto End = TClock::now() + Limit;
    while (const std::optional<TDrawing> Drawing = Session.WaitForDrawing(std::min(End, TClock::now() + Quiet)))
        Drawn.push_back(*Drawing);
    return Drawn;
}

bool Inside(const TScreenArea& Inner, const TScreenArea& Outer)
{
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Left + Inner.Width <= Outer.Left + Outer.Width
        && Inner.Top + Inner.Height <= Outer.Top + Outer.Height;
}

// The smallest area that holds the drawings, those inside LeftOut (by default none) left
// out; nothing when no drawing is outside it.
std::optional<TScreenArea> Bounds(const std::vector<TDrawing>& Drawn, const TScreenArea& LeftOut = {0, 0, 0, 0})
{
    std::optional<TScreenArea> Box;
    for (const TDrawing& Drawing : Drawn) {
        if (Inside(Drawing.Area, LeftOut))
            continue;
        if (!Box) {
            Box = Drawing.Area;
            continue;
        }
        const int Right = std::max(Box->Left + Box->Width, Drawing.Area.Left + Drawing.Area.Width);
        const int Bottom = std::max(Box->Top + Box->Height, Drawing.Area.Top + Drawing.Area.Height);
        Box->Left = std::min(Box->Left, Drawing.Area.Left);
        Box->Top = std::min(Box->Top, Drawing.Area.Top);
        Box->Width = Right - Box->Left;
        Box->Height = Bottom - Box->Top;
    }
    return Box;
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

// Starts the game with Environment and lets it settle; where its window shows, nothing when
// it drew nothing, as a start on a very busy machine may.
std::optional<TScreenArea> StartSettled(const TOpeningsSession& Session, const std::vector<std::string>& Environment,
                                        pid_t& Game)
{
    Game = Session.StartGame(Environment);
    const std::vector<TDrawing> Drawn = Drawings(Session, 1500ms, 20s);
    if (Drawn.empty()) {
        Session.StopGame(Game);
        return std::nullopt;
    }
    if (!Session.Placed)
        return TScreenArea{MainLeft, MainTop, MainWidth, MainHeight};
    // Nothing else changes the screen meanwhile.
    const TScreenArea Shown = *Bounds(Drawn);
    if (Shown.Width != MainWidth || Shown.Height != MainHeight) {
        std::fprintf(stderr, "bench_startup: what the game's start changed, %d x %d at (%d, %d), is not its window\n",
                     Shown.Width, Shown.Height, Shown.Left, Shown.Top);
        std::exit(1);
    }
    return Shown;
}

// The middle of the main window's button in Row, on the screen.
std::pair<int, int> ButtonMiddle(const TScreenArea& Main, int Row)
{
    return {Main.Left + ButtonX, Main.Top + ButtonY + Row * ButtonRows};
}

void CloseOpened(TPointer& Pointer, const TOpening& Opening, const TScreenArea& Main, const TScreenArea& Opened)
{
    switch (Opening.CloseAt) {
    case TCloseAt::Main: Pointer.MoveTo(Main.Left + Opening.CloseX, Main.Top + Opening.CloseY); break;
    case TCloseAt::Opened: Pointer.MoveTo(Opened.Left + Opening.CloseX, Opened.Top + Opening.CloseY); break;
    case TCloseAt::OpenedMiddle: Pointer.MoveTo(Opened.Left + Opened.Width / 2, Opened.Top + Opened.Height / 2); break;
    }
    Pointer.Click();
}

// False when the game drew nothing.
bool OpenOnce(const TOpeningsSession& Session, TPointer& Pointer, TOpening& Opening)
{
    pid_t Game = -1;
    const std::optional<TScreenArea> Main = StartSettled(Session, {}, Game);
    if (!Main)
        return false;
    const auto [OpenX, OpenY] = ButtonMiddle(*Main, Opening.Row);
    // The button's look under the pointer is drawn before the click.
    Pointer.MoveTo(OpenX, OpenY);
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
    const TScreenArea Button{OpenX - 40 - ButtonInk, OpenY - 12 - ButtonInk, 80 + 2 * ButtonInk, 25 + 2 * ButtonInk};
    Opening.Paints.push_back(Paints(Drawn, Button));
    // Where the compositor places it, it shows where its drawings changed the screen.
    const std::optional<TScreenArea> Opened = Session.Placed ? Bounds(Drawn, Button) : Opening.BuiltInPlace;
    if (!Opened) {
        std::fprintf(stderr, "bench_startup: %s drew only its button\n", Opening.Name);
        std::exit(1);
    }
    CloseOpened(Pointer, Opening, *Main, *Opened);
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
    pid_t Game = -1;
    const std::optional<TScreenArea> Main = StartSettled(Session, FrozenClock, Game);
    if (!Main)
        return false;
    const auto [OpenX, OpenY] = ButtonMiddle(*Main, Opening.Row);
    Pointer.MoveTo(OpenX, OpenY);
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
    if (Paints(Drawn, *Main) == 0) {
        std::fprintf(stderr, "bench_startup: the record dialog did not open\n");
        std::exit(1);
    }
    Opening.Millis.push_back(std::chrono::duration<double, std::milli>(Drawn.back().Time - Pressed).count());
    Opening.Paints.push_back(Paints(Drawn, *Main));
    return true;
}

} // namespace

void MeasureOpenings(const TOpeningsSession& Session, int Runs)
{
    // The drop-down closes on a press at the main window's (100, 150), on its own left edge;
    // the best players on one on their panel below the rows, help and about on one anywhere
    // on them.
    std::vector<TOpening> Openings = {
        {"drop-down", 2, {MainLeft + 96, MainTop + 105, 82, 79}, TCloseAt::Main, 100, 150, {}, {}},
        {"best", 3, {MainLeft + 10, MainTop + 45, 305, 177}, TCloseAt::Opened, 150, 165, {}, {}},
        {"help", 4, Centred(289, 433), TCloseAt::OpenedMiddle, 0, 0, {}, {}},
        {"about", 5, Centred(217, 113), TCloseAt::OpenedMiddle, 0, 0, {}, {}},
    };
    // Opened by the last move of a game that "Nová hra" starts.
    TOpening Record{"record", 0, {290, 193, 289, 145}, TCloseAt::Main, 0, 0, {}, {}};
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

    std::printf("first openings on %s, click to last paint, %d runs each, each in a game just started\n",
                Session.Shown.c_str(), Runs);
    std::printf("%-10s %9s %7s %7s %7s %7s\n", "window", "median ms", "min", "max", "paints", "most");
    for (const TOpening& Opening : Openings)
        std::printf("%-10s %9.1f %7.1f %7.1f %7.1f %7.0f\n", Opening.Name, Median(Opening.Millis),
                    *std::min_element(Opening.Millis.begin(), Opening.Millis.end()),
                    *std::max_element(Opening.Millis.begin(), Opening.Millis.end()), Median(Opening.Paints),
                    *std::max_element(Opening.Paints.begin(), Opening.Paints.end()));
}
