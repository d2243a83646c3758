/*
 * Checks DecodeJpeg and PausePicture: the stored pause picture decodes to 200 x 187 and is kept,
 * while damaged input gives a null image and writes nothing to the standard error stream. Files
 * that are large, progressive or split into several scans are refused. TJpegLayout walks the
 * marker segments of the stored file to find the frame header and the start of the scan data, so
 * that Patched and Noise can spoil bytes at known offsets. Compressed makes fresh JPEGs with
 * libjpeg from chosen scan scripts. TStderrCapture redirects descriptor 2 around each decode, and
 * its Text must be read before the test compares anything.
 */
#include "art/Art.h"
#include "art/JpegDecoder.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>
#include <unistd.h>

#include <jpeglib.h>

namespace {

// Gives an empty array if the resource cannot be opened, which the layout checks then fail on.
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

// Reads a big-endian 16-bit value, so bytes 0x00 0xC8 give 200. It does no bounds check, which the
// callers do instead.
int Word(const QByteArray& Data, qsizetype At)
{
    return (static_cast<uchar>(Data[At]) << 8) | static_cast<uchar>(Data[At + 1]);
}

// The markers of a JPEG up to its first scan, and what its frame header says.
struct TJpegLayout {
    // Each marker byte in file order, up to and including the scan marker 0xDA.
    QList<int> Markers;
    qsizetype FrameAt = -1; // offset of the frame header's marker
    // Offset of the first byte of entropy-coded data after the scan header, or -1 if no scan
    // marker was reached.
    qsizetype ScanDataAt = -1;
    // Taken from the last frame header seen; they stay zero if there is none.
    int Precision = 0, Height = 0, Width = 0, Components = 0;

    explicit TJpegLayout(const QByteArray& Data)
    {
        // Offset 2 skips the start-of-image marker. The walk stops at the first byte that is not
        // 0xFF, or when fewer than four bytes remain for a marker and its length.
        qsizetype At = 2;
        while (At + 4 <= Data.size() && static_cast<uchar>(Data[At]) == 0xFF) {
            const int Marker = static_cast<uchar>(Data[At + 1]);
            const int Length = Word(Data, At + 2);
            Markers << Marker;
            // This covers the start-of-frame markers 0xC0 to 0xCF, leaving out 0xC4, 0xC8 and
            // 0xCC, which share that range but are not frame headers.
            const bool Frame = Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4
                && Marker != 0xC8 && Marker != 0xCC;
            if (Frame && At + 10 <= Data.size()) {
                FrameAt = At;
                // After the marker (2 bytes) and the length (2 bytes), a frame header holds the
                // precision byte, the height, the width and the component count, at offsets 4, 5,
                // 7 and 9.
                Precision = static_cast<uchar>(Data[At + 4]);
                Height = Word(Data, At + 5);
                Width = Word(Data, At + 7);
                Components = static_cast<uchar>(Data[At + 9]);
            }
            // A segment's length counts its own two length bytes but not the marker, so a segment
            // at 2 with length 16 puts the next marker at 20.
            At += 2 + Length;
            // What follows the scan header is coded data, not segments, so the walk ends here.
            if (Marker == 0xDA) {
                ScanDataAt = At;
                break;
            }
        }
    }
};

// Collects what is written to the standard error stream while it lives,
// libjpeg's and Qt's messages alike.
class TStderrCapture {
public:
    TStderrCapture()
    {
        // Without the file nothing could be read back: the test cannot go on.
        if (!Log.open())
            qFatal("cannot open a temporary file for the standard error stream: %s", qPrintable(Log.errorString()));
        // Buffered text from before is flushed first, so that it does not land in the log.
        std::fflush(stderr);
        // Saved keeps the real stderr descriptor, so Restore can put it back.
        Saved = dup(STDERR_FILENO);
        dup2(Log.handle(), STDERR_FILENO);
    }
    // This restores the stream if Text was never called.
    ~TStderrCapture() { Restore(); }

