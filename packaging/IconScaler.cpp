// Makes the themed icon sizes from the game's 32 x 32 icon. Pixel art is only
// ever enlarged by whole factors, each source pixel becoming a square block, so
// the icon stays crisp; a size that is no whole multiple gets the largest factor
// that fits, centred on a transparent canvas.
//
// Usage: zorvak_icon_scaler <source.png> <target.png> <size>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

QImage ScaleIcon(const QImage& Source, int Size)
{
    const QImage Pixels = Source.convertToFormat(QImage::Format_ARGB32);
    const int Factor = std::min(Size / Pixels.width(), Size / Pixels.height());
    const int Left = (Size - Factor * Pixels.width()) / 2;
    const int Top = (Size - Factor * Pixels.height()) / 2;

    QImage Target(Size, Size, QImage::Format_ARGB32);
    Target.fill(Qt::transparent);
    for (int Y = 0; Y < Pixels.height() * Factor; ++Y)
        for (int X = 0; X < Pixels.width() * Factor; ++X)
            Target.setPixel(Left + X, Top + Y, Pixels.pixel(X / Factor, Y / Factor));
    return Target;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <source.png> <target.png> <size>\n", argv[0]);
        return 2;
    }
    const QImage Source(QString::fromLocal8Bit(argv[1]));
    if (Source.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const int Size = QString::fromLocal8Bit(argv[3]).toInt();
    if (Size < Source.width() || Size < Source.height()) {
        std::fprintf(stderr, "%s: %s is larger than %d pixels\n", argv[0], argv[1], Size);
        return 1;
    }
    if (!ScaleIcon(Source, Size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
