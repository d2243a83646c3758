#include "art/Art.h"

#include "art/ArtFiles.h"
#include "art/JpegDecoder.h"

#include <QFile>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

#include "art/pictures/pixels.inc"

QString ResourcePath(const char* FileName)
{
    return QStringLiteral(":/art/") + QLatin1String(FileName);
}

QImage DecodePausePicture()
{
    QFile File(ResourcePath(PauseFileName));
    if (!File.open(QIODevice::ReadOnly))
        return {};
    const QByteArray Data = File.readAll();
    return DecodeJpeg(reinterpret_cast<const unsigned char*>(Data.constData()),
                      static_cast<std::size_t>(Data.size()));
}

// The pixels are the program's own: the picture wraps them, copies and decodes nothing.
QImage LoadPicture(TArtPicture Which)
{
    if (Which == TArtPicture::Icon) {
        QImage Icon(icon_indices, 32, 32, 32, QImage::Format_Indexed8);
        Icon.setColorTable(QList<QRgb>(std::begin(icon_colours), std::end(icon_colours)));
        return Icon;
    }
    const TEmbeddedPicture& Picture = EmbeddedPictures[std::size_t(Which)];
    return QImage(reinterpret_cast<const uchar*>(Picture.Pixels), Picture.Width, Picture.Height,
                  Picture.Width * 4, QImage::Format_RGB32);
}

} // namespace

QImage ArtPicture(TArtPicture Which)
{
    // Each picture is decoded once; the controls that show it share its pixels.
    static std::array<QImage, std::size_t(TArtPicture::Icon) + 1> Pictures;
    QImage& Picture = Pictures[std::size_t(Which)];
    if (Picture.isNull())
        Picture = LoadPicture(Which);
    return Picture;
}

QImage PausePicture()
{
    // Decoded when the pause panel is first drawn, not at start-up.
    static const QImage Picture = DecodePausePicture();
    return Picture;
}

QImage IconPicture(int Size)
{
    const QImage Source = ArtPicture(TArtPicture::Icon).convertToFormat(QImage::Format_ARGB32);
    if (Size < Source.width() || Size < Source.height())
        return Source.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int Factor = std::min(Size / Source.width(), Size / Source.height());
    const int Left = (Size - Factor * Source.width()) / 2;
    const int Top = (Size - Factor * Source.height()) / 2;
    QImage Target(Size, Size, QImage::Format_ARGB32);
    Target.fill(Qt::transparent);
    for (int Y = 0; Y < Source.height() * Factor; ++Y) {
        const auto* From = reinterpret_cast<const QRgb*>(Source.constScanLine(Y / Factor));
        auto* To = reinterpret_cast<QRgb*>(Target.scanLine(Top + Y));
        for (int X = 0; X < Source.width() * Factor; ++X)
            To[Left + X] = From[X / Factor];
    }
    return Target;
}

QIcon AppIcon()
{
    // From the pixels at hand: an icon made from a file asks every image plugin about it.
    // The sizes of the installed theme icons.
    QIcon Icon;
    for (int Size : {32, 48, 64, 128})
        Icon.addPixmap(QPixmap::fromImage(IconPicture(Size)));
    return Icon;
}
