/*
 * Draws the 32x32 icon as a miniature window with a 3x3 board of digit tiles, then turns it into
 * an 8-bit indexed image. DrawIconPicture paints DrawWindow onto a 256x256 canvas through a
 * painter scaled by Fine, AverageDown collapses each 8x8 block into one pixel, and ToPalette maps
 * the resulting exact colours into a palette. All drawing coordinates are icon pixels, so the
 * layout constants read directly at 32x32. EnlargeIcon works on any finished icon and copies each
 * pixel into a square block.
 */
#include "art/generator/IconArt.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int Side = 32;
// Drawn this many times larger without antialiasing, then averaged down: the
// small marks get soft edges from plain arithmetic, the same on every machine.
constexpr int Fine = 8;

constexpr QRgb Window = 0xFFDCDADC;
constexpr QRgb Highlight = 0xFFFCFEFC;
constexpr QRgb EdgeLine = 0xFF6C6E6C;
constexpr QRgb Tile = 0xFF6CAEFC;
constexpr QRgb TileLine = 0xFF6C9EDC;
constexpr QRgb DigitInk = 0xFF0C2A8C;
constexpr QRgb TextInk = 0xFF3C3A3C;

// Digit strokes in a box 2 units wide and 3 high.
const std::vector<std::vector<QPointF>>& DigitStrokes(int Digit)
{
    // One entry per tile digit 1 to 8, each a list of polylines, so Digit must lie in 1..8 as
    // DrawWindow passes it.
    static const std::vector<std::vector<std::vector<QPointF>>> Strokes = {
        {{{0.3, 0.7}, {1.1, 0}, {1.1, 3}}},
        {{{0, 0.6}, {0.5, 0}, {1.6, 0}, {2, 0.6}, {0, 3}, {2, 3}}},
        {{{0, 0}, {2, 0}, {0.9, 1.3}, {1.9, 1.9}, {1.5, 3}, {0, 3}}},
        {{{1.5, 3}, {1.5, 0}, {0, 2}, {2, 2}}},
        {{{2, 0}, {0.1, 0}, {0, 1.3}, {1.5, 1.3}, {2, 2.1}, {1.5, 3}, {0, 3}}},
        {{{1.8, 0}, {0.5, 0.3}, {0, 2.2}, {0.5, 3}, {1.5, 3}, {2, 2.2}, {1.5, 1.4}, {0.1, 1.6}}},
        {{{0, 0}, {2, 0}, {0.7, 3}}},
        {{{1, 1.4}, {0.2, 0.8}, {0.6, 0}, {1.4, 0}, {1.8, 0.8}, {1, 1.4}, {0, 2.2}, {0.5, 3}, {1.5, 3}, {2, 2.2}, {1, 1.4}}},
    };
    return Strokes[static_cast<std::size_t>(Digit - 1)];
}

void DrawDigit(QPainter& Painter, int Digit, double Left, double Top)
{
    // The width is in icon units, so after the Fine scale each stroke is 6.4 canvas pixels wide.
    Painter.setPen(QPen(QColor::fromRgb(DigitInk), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const auto& Stroke : DigitStrokes(Digit)) {
        QPainterPath Path;
        for (std::size_t I = 0; I < Stroke.size(); ++I) {
            // The 2x3 box is stretched to 2.8x3.9 icon pixels: placed at Left + 1.6 and Top + 1.0
            // in a 6x6 tile, it spans 1.6..4.4 across and 1.0..4.9 down, and the 0.4 half pen
            // still stays inside the tile.
            const QPointF Point(Left + Stroke[I].x() * 1.4, Top + Stroke[I].y() * 1.3);
            if (I == 0)
                Path.moveTo(Point);
            else
                Path.lineTo(Point);
        }
        Painter.drawPath(Path);
    }
}

void DrawWindow(QPainter& Painter)
{
    Painter.fillRect(QRect(0, 0, Side, Side), Window);
    Painter.fillRect(QRect(0, 0, Side - 1, 1), Highlight);
    Painter.fillRect(QRect(0, 0, 1, Side - 1), Highlight);
    // The edge lines come after the highlights and run the full side, so the top-right and
    // bottom-left corner pixels end up dark.
    Painter.fillRect(QRect(Side - 1, 0, 1, Side), EdgeLine);
    Painter.fillRect(QRect(0, Side - 1, Side, 1), EdgeLine);

    // Title bar, shaded from light to dark, with the title in its middle.
    const QRgb TitleRows[] = {0xFFB4B2B4, 0xFFA4A2A4, 0xFF9C9A9C, 0xFF8C8A8C};
    for (int Row = 0; Row < 4; ++Row)
        Painter.fillRect(QRect(1, 1 + Row, Side - 2, 1), TitleRows[Row]);
    Painter.fillRect(QRect(12, 2, 8, 1), 0xFF6C6A6C);
    Painter.fillRect(QRect(12, 3, 8, 1), 0xFF5C5A5C);

    // The column of buttons.
    for (int Button = 0; Button < 7; ++Button) {
        // Buttons sit every 3 rows from row 8, so the seventh starts at row 26 and ends at row 27,
        // just above the bottom edge.
        const int Top = 8 + 3 * Button;
        Painter.fillRect(QRect(2, Top, 5, 1), 0xFFC4C2C4);
        Painter.fillRect(QRect(2, Top + 1, 5, 1), 0xFF9C9A9C);
        Painter.fillRect(QRect(6, Top, 1, 2), 0xFF7C7A7C);
    }

    // "Čas: 000" as a line of tiny text above the board.
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor::fromRgb(TextInk));
    // Fractional rectangles with no pen fill only part of some pixels; the averaging turns those
    // parts into intermediate greys.
    const QRectF TextMarks[] = {{9.0, 5.0, 1.4, 2.0}, {10.8, 5.6, 1.2, 1.4}, {12.4, 5.6, 1.1, 1.4}, {13.9, 5.7, 0.5, 1.2}, {15.6, 5.0, 1.3, 2.0}, {17.3, 5.0, 1.3, 2.0}, {19.0, 5.0, 1.3, 2.0}};
    for (const QRectF& Mark : TextMarks)
        Painter.drawRect(Mark);
    Painter.setBrush(Qt::NoBrush);

    // The 3x3 board: tiles of 6x6 between one-pixel lines, the blank last.
    Painter.fillRect(QRect(8, 8, 22, 22), TileLine);
    for (int Row = 0; Row < 3; ++Row)
        for (int Col = 0; Col < 3; ++Col) {
            const int Left = 9 + 7 * Col;
            const int Top = 9 + 7 * Row;
            Painter.fillRect(QRect(Left, Top, 6, 6), Tile);
            // Runs 1..9 across rows; only the ninth, bottom-right cell skips the digit and stays a
            // plain tile.
            const int Digit = Row * 3 + Col + 1;
            if (Digit < 9)
                DrawDigit(Painter, Digit, Left + 1.6, Top + 1.0);
        }
}

