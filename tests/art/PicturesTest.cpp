/*
 * Checks the built-in pictures that ArtPicture returns against three sources: the pixel tables of
 * PictureTables, the PNG files in the source tree, and a fresh run of the art generator. The table
 * tests work as a pair: describedPixels verifies each row's pixels that no later row overrides,
 * and tablesNameEveryPixel proves the rows together cover the whole picture. RebuiltFolder runs
 * the generator only on its first call, and later generator tests reuse that call's output folder.
 * The icon tests check its palette, colours, board layout and the scaled sizes that AppIcon
 * offers.
 */
#include "art/Art.h"
#include "art/ArtFiles.h"
#include "art/JpegDecoder.h"
#include "tests/art/PictureTables.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A file of art/pictures in the source tree.
QString SourcePath(const QString& FileName)
{
    // Relies on the ZORVAK_SOURCE_DIR environment variable naming the root of the source tree.
    return qEnvironmentVariable("ZORVAK_SOURCE_DIR") + QStringLiteral("/art/pictures/") + FileName;
}

QByteArray FileBytes(const QString& Path)
{
    QFile File(Path);
    // An unreadable file gives an empty array, which the callers reject through their own checks.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

QString FileNameOf(TArtPicture Which)
{
    return QString::fromLatin1(ArtFileName(Which));
}

QString Hex(QRgb Colour)
{
    // Drops the alpha byte and pads to six uppercase digits, so 0xFF0A0B0C prints as "#0A0B0C".
    return QStringLiteral("#%1").arg(Colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

// Where two pictures differ, as text; empty when they match pixel for pixel.
QString Difference(const QImage& Actual, const QImage& Expected)
{
    // A size mismatch is reported before any pixel, since reading both pictures at one coordinate
    // needs equal bounds. Otherwise the first differing pixel in row-major order is reported.
    if (Actual.size() != Expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(Actual.width())
            .arg(Actual.height())
            .arg(Expected.width())
            .arg(Expected.height());
    for (int Y = 0; Y < Actual.height(); ++Y)
        for (int X = 0; X < Actual.width(); ++X)
            if (Actual.pixel(X, Y) != Expected.pixel(X, Y))
                return QStringLiteral("(%1,%2) is %3, expected %4")
                    .arg(X)
                    .arg(Y)
                    .arg(Hex(Actual.pixel(X, Y)), Hex(Expected.pixel(X, Y)));
    return {};
}

// The icon's larger sizes, built in for the window system.
constexpr TArtPicture IconSizes[] = {TArtPicture::Icon48, TArtPicture::Icon64, TArtPicture::Icon128};

// The icon's pixels of one colour.
int CountOf(const QImage& Picture, QRect Area, QRgb Colour)
{
    // QRect's right and bottom are inclusive, hence the <= bounds; QRect(31, 0, 1, 32) covers X 31
    // with Y from 0 to 31.
    int Count = 0;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            Count += Picture.pixel(X, Y) == Colour;
    return Count;
}

} // namespace

// The fixture's only state is the generator's temporary folder, which it owns and which
// QTemporaryDir deletes when the test object is destroyed.
class TPicturesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> Rebuilt;

    // Runs the generator once into a fresh folder for all the tests that need it.
    QString RebuiltFolder()
    {
        // The first call creates the temporary folder, starts the generator with that folder as
        // its only argument and waits with no time limit; its output goes straight to the test's
        // console.
        if (!Rebuilt) {
            Rebuilt = std::make_unique<QTemporaryDir>();
            QProcess Generator;
            Generator.setProcessChannelMode(QProcess::ForwardedChannels);
            Generator.start(QStringLiteral(ZORVAK_ART_GENERATOR), {Rebuilt->path()});
            // A crash or a nonzero exit code gives an empty string, which the callers turn into a
            // failed check.
            if (!Generator.waitForFinished(-1) || Generator.exitStatus() != QProcess::NormalExit
                || Generator.exitCode() != 0)
                return {};
        }
        // Later calls skip the generator and return the folder made on the first call.
        return Rebuilt->path();
    }

private slots:
    // One data row per LosslessPictures entry, with the picture passed as an int and cast back in
    // the test.
    void picturesHaveTheirSizes_data()
    {
        QTest::addColumn<int>("Which");
        QTest::addColumn<QSize>("Size");
        for (const TPictureEntry& Entry : LosslessPictures())
            QTest::newRow(qPrintable(Entry.Name)) << static_cast<int>(Entry.Which) << Entry.Size;
    }

    void picturesHaveTheirSizes()
    {
        QFETCH(int, Which);
        QFETCH(QSize, Size);
        const QImage Picture = ArtPicture(static_cast<TArtPicture>(Which));
        QCOMPARE(Picture.size(), Size);
        // Every lossless picture is also expected in RGB32 format.
        QCOMPARE(Picture.format(), QImage::Format_RGB32);
    }

    // Each row of each picture's table, with the pixels that no later row
    // names again.
    void describedPixels_data()
    {
        // One data row per table row, named after both the picture and the element, so a failure
        // points at the exact row.
        QTest::addColumn<int>("Which");
        QTest::addColumn<int>("Row");
        for (const TPictureEntry& Entry : LosslessPictures()) {
            const auto Table = TableOf(Entry.Which);
            for (int Row = 0; Row < static_cast<int>(Table.size()); ++Row)
                QTest::addRow("%s: %s", qPrintable(Entry.Name), qPrintable(Table[Row].Name))
                    << static_cast<int>(Entry.Which) << Row;
        }
    }

    void describedPixels()
    {
        QFETCH(int, Which);
        QFETCH(int, Row);
        const QImage Picture = ArtPicture(static_cast<TArtPicture>(Which));
        const auto Table = TableOf(static_cast<TArtPicture>(Which));

        // Marks, by index Y * width + X, every pixel that some later row names again; those pixels
        // belong to the later row and are skipped here.
        QList<bool> NamedLater(Picture.width() * Picture.height(), false);
        for (std::size_t Later = Row + 1; Later < Table.size(); ++Later)
            for (const TNamedPixel& Named : Table[Later].Pixels)
                NamedLater[Named.At.y() * Picture.width() + Named.At.x()] = true;

        int Checked = 0;
        QStringList Wrong;
        for (const TNamedPixel& Named : Table[Row].Pixels) {
            // Checked before the pixel is used as an index, so a coordinate outside the picture
            // fails the test instead of reading past the list.
            QVERIFY(Picture.rect().contains(Named.At));
            if (NamedLater[Named.At.y() * Picture.width() + Named.At.x()])
                continue;
            ++Checked;
            if (Picture.pixel(Named.At) != Named.Colour)
                Wrong << QStringLiteral("(%1,%2) is %3").arg(Named.At.x()).arg(Named.At.y()).arg(Hex(Picture.pixel(Named.At)));
        }
        // A row whose pixels are all overridden checks nothing, and that counts as a failure.
        QVERIFY2(Checked > 0, "every pixel of the row is named again later");
        // The message gives the row's first colour and at most six of the wrong pixels.
        QVERIFY2(Wrong.isEmpty(), qPrintable(QStringLiteral("expected %1, but %2").arg(Hex(Table[Row].Pixels.front().Colour), Wrong.mid(0, 6).join(", "))));
    }

    // So that the rows above check every pixel of every picture.
    void tablesNameEveryPixel_data() { picturesHaveTheirSizes_data(); }

    void tablesNameEveryPixel()
    {
        QFETCH(int, Which);
        QFETCH(QSize, Size);
        // Marks each pixel that any row names; no unmarked pixel means that, together with
        // describedPixels, every pixel of the picture is checked.
        QList<bool> Named(Size.width() * Size.height(), false);
        for (const TTableRow& Row : TableOf(static_cast<TArtPicture>(Which)))
            for (const TNamedPixel& Pixel : Row.Pixels)
                Named[Pixel.At.y() * Size.width() + Pixel.At.x()] = true;
        QCOMPARE(Named.count(false), 0);
    }

    // Only the four corners are transparent: the controls take the
    // bottom-left pixel's colour as transparent and drop every pixel of it.
    void transparentGreenOnlyInTheCorners_data()
    {
        // Picks the 80 x 25 entries, which are the five buttons.
        QTest::addColumn<int>("Which");
        for (const TPictureEntry& Entry : LosslessPictures())
            if (Entry.Size == QSize(80, 25))
                QTest::newRow(qPrintable(Entry.Name)) << static_cast<int>(Entry.Which);
    }

    void transparentGreenOnlyInTheCorners()
    {
        QFETCH(int, Which);
        const QImage Picture = ArtPicture(static_cast<TArtPicture>(Which));
        const QRgb Green = qRgb(0, 255, 0);
        // The bottom-left pixel is checked first because that colour is the one taken as
        // transparent. Exactly four green pixels, all in the corners, means no other pixel gets
        // dropped.
        QCOMPARE(Picture.pixel(0, 24), Green);
        QCOMPARE(CountOf(Picture, Picture.rect(), Green), 4);
        for (const QPoint Corner : {QPoint(0, 0), QPoint(79, 0), QPoint(79, 24)})
            QCOMPARE(Picture.pixel(Corner), Green);
    }

    // The pixels the program is built with are those of the PNG files, the pictures to review:
    // the same format, colours and, for the icon, the same palette and indices.
    void builtInPixelsAreThePngs_data() { generatorRebuildsEveryPicture_data(); }

    void builtInPixelsAreThePngs()
    {
        QFETCH(int, Which);
        const auto Picture = static_cast<TArtPicture>(Which);
        // The PNG is loaded from the source tree under the picture's file name.
        const QImage Png(SourcePath(FileNameOf(Picture)));
        QVERIFY(!Png.isNull());
        const QImage BuiltIn = ArtPicture(Picture);
        // For the indexed icon, the format, the palette and every index must match, not just the
        // colours they resolve to.
        if (Picture == TArtPicture::Icon) {
            QCOMPARE(BuiltIn.format(), Png.format());
            QCOMPARE(BuiltIn.colorTable(), Png.colorTable());
            QCOMPARE(BuiltIn.size(), Png.size());
            for (int Y = 0; Y < Png.height(); ++Y)
                for (int X = 0; X < Png.width(); ++X)
                    QCOMPARE(BuiltIn.pixelIndex(X, Y), Png.pixelIndex(X, Y));
        }
        // The PNG is converted to the built-in picture's format before the pixels are compared.
        const QString Differs = Difference(BuiltIn, Png.convertToFormat(BuiltIn.format()));
        QVERIFY2(Differs.isEmpty(), qPrintable(Differs));
    }

    // The arrays in the source tree are what the generator writes now, byte for byte.
    void generatorWritesTheBuiltInPixels()
    {
        const QString Folder = RebuiltFolder();
        QVERIFY2(!Folder.isEmpty(), "the generator failed");
        // Compares the regenerated arrays file with the one in the source tree; an empty result
        // means the generator did not write it.
        const QByteArray Written = FileBytes(Folder + '/' + QLatin1String(PixelArraysFileName));
        QVERIFY(!Written.isEmpty());
        QVERIFY(Written == FileBytes(SourcePath(QLatin1String(PixelArraysFileName))));
    }

    // The stored files themselves: 8-bit RGB without palette or alpha for the
    // 24-bit pictures, a palette for the icon.
    void storedPngColourTypes_data()
    {
        QTest::addColumn<QString>("FileName");
        QTest::addColumn<int>("ColourType");
        // PNG colour types: 2 is RGB, 3 a palette, 6 RGB with alpha. Every lossless picture must
        // be type 2, the icon type 3 and its larger sizes type 6.
        for (const TPictureEntry& Entry : LosslessPictures())
            QTest::newRow(qPrintable(Entry.Name)) << FileNameOf(Entry.Which) << 2;
        QTest::newRow("icon") << FileNameOf(TArtPicture::Icon) << 3;
        for (const TArtPicture Size : IconSizes)
            QTest::newRow(ArtFileName(Size)) << FileNameOf(Size) << 6; // with alpha
    }

    void storedPngColourTypes()
    {
        QFETCH(QString, FileName);
        QFETCH(int, ColourType);
        const QByteArray Data = FileBytes(SourcePath(FileName));
        // The eight-byte signature is followed by the IHDR chunk: its length, its type at offset
        // 12, then width and height in four bytes each, which puts the bit depth at offset 24 and
        // the colour type at 25.
        QVERIFY(Data.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(Data.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(static_cast<int>(Data[24]), 8); // bits per sample
        QCOMPARE(static_cast<int>(Data[25]), ColourType);
        // No tRNS chunk anywhere in the file, so no colour or palette entry is marked transparent.
        QVERIFY(!Data.contains("tRNS"));
    }

    // Rows for every lossless picture, the icon and each larger icon size; builtInPixelsAreThePngs
    // reuses these same rows.
    void generatorRebuildsEveryPicture_data()
    {
        QTest::addColumn<int>("Which");
        for (const TPictureEntry& Entry : LosslessPictures())
            QTest::newRow(qPrintable(Entry.Name)) << static_cast<int>(Entry.Which);
        QTest::newRow("icon") << static_cast<int>(TArtPicture::Icon);
        for (const TArtPicture Size : IconSizes)
            QTest::newRow(ArtFileName(Size)) << static_cast<int>(Size);
    }

    void generatorRebuildsEveryPicture()
    {
        QFETCH(int, Which);
        const QString Folder = RebuiltFolder();
        QVERIFY2(!Folder.isEmpty(), "the generator failed");
        const auto Picture = static_cast<TArtPicture>(Which);
        // The generated file is loaded under the same file name that the source tree uses.
        const QImage Drawn(Folder + '/' + FileNameOf(Picture));
        const QImage Stored = ArtPicture(Picture);
        // The expected format follows enum order: pictures after Icon, the larger sizes, carry
        // alpha, and those before it are plain RGB32.
        const QImage::Format Format = Picture == TArtPicture::Icon ? QImage::Format_Indexed8
            : Picture > TArtPicture::Icon                          ? QImage::Format_ARGB32
                                                                   : QImage::Format_RGB32;
        QCOMPARE(Drawn.format(), Format);
        // Both sides are converted to ARGB32 so the comparison is of colour and alpha, whatever
        // format each was loaded in.
        const QString Differs = Difference(Drawn.convertToFormat(QImage::Format_ARGB32),
                                           Stored.convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(Differs.isEmpty(), qPrintable(Differs));
    }

    void generatorWritesThePausePicture()
    {
        const QString Folder = RebuiltFolder();
        QVERIFY2(!Folder.isEmpty(), "the generator failed");
        // Only the decoded size of this JPEG is checked.
        QFile File(Folder + "/pauza.jpg");
        QVERIFY(File.open(QIODevice::ReadOnly));
        const QByteArray Data = File.readAll();
        const QImage Picture = DecodeJpeg(reinterpret_cast<const unsigned char*>(Data.constData()),
                                          static_cast<std::size_t>(Data.size()));
        QCOMPARE(Picture.size(), QSize(200, 187));
    }

    void iconIsA256ColourPictureWithoutTransparency()
    {
        const QImage Icon = ArtPicture(TArtPicture::Icon);
        QCOMPARE(Icon.size(), QSize(32, 32));
        QCOMPARE(Icon.format(), QImage::Format_Indexed8);
        // A full 256-entry palette, and each entry fully opaque.
        QCOMPARE(Icon.colorCount(), 256);
        QVERIFY(!Icon.hasAlphaChannel());
        for (const QRgb Entry : Icon.colorTable())
            QCOMPARE(qAlpha(Entry), 255);
    }

    void iconShowsTheWindowsColours_data()
    {
        QTest::addColumn<QRgb>("Colour");
        QTest::newRow("light grey window") << qRgb(0xDC, 0xDA, 0xDC);
        QTest::newRow("light-blue tiles") << qRgb(0x6C, 0xAE, 0xFC);
        QTest::newRow("darker blue lines") << qRgb(0x6C, 0x9E, 0xDC);
        QTest::newRow("dark grey edge line") << qRgb(0x6C, 0x6E, 0x6C);
    }

    void iconShowsTheWindowsColours()
    {
        QFETCH(QRgb, Colour);
        const QImage Icon = ArtPicture(TArtPicture::Icon).convertToFormat(QImage::Format_RGB32);
        // Each listed colour must appear at least once once the icon is converted to RGB32.
        QVERIFY(CountOf(Icon, Icon.rect(), Colour) > 0);
    }

    void iconHasADarkLineAlongRightAndBottom()
    {
        const QImage Icon = ArtPicture(TArtPicture::Icon).convertToFormat(QImage::Format_RGB32);
        const QRgb Line = qRgb(0x6C, 0x6E, 0x6C);
        // Column 31 and row 31 are the icon's last column and row, and all 32 pixels of each must
        // be the dark line colour.
        QCOMPARE(CountOf(Icon, QRect(31, 0, 1, 32), Line), 32);
        QCOMPARE(CountOf(Icon, QRect(0, 31, 32, 1), Line), 32);
    }

    // The board is where the tile colour is; of its nine cells all but the
    // last carry a darker digit mark.
    void iconBoardHasEightMarkedTilesAndABlank()
    {
        const QImage Icon = ArtPicture(TArtPicture::Icon).convertToFormat(QImage::Format_RGB32);
        const QRgb Tile = qRgb(0x6C, 0xAE, 0xFC);
        const QRgb Line = qRgb(0x6C, 0x9E, 0xDC);
        QRect Board;
        // The board is the bounding rectangle of every tile-colour pixel, grown by one-pixel
        // unions.
        for (int Y = 0; Y < 32; ++Y)
            for (int X = 0; X < 32; ++X)
                if (Icon.pixel(X, Y) == Tile)
                    Board |= QRect(X, Y, 1, 1);
        // At least 12 pixels each way, so every third of the board is at least 4 wide and high.
        QVERIFY(Board.width() >= 12 && Board.height() >= 12);
        for (int Cell = 0; Cell < 9; ++Cell) {
            // Splits the board into thirds with integer division. For a board 24 wide with left
            // edge 4, cell 4 starts at X 4 + 24 * 1 / 3 = 12 and is 8 pixels wide.
            const QRect Area(Board.left() + Board.width() * (Cell % 3) / 3,
                             Board.top() + Board.height() * (Cell / 3) / 3,
                             Board.width() / 3, Board.height() / 3);
            // A mark is any pixel of the cell that is neither tile nor line colour; cells 0 to 7
            // need at least one, and cell 8 must have none.
            const int Marks = Area.width() * Area.height() - CountOf(Icon, Area, Tile)
                - CountOf(Icon, Area, Line);
            if (Cell < 8)
                QVERIFY2(Marks > 0, qPrintable(QStringLiteral("tile %1 has no mark").arg(Cell + 1)));
            else
                QCOMPARE(Marks, 0);
        }
    }

    void appIconOffersTheIcon()
    {
        const QIcon Icon = AppIcon();
        QVERIFY(!Icon.isNull());
        // The 32 x 32 pixmap must equal the icon pixel for pixel.
        const QImage Shown = Icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
        const QString Differs =
            Difference(Shown, ArtPicture(TArtPicture::Icon).convertToFormat(QImage::Format_RGB32));
        QVERIFY2(Differs.isEmpty(), qPrintable(Differs));
    }

    // Taskbars and switchers take the size they show from the icon's own sizes; each is the
    // picture in square blocks, centred where no whole factor fills it, never blurred.
    void appIconComesInBlockSizes_data()
    {
        QTest::addColumn<int>("Size");
        QTest::addColumn<int>("Factor");
        QTest::newRow("48") << 48 << 1;
        QTest::newRow("64") << 64 << 2;
        QTest::newRow("128") << 128 << 4;
    }

    void appIconComesInBlockSizes()
    {
        QFETCH(int, Size);
        QFETCH(int, Factor);
        const QIcon Icon = AppIcon();
        // The size must be one that the icon offers directly.
        QVERIFY2(Icon.availableSizes().contains(QSize(Size, Size)), "the icon lacks that size");
        const QImage Shown = Icon.pixmap(Size, Size).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(Shown.size(), QSize(Size, Size));
        const QImage Source = ArtPicture(TArtPicture::Icon).convertToFormat(QImage::Format_ARGB32);
        // The picture is drawn at Factor times its size and centred. At 48 with factor 1 the
        // margin is 8, so pixel (8,8) shows source (0,0) and pixel (40,8) lies outside; at 64 and
        // 128 the margin is 0.
        const int Margin = (Size - 32 * Factor) / 2;
        for (int Y = 0; Y < Size; ++Y)
            for (int X = 0; X < Size; ++X) {
                const int SX = (X - Margin) / Factor;
                const int SY = (Y - Margin) / Factor;
                // X >= Margin is tested on its own because integer division rounds toward zero:
                // with a margin of 1 and factor 2, X 0 gives SX = -1 / 2 = 0 and would land on the
                // picture.
                const bool OnPicture = X >= Margin && Y >= Margin && SX < 32 && SY < 32;
                // Outside the picture every pixel must be fully transparent; inside, each source
                // pixel must fill a Factor by Factor block exactly, with no blending.
                const QRgb Want = OnPicture ? Source.pixel(SX, SY) : qRgba(0, 0, 0, 0);
                if (Shown.pixel(X, Y) != Want)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3, not #%4")
                                         .arg(X)
                                         .arg(Y)
                                         .arg(Shown.pixel(X, Y), 8, 16, QLatin1Char('0'))
                                         .arg(Want, 8, 16, QLatin1Char('0'))));
            }
    }
};

// Supplies the test program's main; the moc include provides the Q_OBJECT code for a class defined
// in a .cpp file.
QTEST_MAIN(TPicturesTest)
#include "PicturesTest.moc"
