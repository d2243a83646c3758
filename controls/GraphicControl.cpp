#include "controls/GraphicControl.h"

#include "accessible/AccessibleRegistry.h"
#include "accessible/ReaderBridge.h"
#include "controls/Surface.h"

#include <algorithm>

TGraphicControl::TGraphicControl(TSurface* Parent)
    : FParent(Parent)
{
    FParent->AddControl(this);
}

TAccessibleRegistry<const TGraphicControl*>& TGraphicControl::Readers()
{
    static TAccessibleRegistry<const TGraphicControl*> Known;
    return Known;
}

TGraphicControl::~TGraphicControl()
{
    // Readers may still hold the id; it finds nothing from now on.
    Readers().Forget(this);
    Invalidate();
    FParent->RemoveControl(this);
}

void TGraphicControl::SetBounds(int Left, int Top, int Width, int Height)
{
    FRequestedTopLeft = QPoint(Left, Top);
    FRequestedSize = QSize(Width, Height);
    UpdateSize();
}

void TGraphicControl::UpdateSize()
{
    FSizePending = !FParent->isVisible();
    if (!FSizePending)
        SetBoundsRect(QRect(FRequestedTopLeft, AdjustedSize(FRequestedSize)));
    else
        FParent->NoteLayoutChange();
}

void TGraphicControl::SettleSize() const
{
    // Every control is made for change; only its size was left for later.
    auto* Control = const_cast<TGraphicControl*>(this);
    Control->FSizePending = false;
    Control->SetBoundsRect(QRect(FRequestedTopLeft, AdjustedSize(FRequestedSize)));
}

void TGraphicControl::SetBoundsRect(const QRect& Value)
{
    if (Value == FBounds)
        return;
    Invalidate();
    FBounds = Value;
    FInkMargins.reset();
    Invalidate();
    FParent->ControlChanged(this);
}

QRect TGraphicControl::InkRect() const
{
    if (!FInkMargins)
        FInkMargins = InkBeyondBounds(InkArea());
    return BoundsRect().marginsAdded(*FInkMargins);
}

void TGraphicControl::NoteInkArea(const QRect& Area) const
{
    if (!FInkMargins)
        FInkMargins = InkBeyondBounds(Area);
}

QMargins TGraphicControl::InkBeyondBounds(const QRect& Ink) const
{
    if (Ink.isEmpty())
        return {};
    return QMargins(std::max(0, -Ink.left()), std::max(0, -Ink.top()),
                    std::max(0, Ink.right() - (Width() - 1)), std::max(0, Ink.bottom() - (Height() - 1)));
}

void TGraphicControl::UpdateInk()
{
    // Never measured, it was never drawn: nothing of the old ink to repaint.
    if (!FInkMargins)
        return;
    Invalidate();
    FInkMargins.reset();
    Invalidate();
}

void TGraphicControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    // Both before and after: a hidden control invalidates nothing.
    FVisible = true;
    Invalidate();
    FVisible = Value;
    FParent->ControlChanged(this);
    NotifyAccessible(Value ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

void TGraphicControl::Invalidate() const
{
    // A surface paints everything when shown, and needs no measuring before its first paint.
    if (FVisible && !FBounds.isEmpty() && FParent->isVisible() && FParent->FPainted)
        FParent->InvalidateClientRect(InkRect());
}

void TGraphicControl::SetAccessibleName(const QString& Value)
{
    if (Value == FAccessibleName)
        return;
    FAccessibleName = Value;
    // A picture with a name comes into the readers' view, one without leaves it.
    FParent->NoteLayoutChange();
    NotifyAccessible(QAccessible::NameChanged);
}

void TGraphicControl::ClickAsMouse()
{
    const QPoint Centre(Width() / 2, Height() / 2);
    const QPointer<TSurface> Surface(FParent);
    MouseDown(Qt::LeftButton, Centre);
    // The click may open a modal window, in whose loop anything may happen.
    MouseUp(Qt::LeftButton, Centre);
    if (!Surface)
        return;
    const auto& Controls = Surface->FControls;
    // No pointer was ever there: the pointer-over look goes, unless the mouse came meanwhile.
    if (std::find(Controls.begin(), Controls.end(), this) != Controls.end() && Surface->FHovered != this)
        MouseLeave();
}

void TGraphicControl::NotifyAccessible(QAccessible::Event Type) const
{
    if (!ReaderListening())
        return;
    if (QAccessibleInterface* Interface = Readers().Find(this)) {
        QAccessibleEvent Event(Interface, Type);
        SendReaderEvent(&Event);
    }
}

void TGraphicControl::NotifyAccessibleState(QAccessible::State Changed) const
{
    if (!ReaderListening())
        return;
    if (QAccessibleInterface* Interface = Readers().Find(this)) {
        QAccessibleStateChangeEvent Event(Interface, Changed);
        SendReaderEvent(&Event);
    }
}
