#include "art/Art.h"

#include "art/ArtFiles.h"
#include "art/JpegDecoder.h"

#include <QFile>
#include <QPixmap>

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
                  Picture.Width * 4, Which > TArtPicture::Icon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

QImage ArtPicture(TArtPicture Which)
{
    // Each picture is decoded once; the controls that show it share its pixels.
    static std::array<QImage, ArtFileNames.size()> Pictures;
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

QIcon AppIcon()
{
    // From the pixels at hand: an icon made from a file asks every image plugin about it. The
    // pixmaps are in the format the window system is handed, the palette icon converted once
    // here: each window made then copies its icons without converting a pixel, largest first,
    // so that the list it copies them into is made long enough at once.
    QIcon Icon;
    for (TArtPicture Size : {TArtPicture::Icon128, TArtPicture::Icon64, TArtPicture::Icon48, TArtPicture::Icon})
        Icon.addPixmap(QPixmap::fromImage(ArtPicture(Size).convertToFormat(QImage::Format_ARGB32), Qt::NoFormatConversion));
    return Icon;
}
