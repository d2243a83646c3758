/*
 * A surface used as a child window, placed in its parent's client coordinates.
 */
#include "controls/Panel.h"

TPanel::TPanel(QWidget* Parent)
    : TSurface(Parent)
{
}

void TPanel::SetBounds(int Left, int Top, int Width, int Height)
{
    SetChildBounds(this, Left, Top, Width, Height);
}
