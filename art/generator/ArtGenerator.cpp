// Draws every picture of the game into a folder: zorvak_art_generator <folder>.
// The pictures in art/pictures are this program's output: the PNG files, which are the ones to
// look at, and the same pixels as C++ arrays in pixels.inc, which the program carries so that
// it decodes nothing at start.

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

#include <QTextStream>

#include <cstdio>

namespace {

constexpr int PauseQuality = 90;

// Pictures drawn earlier, in the order of TArtPicture, are at hand: the icon's larger sizes
// are made from the icon.
QImage DrawPicture(TArtPicture Which, const std::array<QImage, ArtFileNames.size()>& Earlier)
{
    const QImage& Icon = Earlier[std::size_t(TArtPicture::Icon)];
    switch (Which) {
    case TArtPicture::Icon:
        return DrawIconPicture();
    case TArtPicture::Icon48:
        return EnlargeIcon(Icon, 48);
    case TArtPicture::Icon64:
        return EnlargeIcon(Icon, 64);
    case TArtPicture::Icon128:
        return EnlargeIcon(Icon, 128);
    default:
        return Which >= TArtPicture::ButtonUp ? DrawButtonPicture(Which) : DrawSkinPicture(Which);
    }
}

bool WritePng(const QImage& Picture, const QString& Path)
{
    // 24-bit pictures go out as plain RGB, the icon's larger sizes as RGBA, so that no colour
    // can shift on the way.
    const QImage Stored = Picture.format() == QImage::Format_Indexed8
        ? Picture
        : Picture.convertToFormat(Picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB888);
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

QString ArrayName(TArtPicture Which)
{
    return QString::fromLatin1(ArtFileName(Which)).section(QLatin1Char('.'), 0, 0) + QStringLiteral("_pixels");
}

template <class TValue>
void WriteArray(QTextStream& Out, const QString& Declaration, const TValue* Values, int Count, int Digits)
{
    Out << Declaration << " = {";
    for (int I = 0; I < Count; ++I)
        Out << (I % 8 ? " " : "\n    ") << "0x" << QString::number(Values[I], 16).rightJustified(Digits, QLatin1Char('0'))
            << ',';
    Out << "\n};\n\n";
}

// The pictures as QImage wants them at run time: 0xffRRGGBB words for the 24-bit ones,
// 0xAARRGGBB words for the icon's larger sizes, the icon itself as its 256
// colours and its colour indices, a row of 32 bytes each.
QByteArray PixelArrays(const std::array<QImage, ArtFileNames.size()>& Pictures)
{
    QString Text;
    QTextStream Out(&Text);
    Out << "// Written by zorvak_art_generator with the PNG files beside it; the same pixels.\n\n";
    for (std::size_t I = 0; I < Pictures.size(); ++I) {
        if (TArtPicture(I) == TArtPicture::Icon)
            continue;
        const QImage Picture = Pictures[I].convertToFormat(
            TArtPicture(I) > TArtPicture::Icon ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        QList<quint32> Words;
        for (int Y = 0; Y < Picture.height(); ++Y) {
            const auto* Row = reinterpret_cast<const quint32*>(Picture.constScanLine(Y));
            Words.append(QList<quint32>(Row, Row + Picture.width()));
        }
        WriteArray(Out, QStringLiteral("static const quint32 %1[%2 * %3]").arg(ArrayName(TArtPicture(I))).arg(Picture.width()).arg(Picture.height()),
                   Words.constData(), int(Words.size()), 8);
    }
    const QImage& Icon = Pictures[std::size_t(TArtPicture::Icon)];
    const QList<QRgb> Colours = Icon.colorTable();
    WriteArray(Out, QStringLiteral("static const quint32 icon_colours[%1]").arg(Colours.size()),
               Colours.constData(), int(Colours.size()), 8);
    QList<uchar> Indices;
    for (int Y = 0; Y < Icon.height(); ++Y)
        for (int X = 0; X < Icon.width(); ++X)
            Indices << uchar(Icon.pixelIndex(X, Y));
    WriteArray(Out, QStringLiteral("alignas(4) static const uchar icon_indices[%1 * %2]").arg(Icon.width()).arg(Icon.height()),
               Indices.constData(), int(Indices.size()), 2);
    Out << "struct TEmbeddedPicture {\n    int Width;\n    int Height;\n    const quint32* Pixels;\n};\n\n"
        << "// The pictures in the order of TArtPicture; the icon's are its indices above.\n"
        << "static const TEmbeddedPicture EmbeddedPictures[] = {\n";
    for (std::size_t I = 0; I < Pictures.size(); ++I)
        Out << "    {" << Pictures[I].width() << ", " << Pictures[I].height() << ", "
            << (TArtPicture(I) == TArtPicture::Icon ? QStringLiteral("nullptr") : ArrayName(TArtPicture(I))) << "},\n";
    Out << "};\n";
    Out.flush();
    return Text.toUtf8();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv); // the pause caption needs the font database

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
    std::array<QImage, ArtFileNames.size()> Pictures;
    for (std::size_t I = 0; I < ArtFileNames.size(); ++I) {
        const auto Which = static_cast<TArtPicture>(I);
        Pictures[I] = DrawPicture(Which, Pictures);
        Written &= WritePng(Pictures[I], Folder.filePath(QLatin1String(ArtFileName(Which))));
    }
    Written &= WriteFile(PixelArrays(Pictures), Folder.filePath(QLatin1String(PixelArraysFileName)));
    Written &= WriteFile(EncodeJpeg(DrawPausePicture(), PauseQuality),
                         Folder.filePath(QLatin1String(PauseFileName)));
    return Written ? 0 : 1;
}
