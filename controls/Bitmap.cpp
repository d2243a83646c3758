#include "controls/Bitmap.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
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
    const int Width = Masked.width();
    for (int Y = 0; Y < Masked.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Masked.scanLine(Y));
        for (int X = 0; X < Width; ++X)
            Line[X] = ColorOf(Line[X]) == Transparent ? 0 : (Line[X] | ~RGB_MASK);
    }
    // Every pixel is now wholly clear or wholly opaque, the same premultiplied or not; taken
    // as premultiplied, it is drawn without being converted first.
    Masked.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    if (Recent.size() == Kept)
        Recent.erase(Recent.begin());
    Recent.push_back({Key, Masked});
    return Masked;
}

// For each device pixel from First on, Count of them, the picture's pixel under its centre,
// the picture's Size pixels spread over device coordinates Start to End.
std::vector<int> Samples(int First, int Count, qreal Start, qreal End, int Size)
{
    std::vector<int> Index(std::size_t(std::max(Count, 0)));
    for (int I = 0; I < Count; ++I) {
        const qreal Centre = First + I + 0.5;
        Index[std::size_t(I)] = std::clamp(int(std::floor((Centre - Start) * Size / (End - Start))), 0, Size - 1);
    }
    return Index;
}

} // namespace

void DrawPicture(QPainter& Painter, const QRect& Target, const QImage& Picture)
{
    if (Picture.isNull() || Target.isEmpty())
        return;
    const QTransform Device = Painter.deviceTransform();
    if (Device.type() != QTransform::TxScale) {
        // One device pixel a logical one: without smoothing a stretched strip stays uniform.
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Painter.drawImage(Target, Picture);
        return;
    }
    // The device pixels the target covers, rounded as the painter rounds a filled rectangle,
    // so that the picture meets the fills beside it.
    const QRectF Exact = Device.mapRect(QRectF(Target));
    const QRect Pixels(QPoint(qRound(Exact.left()), qRound(Exact.top())),
                       QPoint(qRound(Exact.right()) - 1, qRound(Exact.bottom()) - 1));
    if (Pixels.isEmpty())
        return;
    const std::vector<int> Columns =
        Samples(Pixels.left(), Pixels.width(), Exact.left(), Exact.right(), Picture.width());
    const std::vector<int> Rows = Samples(Pixels.top(), Pixels.height(), Exact.top(), Exact.bottom(), Picture.height());
    const QImage Source = Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage Enlarged(Pixels.size(), QImage::Format_ARGB32_Premultiplied);
    for (int Y = 0; Y < Pixels.height(); ++Y) {
        const auto* In = reinterpret_cast<const QRgb*>(Source.constScanLine(Rows[std::size_t(Y)]));
        auto* Out = reinterpret_cast<QRgb*>(Enlarged.scanLine(Y));
        for (int X = 0; X < Pixels.width(); ++X)
            Out[X] = In[Columns[std::size_t(X)]];
    }
    // Drawn one to one in device pixels: the world transform undoes the device's.
    Painter.save();
    Painter.setWorldTransform(Device.inverted() * Painter.worldTransform());
    Painter.drawImage(Pixels.topLeft(), Enlarged);
    Painter.restore();
}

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
    DrawPicture(Painter, QRect(At, FMasked.size()), FMasked);
}
