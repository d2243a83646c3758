#include "controls/Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// sway raises a clicked window over the modal window that blocks it, and only marks a window
// urgent that asks for the keyboard. It names its socket to every program it starts.
bool RaisesBlockedWindows()
{
    return !WindowPositionsKnown()
        && (qEnvironmentVariableIsSet("SWAYSOCK")
            || qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("sway"), Qt::CaseInsensitive));
}

} // namespace

TForm::TForm(QWidget* Parent)
    : TSurface(Parent, (Parent ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint)
{
    KeepSizeAcrossScales(this);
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
    // Where the compositor leaves the game looking frozen, the window comes back in front as
    // soon as the keyboard goes to a window it blocks: mapped anew, with the keyboard.
    QMetaObject::Connection Watch;
    if (RaisesBlockedWindows())
        Watch = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* Focus) {
            if (Blocks(Focus) && !FShowingAgain)
                QTimer::singleShot(0, this, [this] {
                    if (Blocks(QGuiApplication::focusWindow()))
                        ShowAgain();
                });
        });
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
        if (Event->button() == Qt::LeftButton)
            FDragging = false;
        return;
    }
    TSurface::mouseReleaseEvent(Event);
}
