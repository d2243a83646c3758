/*
 * A widget that paints a list of lightweight graphic controls in creation order over its own fill,
 * under its child widgets, and routes the mouse to them. ControlAt finds the topmost visible
 * control under a point, and a press captures it. Every mouse event then goes to the captured
 * control until no buttons remain, while FHovered gets MouseEnter and MouseLeave as the pointer
 * moves. Controls and child widgets report placement changes through ControlChanged and the event
 * filter. Each change bumps FLayoutCount and, with AutoSize, resizes the surface to its contents.
 * The surface deletes its controls when it is destroyed.
 */
#include "controls/Surface.h"

#include "controls/Colors.h"
#include "controls/GraphicControl.h"

#include <QApplication>
#include <QChildEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QtMath>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

TSurface::TSurface(QWidget* Parent, Qt::WindowFlags Flags)
    : QWidget(Parent, Flags)
    , FColor(FaceColor)
{
    // Every pixel is painted by paintEvent: nothing is erased first, so nothing flickers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive without a button held, so hover can follow the pointer.
    setMouseTracking(true);
}

TSurface::~TSurface()
{
    // The loop ends only because each deleted control leaves FControls through RemoveControl. With
    // AutoSize off, no resize runs for each removal while the surface is torn down.
    FAutoSize = false;
    while (!FControls.empty())
        delete FControls.back();
}

void TSurface::SetColor(const QColor& Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    update();
}

void TSurface::SetBorderLine(bool Value)
{
    if (Value == FBorderLine)
        return;
    FBorderLine = Value;
    // The client origin moves by a pixel, so every placement relative to it changes, and the
    // wanted size grows or shrinks by two pixels each way.
    NoteLayoutChange();
    update();
    if (FAutoSize)
        AdjustToContents();
}

QRect TSurface::ClientRect() const
{
    const int Line = FBorderLine ? 1 : 0;
    // With the line on, a 100 by 50 widget has the client rect (1, 1, 98, 48).
    return rect().adjusted(Line, Line, -Line, -Line);
}

QPoint TSurface::ClientOrigin() const
{
    return FBorderLine ? QPoint(1, 1) : QPoint(0, 0);
}

void TSurface::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    if (FAutoSize)
        AdjustToContents();
}

void TSurface::AdjustToContents()
{
    QPoint Extent(0, 0);
    const auto Include = [&Extent](const QRect& Bounds) {
        // Extent holds the farthest right and bottom edges in client coordinates. It starts at the
        // origin, so controls at negative positions add no size.
        Extent = QPoint(std::max(Extent.x(), Bounds.x() + Bounds.width()),
                        std::max(Extent.y(), Bounds.y() + Bounds.height()));
    };
    for (const TGraphicControl* Control : FControls) {
        if (Control->Visible())
            Include(Control->BoundsRect());
    }
    const QPoint Origin = ClientOrigin();
    for (const QObject* Object : children()) {
        const auto* Child = qobject_cast<const QWidget*>(Object);
        // Child widgets are placed in widget coordinates, so they are moved into client
        // coordinates first. Top-level windows and hidden children don't count.
        if (Child && !Child->isWindow() && Child->isVisibleTo(this))
            Include(Child->geometry().translated(-Origin));
    }
    // The border counts on both sides: with the line on, a control at (10, 5) sized 30 by 20 gives
    // extent (40, 25) and a size of 42 by 27.
    const QSize Wanted(Extent.x() + 2 * Origin.x(), Extent.y() + 2 * Origin.y());
    if (Wanted != size())
        ApplySize(Wanted);
}

void TSurface::ApplySize(QSize Value)
{
    // A top-level surface is fixed at that size, so its window can't be resized away from its
    // contents.
    if (isWindow())
        setFixedSize(Value);
    else
        resize(Value);
}

void TSurface::AddControl(TGraphicControl* Control)
{
    FControls.push_back(Control);
    NoteLayoutChange();
}

void TSurface::RemoveControl(TGraphicControl* Control)
{
    // The control is going away, so the pointers are cleared without MouseLeave or MouseCancel,
    // and no call reaches it.
    if (FHovered == Control)
        FHovered = nullptr;
    if (FCaptured == Control)
        FCaptured = nullptr;
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
    NoteLayoutChange();
    if (FAutoSize)
        AdjustToContents();
}

void TSurface::ControlChanged(TGraphicControl* Control)
{
    NoteLayoutChange();
    // A hidden control gets MouseLeave through SetHovered but loses the capture without
    // MouseCancel.
    if (!Control->Visible()) {
        if (FHovered == Control)
            SetHovered(nullptr);
        if (FCaptured == Control)
            FCaptured = nullptr;
    }
    if (FAutoSize)
        AdjustToContents();
}

