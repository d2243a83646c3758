#pragma once

// What the game's windows must know of the window system they run on, and how they make up
// for its ways: which screen holds a window, screens of different scales side by side, what
// Qt leaves undone when a window changes screen or scale, how a pop-up is placed where the
// program cannot place it, and the ways of particular window systems, which the controls ask
// about here rather than look for themselves.

#include <QList>
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// False where the window system places windows itself and tells no program where they are
// (Wayland): window positions there are neither applied nor worth keeping.
bool WindowPositionsKnown();

// The screen that holds a window: the one under its middle, else the nearest one to it. On
// Wayland, where no program learns its windows' places, the one the compositor names.
QScreen* ScreenOf(const QWidget* Window);

// A screen as Qt lays it out: its area in Qt's pixels, whose top-left corner is also its
// corner in the window system's own pixels, and how many of those make one of Qt's there
// (QT_SCREEN_SCALE_FACTORS gives screens side by side different ones).
struct TScreenArea {
    QRect Area;
    qreal Scale = 1;
    // The area in the window system's pixels.
    QRect DeviceArea() const;
    // A point in Qt's pixels placed as this screen places it, and back.
    QPointF ToDevice(QPointF Point) const;
    QPointF FromDevice(QPointF Point) const;
};
// A screen's area; on X11 the window system's pixels are the screen's device pixels.
TScreenArea AreaOf(const QScreen* Screen);
// The program's screens, the primary one first.
QList<TScreenArea> ScreenAreas();

// Whether the window system raises a window that is clicked over the modal window that
// blocks it, and keeps the keyboard there: the modal window must then come back in front
// by itself.
bool RaisesBlockedWindows();

// Whether Qt's client of the window system may hang for ever as the program ends: the
// program then ends at once, once its windows are gone and everything is saved.
bool ClientHangsAtExit();

// Where the window system places windows itself: asks it to place Popup, a pop-up of its
// parent's window not yet shown, below Anchor (a rectangle of the parent's window in our
// pixels), left edges in line; above the anchor where the screen ends below, and slid up
// along the screen's edge where neither fits; never moved sideways, where it would cover
// what lies beside the anchor: a compositor keeps a pop-up within one output, and for a
// window across two outputs that one may end anywhere beside the anchor. The pop-up then
// reaches past that edge, onto the next output. The compositor applies these rules, as far as
// Qt passes them on: Qt 6.4 tells it only Popup's own top-left corner, which must lie at the
// anchor's bottom-left, and lets it flip and slide the pop-up either way.
void AskPopupPlacement(QWidget* Popup, const QRect& Anchor);
// A rectangle of a window in the window system's pixels, Scale of them to one of ours: the
// edges rounded alike wherever they fall.
QRect WindowSystemRect(const QRect& Rect, qreal Scale);

// Whether a player could still take hold of a window's title strip, Strip in Qt's pixels as
// the window would be moved there: where the window system's pixels put it, some of it lies
// on a screen of the scale it is drawn at. Qt places a window by the screen that holds its
// corner, by the primary one (the first) where none does. A single row or column will do, as
// the pointer stops at a screen's edge, right on it.
bool StripWithinReach(const QRect& Strip, const QList<TScreenArea>& Screens);

// Where a point of Qt's lies in the window system's pixels, placed as Qt places it: by the
// screen that holds it, else by Fallback's.
QPoint DevicePoint(QPointF Point, const QList<TScreenArea>& Screens, const TScreenArea& Fallback);
// Where the pointer of a mouse event at EventPosition (Qt's) lies in the window system's pixels.
QPoint PointerDevicePoint(QPointF EventPosition, const QList<TScreenArea>& Screens, const TScreenArea& Fallback);
// The point of Qt's that the window system's pixel Point is placed at: by the screen that holds
// it in those pixels, else by Fallback's.
QPoint LogicalPoint(QPoint Point, const QList<TScreenArea>& Screens, const TScreenArea& Fallback);

// Keeps a window of a fixed size at that size on every screen, and its pixels fresh: Qt
// neither resizes such a window when a move to another screen or the compositor's output
// changes its scale, nor redraws it for the new scale at once.
void KeepSizeAcrossScales(QWidget* Window);
// Asks the window manager to move the window with the pointer, as a drag of its title bar
// would; false where none does.
bool StartSystemMove(QWidget* Window);
// Asks once more for the window's size at its present scale, after the game's own drag across
// screens of different scales: a move that Qt carried out while it still took the window for
// the former screen's may have given it the former scale's size again.
void SettleScale(QWidget* Window);

// How many of the window system's pixels Qt makes of one of ours on a screen: the factors the
// player sets for all screens and for each. Wayland compositors scale on their own.
qreal WindowSystemScale(const QScreen* Screen);
