/*
 * Keeps the invisible button in front of its siblings and turns a left press followed by a left
 * release into OnClick. It accepts every press and release, so nothing beneath gets them.
 */
#include "controls/GlassButton.h"

#include "controls/Surface.h"

#include <QMouseEvent>

TGlassButton::TGlassButton(QWidget* Parent)
    : QWidget(Parent)
{
    raise();
}

void TGlassButton::SetBounds(int Left, int Top, int Width, int Height)
{
    SetChildBounds(this, Left, Top, Width, Height);
    raise();
}

void TGlassButton::mousePressEvent(QMouseEvent* Event)
{
    Event->accept();
    if (Event->button() == Qt::LeftButton)
        FPressed = true;
}

void TGlassButton::mouseReleaseEvent(QMouseEvent* Event)
{
    Event->accept();
    if (Event->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    // A release dragged outside the rectangle ends the press without a click.
    if (rect().contains(Event->position().toPoint()) && OnClick)
        OnClick();
}

void TGlassButton::hideEvent(QHideEvent* Event)
{
    // A hidden button gets no release, so a press left pending here cannot click on a later lone
    // release.
    FPressed = false;
    QWidget::hideEvent(Event);
}
