#pragma once

#include <QColor>
#include <QLineEdit>

// A one-line edit box with a flat one-pixel border line and a background colour of its own.
// Text pasted or dropped into it keeps its first line only.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* Parent);

    // In the parent's client coordinates.
    void SetBounds(int Left, int Top, int Width, int Height);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);

private:
    QColor FColor;
};
