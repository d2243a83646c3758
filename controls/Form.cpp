#include "controls/Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// How often a modal window shows itself again while the keyboard stays on a window it
// blocks, and how long it first waits for the window system's answer (doubled each time).
constexpr int ShowAgainLimit = 4;
constexpr int RecheckMs = 250;

} // namespace

TForm::TForm(QWidget* Parent)
    : TSurface(Parent, (Parent ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint)
{
    KeepSizeAcrossScales(this);
}

void TForm::setVisible(bool Visible)
{
    if (Visible && !isVisible())
        PlaceForShowing();
    TSurface::setVisible(Visible);
}

void TForm::SetClientSize(int Width, int Height)
{
    setFixedSize(Width, Height);
}

void TForm::ShowModal()
{
    if (FModalLoop || isVisible())
        return;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    if (!isVisible())
        return;
    // Where the window system leaves the game looking frozen, the window comes back in front as
    // soon as the keyboard goes to a window it blocks: mapped anew, with the keyboard.
    // The window system may give a blocked window the keyboard as soon as the pointer enters
    // it, and handle the press of a click there only once this window is back: it raises the
    // blocked window again. Qt then reports no change of focus, as the keyboard went back within
    // one round trip to the window it had. So the window looks again a little later, and later
    // still, for as long as the keyboard stays on a window it blocks.
    QMetaObject::Connection Watch;
    QTimer Recheck;
    Recheck.setSingleShot(true);
    int ShownAgain = 0;
    if (RaisesBlockedWindows()) {
        connect(&Recheck, &QTimer::timeout, this, [&] {
            if (!Blocks(QGuiApplication::focusWindow()))
                return;
            ShowAgain();
            if (++ShownAgain < ShowAgainLimit)
                Recheck.start(RecheckMs << (ShownAgain - 1));
        });
        Watch = connect(qApp, &QGuiApplication::focusWindowChanged, this, [&](QWindow* Focus) {
            if (Focus == windowHandle()) {
                Recheck.stop();
            } else if (Blocks(Focus) && !FShowingAgain) {
                ShownAgain = 0;
                Recheck.start(0);
            }
        });
    }
    QEventLoop Loop;
    FModalLoop = &Loop;
    Loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    disconnect(Watch);
}

bool TForm::Blocks(const QWindow* Focus) const
{
    // Not another program's window, nor a modal window opened over this one (an error box).
    return FModalLoop && Focus && Focus != windowHandle() && Focus->modality() == Qt::NonModal
        && QGuiApplication::modalWindow() == windowHandle();
}

void TForm::ShowAgain()
{
    FShowingAgain = true;
    hide();
    show();
    FShowingAgain = false;
    raise();
    activateWindow();
}

bool TForm::event(QEvent* Event)
{
    // A modal window opening takes the release that would end a drag.
    if (Event->type() == QEvent::WindowBlocked)
        FDragging = false;
    return TSurface::event(Event);
}

void TForm::closeEvent(QCloseEvent* Event)
{
    if (FormClose())
        Event->accept();
    else
        Event->ignore();
}

void TForm::hideEvent(QHideEvent* Event)
{
    FDragging = false;
    if (FModalLoop && !FShowingAgain)
        FModalLoop->exit();
    TSurface::hideEvent(Event);
}

bool TForm::MouseOnSurface(QPoint Pos) const
{
    return Pos.y() >= FTitleStripHeight;
}

void TForm::mousePressEvent(QMouseEvent* Event)
{
    const QPoint Pos = PixelAt(Event->position());
    if (MouseOnSurface(Pos) || childAt(Pos) || MouseCaptured()) {
        TSurface::mousePressEvent(Event);
        return;
    }
    Event->accept();
    if (Event->button() != Qt::LeftButton || FDragging)
        return;
    if (StartSystemMove(this))
        return;
    FDragging = true;
    // In the window system's pixels: Qt's own jump where screens of different scales meet.
    const QList<TScreenArea> Screens = ScreenAreas();
    const TScreenArea Own = AreaOf(screen());
    FDragStartMouse = PointerDevicePoint(Event->globalPosition(), Screens, Own);
    FDragStartWindow = DevicePoint(pos(), Screens, Own);
}

void TForm::mouseMoveEvent(QMouseEvent* Event)
{
    if (FDragging) {
        Event->accept();
        const QList<TScreenArea> Screens = ScreenAreas();
        const TScreenArea Own = AreaOf(screen());
        const QPoint Mouse = PointerDevicePoint(Event->globalPosition(), Screens, Own);
        move(LogicalPoint(FDragStartWindow + Mouse - FDragStartMouse, Screens, Own));
        return;
    }
    TSurface::mouseMoveEvent(Event);
}

void TForm::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FDragging) {
        Event->accept();
        if (Event->button() == Qt::LeftButton) {
            FDragging = false;
            SettleScale(this);
        }
        return;
    }
    TSurface::mouseReleaseEvent(Event);
}
