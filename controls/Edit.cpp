#include "controls/Edit.h"

#include "controls/Colors.h"
#include "controls/Surface.h"

TEdit::TEdit(QWidget* Parent)
    : QLineEdit(Parent)
{
    SetColor(Qt::white);
}

void TEdit::SetBounds(int Left, int Top, int Width, int Height)
{
    SetChildBounds(this, Left, Top, Width, Height);
}

void TEdit::SetColor(const QColor& Value)
{
    FColor = Value;
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; background: %2; padding: 0px 1px; }")
                      .arg(BorderLineColor.name(), FColor.name()));
}
