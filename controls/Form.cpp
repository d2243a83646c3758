#include "controls/Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

TForm::TForm(QWidget* Parent)
    : TSurface(Parent, Qt::Window | Qt::FramelessWindowHint)
{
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
    QEventLoop Loop;
    FModalLoop = &Loop;
    Loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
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
    if (FModalLoop)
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
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    FDragging = true;
    FDragStartMouse = Event->globalPosition().toPoint();
    FDragStartWindow = pos();
}

void TForm::mouseMoveEvent(QMouseEvent* Event)
{
    if (FDragging) {
        Event->accept();
        move(FDragStartWindow + Event->globalPosition().toPoint() - FDragStartMouse);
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

bool WindowPositionsKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
