/*
 * Finds the game's windows and board cells on screenshots by probing a few pixels whose colours
 * the frames fix, with alpha masked off so shots with or without it compare alike. FindMainWindow
 * and FindPanelWindow try every top-left corner, row by row, and return the first that fits, so
 * the topmost, then leftmost, match wins. BlankCell and ChangedArea read a board, or two shots of
 * one size, pixel by pixel.
 */
#include "GameLooks.h"

namespace {

bool Black(QRgb Colour)
{
    return (Colour & RGB_MASK) == 0;
}

bool Face(QRgb Colour)
{
    return (Colour & RGB_MASK) == (qRgb(0xDD, 0xDD, 0xDD) & RGB_MASK);
}

} // namespace

QPoint FindMainWindow(const QImage& Shot)
{
    // The frame's outer black edge, its white light edge, the raised band, the dark edge,
    // the sunken well and the face (333 x 281).
    for (int Y = 0; Y + 281 <= Shot.height(); ++Y)
        for (int X = 0; X + 333 <= Shot.width(); ++X) {
            // Two pixels reject most corners cheaply before the seven others are read.
            if (!Black(Shot.pixel(X, Y)) || (Shot.pixel(X + 1, Y + 1) & RGB_MASK) != (qRgb(255, 255, 255) & RGB_MASK))
                continue;
            if (Black(Shot.pixel(X + 332, Y)) && Black(Shot.pixel(X, Y + 280)) && Black(Shot.pixel(X + 332, Y + 280))
                && Black(Shot.pixel(X + 5, Y + 21)) && Face(Shot.pixel(X + 6, Y + 22))
                && Face(Shot.pixel(X + 327, Y + 274)) && Black(Shot.pixel(X + 328, Y + 275)))
                return QPoint(X, Y);
        }
    return QPoint(-1, -1);
}

QRect FindPanelWindow(const QImage& Shot, QSize Size)
{
    const int W = Size.width();
    const int H = Size.height();
    for (int Y = 0; Y + H <= Shot.height(); ++Y)
        for (int X = 0; X + W <= Shot.width(); ++X) {
            if (!Black(Shot.pixel(X, Y)) || !Face(Shot.pixel(X + 1, Y + 1)))
                continue;
            // Corners and edge midpoints must be black, and the face must show just inside three
            // corners; for 82 x 79 the midpoints sit at X + 41 and Y + 39.
            if (Black(Shot.pixel(X + W - 1, Y)) && Black(Shot.pixel(X, Y + H - 1)) && Black(Shot.pixel(X + W - 1, Y + H - 1))
                && Black(Shot.pixel(X + W / 2, Y)) && Black(Shot.pixel(X + W / 2, Y + H - 1))
                && Black(Shot.pixel(X, Y + H / 2)) && Black(Shot.pixel(X + W - 1, Y + H / 2))
                && Face(Shot.pixel(X + W - 2, Y + H - 2)) && Face(Shot.pixel(X + 1, Y + H - 2))
                && Face(Shot.pixel(X + W - 2, Y + 1)))
                return QRect(X, Y, W, H);
        }
    return {};
}

QPoint BlankCell(const QImage& Board, int Size)
{
    // Cells are split by 2-pixel gaps across 200 pixels: for Size 3, (200 - 4) / 3 = 65, so cells
    // start at 0, 67 and 134.
    const int Cell = (200 - (Size - 1) * 2) / Size;
    QPoint Blank(-1, -1);
    for (int Row = 0; Row < Size; ++Row)
        for (int Col = 0; Col < Size; ++Col) {
            const QImage Face = Board.copy(Col * (Cell + 2), Row * (Cell + 2), Cell, Cell);
            // A cell is plain when every pixel equals its top-left one.
            bool Plain = true;
            for (int Y = 0; Y < Face.height() && Plain; ++Y)
                for (int X = 0; X < Face.width() && Plain; ++X)
                    Plain = Face.pixel(X, Y) == Face.pixel(0, 0);
            if (Plain) {
                // A second plain cell means the shot shows no board in play, so there is no
                // answer.
                if (Blank.x() >= 0)
                    return QPoint(-1, -1);
                Blank = QPoint(Col, Row);
            }
        }
    return Blank;
}

QRect ChangedArea(const QImage& Before, const QImage& After)
{
    QRect Changed;
    // Shots of different sizes give an empty rectangle, as if nothing changed.
    if (Before.size() != After.size())
        return Changed;
    // In RGB32 each row reads as QRgb words, whatever format the shots came in.
    const QImage Old = Before.convertToFormat(QImage::Format_RGB32);
    const QImage New = After.convertToFormat(QImage::Format_RGB32);
    for (int Y = 0; Y < New.height(); ++Y) {
        const auto* OldRow = reinterpret_cast<const QRgb*>(Old.constScanLine(Y));
        const auto* NewRow = reinterpret_cast<const QRgb*>(New.constScanLine(Y));
        for (int X = 0; X < New.width(); ++X)
            if ((OldRow[X] & RGB_MASK) != (NewRow[X] & RGB_MASK))
                Changed |= QRect(X, Y, 1, 1);
    }
    return Changed;
}
