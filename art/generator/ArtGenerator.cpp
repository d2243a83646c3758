// Draws every picture of the game into a folder: zorvak_art_generator <folder>.
// The pictures in art/pictures are this program's output.

#include "art/ArtFiles.h"
#include "art/generator/ButtonArt.h"
#include "art/generator/IconArt.h"
#include "art/generator/JpegEncoder.h"
#include "art/generator/PauseArt.h"
#include "art/generator/SkinArt.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

constexpr int PauseQuality = 90;

QImage DrawPicture(TArtPicture Which)
{
    if (Which == TArtPicture::Icon)
        return DrawIconPicture();
    if (Which >= TArtPicture::ButtonUp)
        return DrawButtonPicture(Which);
    return DrawSkinPicture(Which);
}

bool WritePng(const QImage& Picture, const QString& Path)
{
    // 24-bit pictures go out as plain RGB so no colour can shift on the way.
    const QImage Stored = Picture.format() == QImage::Format_Indexed8
                              ? Picture
                              : Picture.convertToFormat(QImage::Format_RGB888);
    QImageWriter Writer(Path, "png");
    if (Writer.write(Stored))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(Path), qPrintable(Writer.errorString()));
    return false;
}

bool WriteFile(const QByteArray& Data, const QString& Path)
{
    QFile File(Path);
    if (File.open(QIODevice::WriteOnly) && File.write(Data) == Data.size())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(Path), qPrintable(File.errorString()));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);  // the pause caption needs the font database

    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir Folder(QString::fromLocal8Bit(argv[1]));
    if (!Folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    bool Written = true;
    for (std::size_t I = 0; I < ArtFileNames.size(); ++I) {
        const auto Which = static_cast<TArtPicture>(I);
        Written &= WritePng(DrawPicture(Which), Folder.filePath(QLatin1String(ArtFileName(Which))));
    }
    Written &= WriteFile(EncodeJpeg(DrawPausePicture(), PauseQuality),
                         Folder.filePath(QLatin1String(PauseFileName)));
    return Written ? 0 : 1;
}