    // Restoring before reading means the test's own failure messages go to the real stream, not to
    // the log.
    QByteArray Text()
    {
        Restore();
        Log.seek(0);
        return Log.readAll();
    }

private:
    void Restore()
    {
        // Saved at -1 means the stream is already restored, so Text followed by the destructor
        // restores only once.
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

// Works on a copy and replaces exactly as many bytes as it writes, so the length of the data stays
// the same.
QByteArray Patched(QByteArray Data, qsizetype At, const QByteArray& Bytes)
{
    Data.replace(At, Bytes.size(), Bytes);
    return Data;
}

QByteArray Noise(qsizetype Size, unsigned Seed)
{
    // A fixed seed with mt19937 gives the same bytes on every run, so a failing row can be
    // repeated.
    std::mt19937 Random(Seed);
    QByteArray Bytes(Size, Qt::Uninitialized);
    for (char& Byte : Bytes)
        Byte = static_cast<char>(Random() & 0xFF);
    return Bytes;
}

enum class TScans { Baseline,
                    ThreeSequential,
                    Progressive,
                    ProgressiveEveryCoefficient };

// A smooth three-component picture compressed by libjpeg with the given scans.
QByteArray Compressed(int Width, int Height, TScans Scans)
{
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    // With libjpeg's standard error handling, a failure during compression ends the test program.
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    // libjpeg allocates Buffer and sets Size as it writes; the buffer is released with free below.
    jpeg_mem_dest(&Info, &Buffer, &Size);
    Info.image_width = static_cast<JDIMENSION>(Width);
    Info.image_height = static_cast<JDIMENSION>(Height);
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    // jpeg_set_defaults resets the scan script to a single sequential scan, so any script must be
    // set after it.
    jpeg_set_defaults(&Info);

    std::vector<jpeg_scan_info> Script;
    // Ss and Se select the coefficient range, and Ah and Al are the successive-approximation bits,
    // before and after the scan.
    auto Scan = [&](std::initializer_list<int> Components, int Ss, int Se, int Ah, int Al) {
        jpeg_scan_info One{};
        One.comps_in_scan = static_cast<int>(Components.size());
        int I = 0;
        for (int Component : Components)
            One.component_index[I++] = Component;
        One.Ss = Ss;
        One.Se = Se;
        One.Ah = Ah;
        One.Al = Al;
        Script.push_back(One);
    };
    if (Scans == TScans::Progressive) {
        // libjpeg's own progressive script; Script stays empty.
        jpeg_simple_progression(&Info);
    } else if (Scans == TScans::ThreeSequential) {
        // This is still a non-progressive frame, but it is coded as three scans of one component
        // each.
        for (int Component = 0; Component < 3; ++Component)
            Scan({Component}, 0, 63, 0, 0);
    } else if (Scans == TScans::ProgressiveEveryCoefficient) {
        // Each coefficient of each component in a scan of its own, then refined.
        Scan({0, 1, 2}, 0, 0, 0, 1);
        // First the DC coefficients with one bit held back, then a scan that refines that bit.
        // Then 2 passes times 3 components times 63 AC coefficients give 378 scans, for 380 in
        // all.
        Scan({0, 1, 2}, 0, 0, 1, 0);
        for (int Refine = 0; Refine < 2; ++Refine)
            for (int Component = 0; Component < 3; ++Component)
                for (int K = 1; K < 64; ++K)
                    Scan({Component}, K, K, Refine, 1 - Refine);
    }
    // The Baseline and Progressive shapes leave Script empty and keep libjpeg's script. Script
    // lives until the end of the function, past jpeg_finish_compress.
    if (!Script.empty()) {
        Info.scan_info = Script.data();
        Info.num_scans = static_cast<int>(Script.size());
    }

    jpeg_start_compress(&Info, TRUE);
    std::vector<JSAMPLE> Row(static_cast<size_t>(Width) * 3);
    while (Info.next_scanline < Info.image_height) {
        const int Y = static_cast<int>(Info.next_scanline);
        for (int X = 0; X < Width; ++X) {
            // Red ramps from left to right, with X 100 of a width of 200 giving 127. Green ramps
            // from top to bottom, and blue is the low byte of X ^ Y.
            Row[3 * X] = static_cast<JSAMPLE>(X * 255 / Width);
            Row[3 * X + 1] = static_cast<JSAMPLE>(Y * 255 / Height);
            Row[3 * X + 2] = static_cast<JSAMPLE>((X ^ Y) & 0xFF);
        }
        JSAMPROW Line = Row.data();
        jpeg_write_scanlines(&Info, &Line, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    // The bytes are copied out before the libjpeg buffer is freed.
    QByteArray Result(reinterpret_cast<const char*>(Buffer), static_cast<qsizetype>(Size));
    std::free(Buffer);
    return Result;
}

// Counts start-of-scan markers. Coded data stuffs a zero after each 0xFF byte, so 0xFF 0xDA
// appears only as a marker.
int ScanCount(const QByteArray& Data)
{
    int Count = 0;
    for (qsizetype At = Data.indexOf("\xFF\xDA"); At >= 0; At = Data.indexOf("\xFF\xDA", At + 2))
        ++Count;
    return Count;
}

} // namespace

class TJpegDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void pausePictureDecodes()
    {
        const QImage Picture = PausePicture();
        // Two calls return the same cache key only when the same image data comes back, which
        // shows the picture was decoded once and kept.
        QCOMPARE(Picture.size(), QSize(200, 187));
        QCOMPARE(Picture.format(), QImage::Format_RGB32);
        // Decoded once and kept.
        QCOMPARE(PausePicture().cacheKey(), Picture.cacheKey());
    }

    // The ground blends into the pause panel's #DDDDDD.
    void pausePictureGroundIsLightGrey()
    {
        const QImage Picture = PausePicture();
        // Each corner channel must lie within 4 of 0xDE.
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
        // Offset 6 follows the SOI marker (2 bytes), the APP0 marker (2 bytes) and its length (2
        // bytes); the identifier ends with a zero byte.
        QCOMPARE(Data.mid(6, 5), QByteArray("JFIF", 5));
        QVERIFY(Data.endsWith("\xFF\xD9"));
        const TJpegLayout Layout(Data);
        QVERIFY(Layout.FrameAt > 0);
        QCOMPARE(static_cast<uchar>(Data[Layout.FrameAt + 1]), 0xC0); // baseline
        // Exactly one baseline frame header before the scan.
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
        // A failure here stops the data rows from being built on offsets that were never found.
        QVERIFY(Layout.FrameAt > 0 && Layout.ScanDataAt > 0);
        const qsizetype Scan = Layout.ScanDataAt;
        const qsizetype Size = Good.size();

        QTest::newRow("intact") << Good << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("start marker only") << Good.left(2) << false;
        QTest::newRow("random bytes") << Noise(4096, 1) << false;
        QTest::newRow("a PNG file") << QByteArray("\x89PNG\r\n\x1a\n", 8) + Noise(200, 2) << false;
        // Everything up to the end of the scan header, but no coded data.
        QTest::newRow("headers without scan data") << Good.left(Scan) << false;
        QTest::newRow("cut in the middle of the scan") << Good.left(Scan + (Size - Scan) / 2) << false;
        QTest::newRow("end marker missing") << Good.left(Size - 2) << false;
        QTest::newRow("noise in the scan") << Patched(Good, Scan + 500, Noise(3000, 3)) << false;
        QTest::newRow("noise in the tables") << Patched(Good, 20, Noise(120, 4)) << false;
        // 0xEA60 is 60000; the four bytes at offset 5 replace both the height and the width.
        QTest::newRow("frame of 60000 x 60000")
            << Patched(Good, Layout.FrameAt + 5, QByteArray("\xEA\x60\xEA\x60", 4)) << false;
        // Offset 7 is the width alone.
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
        // The output is read straight after the decode, so the log holds only what the decoder
        // wrote.
        const QByteArray Printed = Errors.Text();
        QCOMPARE(Picture.isNull(), !Decodes);
        if (Decodes)
            QCOMPARE(Picture.size(), QSize(200, 187));
        QVERIFY2(Printed.isEmpty(), Printed.constData());
    }

    void nullDataGivesNoPicture()
    {
        // With a null pointer, even a size of 100 must give a null image.
        QVERIFY(DecodeJpeg(nullptr, 0).isNull());
        QVERIFY(DecodeJpeg(nullptr, 100).isNull());
    }

    // Files that could keep the decoder busy are refused before any scan is decoded;
    // what the game itself uses still decodes.
    void costlyFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("Data");
        // An invalid QSize stands for a refusal, compared against the 0 x 0 size of a null image.
        QTest::addColumn<QSize>("Decoded"); // empty when refused

        QTest::newRow("the pause picture") << StoredPausePicture() << QSize(200, 187);
        QTest::newRow("baseline, 200 x 187") << Compressed(200, 187, TScans::Baseline) << QSize(200, 187);
        QTest::newRow("baseline, 1024 x 1024") << Compressed(1024, 1024, TScans::Baseline) << QSize(1024, 1024);
        // A width of 1025 is refused even at 16 rows, while 1024 x 1024 decodes.
        QTest::newRow("baseline, 1025 x 16") << Compressed(1025, 16, TScans::Baseline) << QSize();
        QTest::newRow("baseline, 2048 x 2048") << Compressed(2048, 2048, TScans::Baseline) << QSize();
        // Though small, the picture is refused because its frame is split into three scans.
        QTest::newRow("baseline, one scan per component")
            << Compressed(200, 187, TScans::ThreeSequential) << QSize();
        // Progressive data is refused even at the pause picture's size.
        QTest::newRow("progressive, 200 x 187") << Compressed(200, 187, TScans::Progressive) << QSize();
        QTest::newRow("progressive, 1024 x 1024, 380 scans")
            << Compressed(1024, 1024, TScans::ProgressiveEveryCoefficient) << QSize();
        QTest::newRow("progressive, 4096 x 4096, 380 scans")
            << Compressed(4096, 4096, TScans::ProgressiveEveryCoefficient) << QSize();
    }

    void costlyFilesAreRefused()
    {
        QFETCH(QByteArray, Data);
        QFETCH(QSize, Decoded);
        // The scan count is checked first, so a refusal here is shown to be against the full
        // 380-scan script.
        if (QByteArray(QTest::currentDataTag()).contains("380 scans"))
            QCOMPARE(ScanCount(Data), 380);
        TStderrCapture Errors;
        const QImage Picture = Decode(Data);
        const QByteArray Printed = Errors.Text();
        // A refused decode gives a null image, whose size is 0 x 0.
        QCOMPARE(Picture.size(), Decoded.isValid() ? Decoded : QSize(0, 0));
        QVERIFY2(Printed.isEmpty(), Printed.constData());
    }
};

QTEST_MAIN(TJpegDecoderTest)
#include "JpegDecoderTest.moc"
