#include "art/Art.h"

#include "art/ArtFiles.h"
#include "art/JpegDecoder.h"

#include <QFile>

#include <array>

namespace {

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

QImage LoadPicture(TArtPicture Which)
{
    QImage Picture(ResourcePath(ArtFileName(Which)));
    if (Which == TArtPicture::Icon)
        return Picture;
    return Picture.convertToFormat(QImage::Format_RGB32);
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

QIcon AppIcon()
{
    return QIcon(ResourcePath(ArtFileName(TArtPicture::Icon)));
}
