#include "controls/Bitmap.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

QRgb ColorOf(QRgb Pixel)
{
    return Pixel & RGB_MASK;
}

// The picture with its transparent pixels cleared. The controls that show one picture share
// one copy: the last few copies made are kept by the picture's key, which no other picture
// ever has.
QImage MaskedCopy(const QImage& Picture, QRgb Transparent)
{
    struct TEntry {
        qint64 Key;
        QImage Masked;
    };
    static std::vector<TEntry> Recent;
    constexpr std::size_t Kept = 8;
    const qint64 Key = Picture.cacheKey();
    const auto Found =
        std::find_if(Recent.begin(), Recent.end(), [Key](const TEntry& Entry) { return Entry.Key == Key; });
    if (Found != Recent.end())
        return Found->Masked;

    QImage Masked = Picture.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Masked.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Masked.scanLine(Y));
        for (int X = 0; X < Masked.width(); ++X)
            Line[X] = ColorOf(Line[X]) == Transparent ? 0 : (Line[X] | ~RGB_MASK);
    }
    if (Recent.size() == Kept)
        Recent.erase(Recent.begin());
    Recent.push_back({Key, Masked});
    return Masked;
}

} // namespace

TBitmap::TBitmap(const QImage& Picture)
    : FPicture(Picture)
{
    if (!FPicture.isNull())
        FTransparent = ColorOf(FPicture.pixel(0, FPicture.height() - 1));
}

bool TBitmap::Opaque(QPoint Pos) const
{
    return FPicture.valid(Pos) && ColorOf(FPicture.pixel(Pos)) != FTransparent;
}

void TBitmap::Draw(QPainter& Painter, QPoint At) const
{
    if (IsEmpty())
        return;
    if (FMasked.isNull())
        FMasked = MaskedCopy(FPicture, FTransparent);
    Painter.drawImage(At, FMasked);
}
