#include "controls/Bitmap.h"

#include <QPainter>

namespace {

QRgb ColorOf(QRgb Pixel)
{
    return Pixel & RGB_MASK;
}

} // namespace

TBitmap::TBitmap(const QImage& Picture)
    : FPicture(Picture)
{
    if (FPicture.isNull())
        return;
    FTransparent = ColorOf(FPicture.pixel(0, FPicture.height() - 1));
    FMasked = FPicture.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < FMasked.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(FMasked.scanLine(Y));
        for (int X = 0; X < FMasked.width(); ++X)
            Line[X] = ColorOf(Line[X]) == FTransparent ? 0 : (Line[X] | ~RGB_MASK);
    }
}

bool TBitmap::Opaque(QPoint Pos) const
{
    return FPicture.valid(Pos) && ColorOf(FPicture.pixel(Pos)) != FTransparent;
}

void TBitmap::Draw(QPainter& Painter, QPoint At) const
{
    if (!IsEmpty())
        Painter.drawImage(At, FMasked);
}