QImage AverageDown(const QImage& Large)
{
    QImage Small(Side, Side, QImage::Format_RGB32);
    for (int Y = 0; Y < Side; ++Y)
        for (int X = 0; X < Side; ++X) {
            int Red = 0, Green = 0, Blue = 0;
            for (int V = 0; V < Fine; ++V)
                for (int U = 0; U < Fine; ++U) {
                    const QRgb Sample = Large.pixel(X * Fine + U, Y * Fine + V);
                    Red += qRed(Sample);
                    Green += qGreen(Sample);
                    Blue += qBlue(Sample);
                }
            constexpr int Count = Fine * Fine;
            // Adding Count / 2 rounds to nearest instead of down: a red sum of 100 gives (100 +
            // 32) / 64 = 2, where plain division gives 1.
            Small.setPixel(X, Y, qRgb((Red + Count / 2) / Count, (Green + Count / 2) / Count, (Blue + Count / 2) / Count));
        }
    return Small;
}

// The exact colours in a 256-entry palette; the unused entries stay black.
QImage ToPalette(const QImage& Picture)
{
    // The ordered map both removes duplicate colours and sorts them by QRgb value, so the palette
    // order depends only on the colours present.
    std::map<QRgb, int> Index;
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            Index.emplace(Picture.pixel(X, Y), 0);
    // qFatal ends the generator rather than produce an icon with merged colours.
    if (Index.size() > 256)
        qFatal("The icon uses %zu colours, more than a palette holds", Index.size());

    QList<QRgb> Palette(256, qRgb(0, 0, 0));
    int Next = 0;
    // Each colour's entry becomes its palette slot, in ascending colour order from slot 0.
    for (auto& [Colour, Entry] : Index) {
        Entry = Next;
        Palette[Next++] = Colour;
    }

    QImage Result(Picture.size(), QImage::Format_Indexed8);
    Result.setColorTable(Palette);
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            Result.setPixel(X, Y, static_cast<uint>(Index.at(Picture.pixel(X, Y))));
    return Result;
}

} // namespace

QImage DrawIconPicture()
{
    QImage Large(Side * Fine, Side * Fine, QImage::Format_RGB32);
    {
        // The painter lives in its own block so painting has ended before AverageDown reads Large.
        QPainter Painter(&Large);
        // Without antialiasing every shape covers whole canvas pixels, so soft edges come only
        // from the averaging.
        Painter.setRenderHint(QPainter::Antialiasing, false);
        Painter.scale(Fine, Fine);
        DrawWindow(Painter);
    }
    return ToPalette(AverageDown(Large));
}

QImage EnlargeIcon(const QImage& Icon, int Size)
{
    // Converting to ARGB32 lets the indexed icon's pixels be written into a target that has a
    // transparent ground.
    const QImage Source = Icon.convertToFormat(QImage::Format_ARGB32);
    // The largest whole factor that fits: a 32-pixel icon at Size 48 gets Factor 1 with Left 8,
    // and at 64 it gets Factor 2 with Left 0; below 32 the factor is 0 and the result stays fully
    // transparent.
    const int Factor = std::min(Size / Source.width(), Size / Source.height());
    const int Left = (Size - Factor * Source.width()) / 2;
    const int Top = (Size - Factor * Source.height()) / 2;
    QImage Target(Size, Size, QImage::Format_ARGB32);
    Target.fill(Qt::transparent);
    for (int Y = 0; Y < Source.height() * Factor; ++Y)
        for (int X = 0; X < Source.width() * Factor; ++X)
            Target.setPixel(Left + X, Top + Y, Source.pixel(X / Factor, Y / Factor));
    return Target;
}
