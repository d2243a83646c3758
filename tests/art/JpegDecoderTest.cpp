#include "art/Art.h"
#include "art/JpegDecoder.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <random>
#include <unistd.h>

namespace {

QByteArray StoredPausePicture()
{
    QFile File(QStringLiteral(":/art/pauza.jpg"));
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

QImage Decode(const QByteArray& Data)
{
    return DecodeJpeg(reinterpret_cast<const unsigned char*>(Data.constData()),
                      static_cast<std::size_t>(Data.size()));
}

int Word(const QByteArray& Data, qsizetype At)
{
    return (static_cast<uchar>(Data[At]) << 8) | static_cast<uchar>(Data[At + 1]);
}

// The markers of a JPEG up to its first scan, and what its frame header says.
struct TJpegLayout {
    QList<int> Markers;
    qsizetype FrameAt = -1;  // offset of the frame header's marker
    qsizetype ScanDataAt = -1;
    int Precision = 0, Height = 0, Width = 0, Components = 0;

    explicit TJpegLayout(const QByteArray& Data)
    {
        qsizetype At = 2;
        while (At + 4 <= Data.size() && static_cast<uchar>(Data[At]) == 0xFF) {
            const int Marker = static_cast<uchar>(Data[At + 1]);
            const int Length = Word(Data, At + 2);
            Markers << Marker;
            const bool Frame = Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4
                               && Marker != 0xC8 && Marker != 0xCC;
            if (Frame && At + 10 <= Data.size()) {
                FrameAt = At;
                Precision = static_cast<uchar>(Data[At + 4]);
                Height = Word(Data, At + 5);
                Width = Word(Data, At + 7);
                Components = static_cast<uchar>(Data[At + 9]);
            }
            At += 2 + Length;
            if (Marker == 0xDA) {
                ScanDataAt = At;
                break;
            }
        }
    }
};

// Collects what is written to the standard error stream while it lives,
// libjpeg's and Qt's messages alike.
class TStderrCapture
{
public:
    TStderrCapture()
    {
        Log.open();
        std::fflush(stderr);
        Saved = dup(STDERR_FILENO);
        dup2(Log.handle(), STDERR_FILENO);
    }
    ~TStderrCapture() { Restore(); }

    QByteArray Text()
    {
        Restore();
        Log.seek(0);
        return Log.readAll();
    }

private:
    void Restore()
    {
        if (Saved < 0)
            return;
        std::fflush(stderr);
        dup2(Saved, STDERR_FILENO);
        close(Saved);
        Saved = -1;
    }

    QTemporaryFile Log;
    int Saved = -1;
};

QByteArray Patched(QByteArray Data, qsizetype At, const QByteArray& Bytes)
{
    Data.replace(At, Bytes.size(), Bytes);
    return Data;
}

QByteArray Noise(qsizetype Size, unsigned Seed)
{
    std::mt19937 Random(Seed);
    QByteArray Bytes(Size, Qt::Uninitialized);
    for (char& Byte : Bytes)
        Byte = static_cast<char>(Random() & 0xFF);
    return Bytes;
}

} // namespace

class TJpegDecoderTest : public QObject
{
    Q_OBJECT

private slots:
    void pausePictureDecodes()
    {
        const QImage Picture = PausePicture();
        QCOMPARE(Picture.size(), QSize(200, 187));
        QCOMPARE(Picture.format(), QImage::Format_RGB32);
        // Decoded once and kept.
        QCOMPARE(PausePicture().cacheKey(), Picture.cacheKey());
    }

    // The ground blends into the pause panel's #DDDDDD.
    void pausePictureGroundIsLightGrey()
    {
        const QImage Picture = PausePicture();
        for (const QPoint Corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 186), QPoint(199, 186)}) {
            const QRgb Colour = Picture.pixel(Corner);
            for (const int Channel : {qRed(Colour), qGreen(Colour), qBlue(Colour)})
                QVERIFY2(qAbs(Channel - 0xDE) <= 4, qPrintable(QString::number(Colour, 16)));
        }
    }

    void pausePictureIsBaselineJfifWithThreeComponents()
    {
        const QByteArray Data = StoredPausePicture();
        QVERIFY(Data.startsWith("\xFF\xD8\xFF\xE0"));
        QCOMPARE(Data.mid(6, 5), QByteArray("JFIF", 5));
        QVERIFY(Data.endsWith("\xFF\xD9"));
        const TJpegLayout Layout(Data);
        QVERIFY(Layout.FrameAt > 0);
        QCOMPARE(static_cast<uchar>(Data[Layout.FrameAt + 1]), 0xC0);  // baseline
        QCOMPARE(Layout.Markers.count(0xC0), 1);
        QCOMPARE(Layout.Precision, 8);
        QCOMPARE(Layout.Width, 200);
        QCOMPARE(Layout.Height, 187);
        QCOMPARE(Layout.Components, 3);
        QVERIFY(Layout.ScanDataAt > 0);
    }

    void damagedDataGivesNoPicture_data()
    {
        QTest::addColumn<QByteArray>("Data");
        QTest::addColumn<bool>("Decodes");

        const QByteArray Good = StoredPausePicture();
        const TJpegLayout Layout(Good);
        QVERIFY(Layout.FrameAt > 0 && Layout.ScanDataAt > 0);
        const qsizetype Scan = Layout.ScanDataAt;
        const qsizetype Size = Good.size();

        QTest::newRow("intact") << Good << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("start marker only") << Good.left(2) << false;
        QTest::newRow("random bytes") << Noise(4096, 1) << false;
        QTest::newRow("a PNG file") << QByteArray("\x89PNG\r\n\x1a\n", 8) + Noise(200, 2) << false;
        QTest::newRow("headers without scan data") << Good.left(Scan) << false;
        QTest::newRow("cut in the middle of the scan") << Good.left(Scan + (Size - Scan) / 2) << false;
        QTest::newRow("end marker missing") << Good.left(Size - 2) << false;
        QTest::newRow("noise in the scan") << Patched(Good, Scan + 500, Noise(3000, 3)) << false;
        QTest::newRow("noise in the tables") << Patched(Good, 20, Noise(120, 4)) << false;
        QTest::newRow("frame of 60000 x 60000")
            << Patched(Good, Layout.FrameAt + 5, QByteArray("\xEA\x60\xEA\x60", 4)) << false;
        QTest::newRow("frame of zero width")
            << Patched(Good, Layout.FrameAt + 7, QByteArray("\x00\x00", 2)) << false;
    }

    // Bad data must neither end nor hang the game, and must not write to the
    // terminal: the pause panel then simply shows no picture.
    void damagedDataGivesNoPicture()
    {
        QFETCH(QByteArray, Data);
        QFETCH(bool, Decodes);
        TStderrCapture Errors;
        const QImage Picture = Decode(Data);
        const QByteArray Printed = Errors.Text();
        QCOMPARE(Picture.isNull(), !Decodes);
        if (Decodes)
            QCOMPARE(Picture.size(), QSize(200, 187));
        QVERIFY2(Printed.isEmpty(), Printed.constData());
    }

    void nullDataGivesNoPicture()
    {
        QVERIFY(DecodeJpeg(nullptr, 0).isNull());
        QVERIFY(DecodeJpeg(nullptr, 100).isNull());
    }
};

QTEST_MAIN(TJpegDecoderTest)
#include "JpegDecoderTest.moc"