void TSurface::InvalidateClientRect(const QRect& Rect)
{
    // Client coordinates become widget coordinates, and the area is clipped to the client rect so
    // the border line is not repainted.
    update(Rect.translated(ClientOrigin()) & ClientRect());
}

void TSurface::paintEvent(QPaintEvent* Event)
{
    QPainter Painter(this);
    const QRect Client = ClientRect();
    const QRegion& Dirty = Event->region();
    if (FBorderLine) {
        // Filled, not stroked: a pen line stays one device pixel thin at higher densities.
        const QRect Outer = rect();
        // The top and bottom rows span the full width; the side columns skip the corners those
        // rows already filled.
        Painter.fillRect(Outer.left(), Outer.top(), Outer.width(), 1, BorderLineColor);
        Painter.fillRect(Outer.left(), Outer.bottom(), Outer.width(), 1, BorderLineColor);
        Painter.fillRect(Outer.left(), Outer.top() + 1, 1, Outer.height() - 2, BorderLineColor);
        Painter.fillRect(Outer.right(), Outer.top() + 1, 1, Outer.height() - 2, BorderLineColor);
    }
    Painter.fillRect(Client, FColor);
    // Keeps every control's drawing off the border line.
    Painter.setClipRect(Client);
    FPainted = true;
    // Drawn in creation order, so a later control covers an earlier one; this is the reverse of
    // the order ControlAt searches.
    for (const TGraphicControl* Control : FControls) {
        if (!Control->Visible() || Control->BoundsRect().isEmpty())
            continue;
        // One that learns its ink from this drawing is drawn whole, wherever the ink lies.
        const bool Learning = !Control->InkKnown() && Control->LearnsInkWhenDrawn();
        const QRect Ink = Learning ? QRect() : Control->InkRect();
        // A control wholly hidden, by a child window over it for one, is not asked to draw.
        if (!Learning && !Dirty.intersects(Ink.translated(Client.topLeft())))
            continue;
        Painter.save();
        Painter.translate(Client.topLeft() + Control->BoundsRect().topLeft());
        if (!Learning)
            Painter.setClipRect(Ink.translated(-Control->BoundsRect().topLeft()), Qt::IntersectClip);
        Control->Paint(Painter);
        Painter.restore();
    }
}

TGraphicControl* TSurface::ControlAt(QPoint WidgetPos) const
{
    // No control gets the pointer outside the client area, where MouseOnSurface refuses it, or
    // over a child widget.
    if (!ClientRect().contains(WidgetPos) || !MouseOnSurface(WidgetPos) || childAt(WidgetPos))
        return nullptr;
    // Searched from the last created, which is the one drawn on top.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TGraphicControl* Control = *It;
        if (Control->Visible() && Control->BoundsRect().contains(WidgetPos - ClientOrigin())
            && Control->HitTest(LocalPos(Control, WidgetPos)))
            return Control;
    }
    return nullptr;
}

QPoint TSurface::LocalPos(const TGraphicControl* Control, QPoint WidgetPos) const
{
    // With the line on, a control at (10, 5) and the widget point (15, 8) give the local point (4,
    // 2).
    return WidgetPos - ClientOrigin() - Control->BoundsRect().topLeft();
}

void TSurface::SetHovered(TGraphicControl* Control)
{
    if (Control == FHovered)
        return;
    TGraphicControl* Old = FHovered;
    // FHovered is set before either call, so code run from MouseLeave or MouseEnter sees the new
    // control.
    FHovered = Control;
    if (Old)
        Old->MouseLeave();
    if (FHovered)
        FHovered->MouseEnter();
}

QPoint TSurface::PixelAt(QPointF Position)
{
    // Floors rather than truncates: 9.75 lies in pixel 9, and -0.25 in pixel -1, not 0.
    return QPoint(qFloor(Position.x()), qFloor(Position.y()));
}

void TSurface::mousePressEvent(QMouseEvent* Event)
{
    Event->accept();
    const QPoint Pos = PixelAt(Event->position());
    // Presses of further buttons while one is held go to the captured control, wherever the
    // pointer is.
    if (FCaptured) {
        FCaptured->MouseDown(Event->button(), LocalPos(FCaptured, Pos));
        return;
    }
    TGraphicControl* Control = ControlAt(Pos);
    SetHovered(Control);
    if (Control) {
        FCaptured = Control;
        Control->MouseDown(Event->button(), LocalPos(Control, Pos));
    } else if (Event->button() == Qt::LeftButton && ClientRect().contains(Pos) && MouseOnSurface(Pos)
               && !childAt(Pos)) {
        // A bare press counts only for the left button, on the client area where MouseOnSurface
        // allows, and not over a child widget.
        FBarePressed = true;
    }
}

void TSurface::mouseMoveEvent(QMouseEvent* Event)
{
    Event->accept();
    const QPoint Pos = PixelAt(Event->position());
    if (FCaptured) {
        FCaptured->MouseMove(LocalPos(FCaptured, Pos));
        return;
    }
    SetHovered(ControlAt(Pos));
    if (FHovered)
        FHovered->MouseMove(LocalPos(FHovered, Pos));
}

