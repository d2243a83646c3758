/*
 * Holds a picture that is either given directly or made on demand by a source, and sizes and draws
 * the control from it. Each setter drops the other kind of picture, repaints and runs the size
 * rule again.
 */
#include "controls/Image.h"

#include "controls/Bitmap.h"

#include <QPainter>

TImage::TImage(TSurface* Parent)
    : TGraphicControl(Parent)
{
}

void TImage::SetPicture(const QImage& Value)
{
    FSource = nullptr;
    FPicture = Value;
    Invalidate();
    UpdateSize();
}

void TImage::SetPictureSource(QSize Size, std::function<QImage()> Source)
{
    FPicture = QImage();
    FSource = std::move(Source);
    FSourceSize = Size;
    Invalidate();
    UpdateSize();
}

void TImage::SetStretch(bool Value)
{
    if (Value == FStretch)
        return;
    FStretch = Value;
    Invalidate();
    UpdateSize();
}

QSize TImage::AdjustedSize(QSize Requested) const
{
    if (FStretch)
        return Requested;
    // A pending source gives the size it promised, since its picture is not made yet.
    if (FSource)
        return FSourceSize;
    return FPicture.isNull() ? Requested : FPicture.size();
}

void TImage::Paint(QPainter& Painter) const
{
    if (FSource) {
        // The source runs once, at the first paint, and is then dropped so the made picture is
        // kept.
        FPicture = FSource();
        FSource = nullptr;
    }
    if (FPicture.isNull())
        return;
    DrawPicture(Painter, FStretch ? QRect(0, 0, Width(), Height()) : QRect(QPoint(0, 0), FPicture.size()), FPicture);
}
