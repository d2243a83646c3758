#include "controls/GraphicControl.h"

#include "controls/Surface.h"

TGraphicControl::TGraphicControl(TSurface* Parent)
    : FParent(Parent)
{
    FParent->AddControl(this);
}

TGraphicControl::~TGraphicControl()
{
    Invalidate();
    FParent->RemoveControl(this);
}

void TGraphicControl::SetBounds(int Left, int Top, int Width, int Height)
{
    FRequestedSize = QSize(Width, Height);
    SetBoundsRect(QRect(QPoint(Left, Top), AdjustedSize(FRequestedSize)));
}

void TGraphicControl::UpdateSize()
{
    SetBoundsRect(QRect(FBounds.topLeft(), AdjustedSize(FRequestedSize)));
}

void TGraphicControl::SetBoundsRect(const QRect& Value)
{
    if (Value == FBounds)
        return;
    Invalidate();
    FBounds = Value;
    Invalidate();
    FParent->ControlChanged(this);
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
}

void TGraphicControl::Invalidate() const
{
    if (FVisible && !FBounds.isEmpty())
        FParent->InvalidateClientRect(FBounds);
}
