#pragma once

#include "controls/Surface.h"
#include "controls/WindowSystem.h"

class QEventLoop;
class QWindow;

// A top-level window without the system's frame, title bar or system menu; its client area
// is the whole window. Keys do nothing unless a derived window handles them. Given a parent
// window it is that window's dialog: the window system keeps it above the parent and gives it
// no taskbar or switcher entry of its own.
class TForm : public TSurface {
    Q_OBJECT
public:
    explicit TForm(QWidget* Parent = nullptr);

    // Fixes the window's size; the client area is the whole window.
    void SetClientSize(int Width, int Height);

    // Shows the window application-modally and returns once it has been closed or hidden.
    // Timers keep firing meanwhile; the program's other windows take no input.
    // Does nothing while the window is shown.
    void ShowModal();
    bool Modal() const { return FModalLoop != nullptr; }
    // Closes the window through FormClose, which may keep it open.
    void Close() { close(); }

    // A left press in rows 0 .. Height - 1 of the form's own surface drags the window,
    // over graphic controls too; those rows give the graphic controls no mouse at all. 0: none.
    int TitleStripHeight() const { return FTitleStripHeight; }
    void SetTitleStripHeight(int Value) { FTitleStripHeight = Value; }

protected:
    // Runs on every close of the window, whatever closes it; false keeps the window open.
    virtual bool FormClose() { return true; }
    // Moves the window where it is to show, each time it is about to: before the window system's
    // window exists, so that Qt makes that on the screen it will show on, at that screen's
    // scale, instead of on the first screen, moved and resized over after.
    virtual void PlaceForShowing() {}
    void setVisible(bool Visible) override;

    bool MouseOnSurface(QPoint Pos) const override;
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    // While the window is modal: whether Focus is one of the game's windows that it blocks.
    bool Blocks(const QWindow* Focus) const;
    // Unmaps and maps the window again, its modal loop, place and contents kept.
    void ShowAgain();

    QEventLoop* FModalLoop = nullptr;
    bool FShowingAgain = false;
    int FTitleStripHeight = 0;
    // Dragging by hand, where the window system offers no move of its own.
    bool FDragging = false;
    QPoint FDragStartMouse;
    QPoint FDragStartWindow;
};