void TSurface::mouseReleaseEvent(QMouseEvent* Event)
{
    Event->accept();
    const QPoint Pos = PixelAt(Event->position());
    if (FCaptured) {
        TGraphicControl* Control = FCaptured;
        // The capture ends only when no button is left: releasing left while right is still held
        // keeps it. The control is kept in a local because FCaptured may be cleared here.
        if (Event->buttons() == Qt::NoButton) {
            FCaptured = nullptr;
            SetHovered(ControlAt(Pos));
        }
        // The click may open a nested loop in which this surface gets new presses:
        // nothing of the surface's state is touched after it.
        Control->MouseUp(Event->button(), LocalPos(Control, Pos));
        return;
    }
    if (FBarePressed && Event->button() == Qt::LeftButton) {
        FBarePressed = false;
        // The release must also lie in the client area; a press that wandered off clicks nothing.
        if (ClientRect().contains(Pos) && OnClick)
            OnClick();
    }
}

// The pointer may come back without moving: a window over it went away, say. Only moves
// and presses would tell the controls otherwise.
void TSurface::enterEvent(QEnterEvent* Event)
{
    if (!FCaptured)
        SetHovered(ControlAt(PixelAt(Event->position())));
    QWidget::enterEvent(Event);
}

void TSurface::changeEvent(QEvent* Event)
{
    // On activation the pointer may already rest over a control without any move arriving.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        HoverAtCursor();
    QWidget::changeEvent(Event);
}

void TSurface::HoverAtCursor()
{
    const QPoint Global = QCursor::pos();
    // widgetAt returning this means no child widget or other window covers the pointer.
    if (!FCaptured && isVisible() && QApplication::widgetAt(Global) == this)
        SetHovered(ControlAt(mapFromGlobal(Global)));
}

void TSurface::leaveEvent(QEvent* Event)
{
    if (!FCaptured)
        SetHovered(nullptr);
    QWidget::leaveEvent(Event);
}

bool TSurface::event(QEvent* Event)
{
    // Qt hands a blocked window's release to no one: whatever it pressed lets go now.
    if (Event->type() == QEvent::WindowBlocked)
        ForgetMouse();
    return QWidget::event(Event);
}

void TSurface::ForgetMouse()
{
    if (FCaptured)
        std::exchange(FCaptured, nullptr)->MouseCancel();
    FBarePressed = false;
    SetHovered(nullptr);
}

void TSurface::showEvent(QShowEvent* Event)
{
    // Qt has just asked a later repaint of every child window shown with this window; coming
    // after the window's first paint, which draws them all anyway, it would paint it twice.
    if (isWindow())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    // Sizes left for later while hidden settle now, before the first paint.
    for (const TGraphicControl* Control : FControls)
        Control->BoundsRect();
    // Child windows tell of moves made while hidden only now.
    if (FAutoSize)
        AdjustToContents();
    QWidget::showEvent(Event);
}

void TSurface::hideEvent(QHideEvent* Event)
{
    FPainted = false;
    // A hidden surface gets no release or leave, so any press and hover end here.
    ForgetMouse();
    QWidget::hideEvent(Event);
}

void TSurface::childEvent(QChildEvent* Event)
{
    if (Event->child()->isWidgetType()) {
        NoteLayoutChange();
        if (Event->added())
            Event->child()->installEventFilter(this);
        else if (Event->removed()) {
            Event->child()->removeEventFilter(this);
            // A removed child no longer counts toward the size.
            if (FAutoSize)
                AdjustToContents();
        }
    }
    QWidget::childEvent(Event);
}

bool TSurface::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only events of direct children are handled, and every event still goes on: the filter
    // consumes none.
    if (Watched->parent() == this) {
        switch (Event->type()) {
        case QEvent::Enter:
            // Qt tells a parent nothing when the pointer moves on into a child window.
            if (!FCaptured)
                SetHovered(nullptr);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            NoteLayoutChange();
            if (FAutoSize)
                AdjustToContents();
            break;
        case QEvent::ZOrderChange:
            // Restacking changes the reading order but not the size, so no AdjustToContents.
            NoteLayoutChange();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void SetChildBounds(QWidget* Child, int Left, int Top, int Width, int Height)
{
    QPoint Origin(0, 0);
    // Only a surface parent has a border line to step inside. With the line on, Left 10 and Top 5
    // put the child at (11, 6); any other parent uses the values as they are.
    if (const auto* Surface = qobject_cast<const TSurface*>(Child->parentWidget()))
        Origin = Surface->ClientRect().topLeft();
    Child->setGeometry(Left + Origin.x(), Top + Origin.y(), Width, Height);
}
