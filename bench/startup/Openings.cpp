#include "Openings.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The main window's built-in place; the buttons' middles are from its top-left corner.
constexpr int MainLeft = 200, MainTop = 126;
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
    const pid_t Game = Session.StartGame();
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
    TPointer Pointer(Session.Display);
    for (int Run = 0; Run < Runs; ++Run)
        for (TOpening& Opening : Openings)
            for (int Try = 0; !OpenOnce(Session, Pointer, Opening); ++Try)
                if (Try == 2) {
                    std::fprintf(stderr, "bench_startup: the game drew nothing, three times\n");
                    std::exit(1);
                }

    std::printf("first openings on X11 (Xvfb), click to last paint, %d runs each, each in a game just started\n", Runs);
    std::printf("%-10s %9s %7s %7s %7s %7s\n", "window", "median ms", "min", "max", "paints", "most");
    for (const TOpening& Opening : Openings)
        std::printf("%-10s %9.1f %7.1f %7.1f %7.1f %7.0f\n", Opening.Name, Median(Opening.Millis),
                    *std::min_element(Opening.Millis.begin(), Opening.Millis.end()),
                    *std::max_element(Opening.Millis.begin(), Opening.Millis.end()), Median(Opening.Paints),
                    *std::max_element(Opening.Paints.begin(), Opening.Paints.end()));
}
