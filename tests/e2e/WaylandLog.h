#pragma once

// What a program asked of its Wayland compositor and heard back, read from the log that
// libwayland writes with WAYLAND_DEBUG=1 (requests "-> object@id.request(...)", events
// "object@id.event(...)"; from libwayland 1.23 on "object#id" and a "{queue}" before them).
// It gives the program's windows (xdg toplevels and popups) and the pointer's place on them:
// what a test can know of the windows where the compositor shows them on no screen it can
// take a picture of.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class TWaylandLog {
public:
    struct TWindow {
        bool Popup = false;
        // The ids of the window's objects while it lives: wl_surface, xdg_surface, and
        // xdg_toplevel or xdg_popup.
        int Surface = 0;
        int XdgSurface = 0;
        int Role = 0;
        QString Title;
        // The window (its index in Windows()) that a popup opens from, or that a toplevel is a
        // dialog of; -1 for none.
        int Parent = -1;
        // The place the compositor gave a popup, relative to its parent's window geometry.
        QRect PopupPlace;
        // The window geometry the program set.
        QRect Geometry;
        // A buffer is attached, and was committed: the window shows.
        bool Attached = false;
        bool Mapped = false;
        bool Destroyed = false;
    };

    explicit TWaylandLog(const QByteArray& Text);

    // Every window the program made, in the order it made them; ended ones too.
    const QList<TWindow>& Windows() const { return FWindows; }
    // The newest window of that title that lives, or -1.
    int Find(const QString& Title) const;
    // The newest popup that lives, or -1.
    int LivingPopup() const;

    // The wl_surface the pointer last entered and is still on, 0 if none, and the pointer's
    // place on it, in the surface's own pixels.
    int PointerSurface() const { return FPointerSurface; }
    QPoint PointerAt() const { return FPointerAt; }
    // How many pointer events (enter, motion, leave) the log holds.
    int PointerEvents() const { return FPointerEvents; }

private:
    void Take(bool Request, const QString& Interface, int Id, const QString& Message, const QStringList& Arguments);
    // The newest living window that Holds holds for, or -1.
    int Living(const std::function<bool(const TWindow&)>& Holds) const;

    QList<TWindow> FWindows;
    int FPointerSurface = 0;
    QPoint FPointerAt;
    int FPointerEvents = 0;
};
