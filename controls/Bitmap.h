#pragma once

#include <QImage>

class QPainter;
class QRect;

// Draws Picture over Target (logical pixels) by repeating its pixels: at any density each
// device pixel takes the colour of the picture's pixel under its centre, so the picture is a
// clean enlargement whatever Qt's own scaling does with half pixels.
void DrawPicture(QPainter& Painter, const QRect& Target, const QImage& Picture);

// A button picture whose bottom-left pixel gives its transparent colour: only pixels of
// exactly that colour are left out when it is drawn, and they do not take the mouse.
class TBitmap {
public:
    TBitmap() = default;
    explicit TBitmap(const QImage& Picture);

    bool IsEmpty() const { return FPicture.isNull(); }
    // The picture as given.
    const QImage& Picture() const { return FPicture; }
    QSize Size() const { return FPicture.size(); }
    QRgb TransparentColor() const { return FTransparent; }

    // Whether the picture has a pixel there that is not of the transparent colour.
    bool Opaque(QPoint Pos) const;
    void Draw(QPainter& Painter, QPoint At) const;

private:
    QImage FPicture;
    // Made at the first drawing and shared by every bitmap of the same picture.
    mutable QImage FMasked;
    QRgb FTransparent = 0;
};
