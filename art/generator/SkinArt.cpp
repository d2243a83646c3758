/*
 * Builds each piece of the window frame and title strip pixel by pixel, chosen by TArtPicture. The
 * corner and side pieces start as black images and then have rows, or for SkinBottom columns,
 * painted from colour lists that run from the outer black edge inward. The three title pieces come
 * from TitlePiece, which shares its row colours with TitleRowColour and differs only in width and
 * in where the grip stripes start and end. Any other picture value returns a null QImage.
 */
#include "art/generator/SkinArt.h"

#include "art/generator/PixelCanvas.h"

#include <vector>

namespace {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Light = 0xFFCCCCCC;
constexpr QRgb Shadow = 0xFF9C9C9C;
constexpr QRgb Stripe = 0xFF8C8C8C;

using TLine = std::vector<QRgb>;

// Rows First..Last all get Colours, left to right.
void PaintRows(QImage& Picture, int First, int Last, const TLine& Colours)
{
    // Only the first Colours.size() columns are written; the rest of each row keeps the fill
    // colour.
    for (int Y = First; Y <= Last; ++Y)
        for (int X = 0; X < static_cast<int>(Colours.size()); ++X)
            Picture.setPixel(X, Y, Colours[X]);
}

// Columns First..Last all get Colours, top to bottom.
void PaintColumns(QImage& Picture, int First, int Last, const TLine& Colours)
{
    for (int X = First; X <= Last; ++X)
        for (int Y = 0; Y < static_cast<int>(Colours.size()); ++Y)
            Picture.setPixel(X, Y, Colours[Y]);
}

// White grip rows are the odd rows 5..15 and grey ones the even rows 6..16, so six of each
// alternate with no gaps between them.
bool IsWhiteGripRow(int Y) { return Y >= 5 && Y <= 15 && Y % 2 == 1; }
bool IsGreyGripRow(int Y) { return Y >= 6 && Y <= 16 && Y % 2 == 0; }

QRgb TitleRowColour(int Y)
{
    // Black border rows at 0 and 21, white at row 1, stripe colours on grip rows, a shadow at row
    // 20, and light grey everywhere else.
    if (Y == 0 || Y == 21)
        return Black;
    if (Y == 1 || IsWhiteGripRow(Y))
        return White;
    if (IsGreyGripRow(Y))
        return Stripe;
    if (Y == 20)
        return Shadow;
    return Light;
}

// The title strip's rows. The white grip stripes cover columns WhiteFirst to
// WhiteLast, the grey ones lie one pixel further right; elsewhere the grip
// rows are light grey.
QImage TitlePiece(int Width, int WhiteFirst, int WhiteLast)
{
    // Every pixel is set again below; the light fill only gives the image its size.
    QImage Picture = FilledPicture(Width, 22, Light);
    for (int Y = 0; Y < 22; ++Y) {
        const bool Grip = IsWhiteGripRow(Y) || IsGreyGripRow(Y);
        const int Shift = IsGreyGripRow(Y) ? 1 : 0;
        for (int X = 0; X < Width; ++X) {
            // On grey rows the range moves one column right: for SkinTitleLeft's 15..Endless,
            // white stripes start at column 15 and grey at 16, so column 15 is light on grey rows.
            const bool OnStripe = X >= WhiteFirst + Shift && X <= WhiteLast + Shift;
            // Rows that are not grip rows get their row colour at every column, whatever the
            // stripe range.
            Picture.setPixel(X, Y, !Grip || OnStripe ? TitleRowColour(Y) : Light);
        }
    }
    return Picture;
}

// Larger than any title piece's width, so a stripe range bounded by it runs to that edge of the
// piece.
constexpr int Endless = 1000;

} // namespace

QImage DrawSkinPicture(TArtPicture Which)
{
    switch (Which) {
    case TArtPicture::SkinTopLeft: {
        QImage Picture = FilledPicture(6, 24, Black);
        PaintRows(Picture, 1, 1, {Black, White, White, White, White, White});
        // Column 0 is the outer black line and column 1 the white highlight; those two stay the
        // same down the whole piece.
        PaintRows(Picture, 2, 19, {Black, White, Light, Light, Light, Light});
        PaintRows(Picture, 20, 20, {Black, White, Light, Light, Shadow, Shadow});
        // From row 21 the last column turns black, at the level of the title strip's bottom black
        // row.
        PaintRows(Picture, 21, 23, {Black, White, Light, Light, Shadow, Black});
        return Picture;
    }
    case TArtPicture::SkinLeft: {
        QImage Picture = FilledPicture(6, 2, Black);
        PaintRows(Picture, 0, 1, {Black, White, Light, Light, Shadow, Black});
        return Picture;
    }
    case TArtPicture::SkinBottomLeft: {
        QImage Picture = FilledPicture(6, 9, Black);
        PaintRows(Picture, 0, 3, {Black, White, Light, Light, Shadow, Black});
        PaintRows(Picture, 4, 5, {Black, White, Light, Light, Light, Light});
        PaintRows(Picture, 6, 6, {Black, White, Shadow, Shadow, Shadow, Shadow});
        return Picture;
    }
    case TArtPicture::SkinTitleLeft:
        return TitlePiece(22, 15, Endless);
    case TArtPicture::SkinTitleMiddle:
        // The one-column middle piece lies within both limits, so every grip row has its stripe
        // colour.
        return TitlePiece(1, -Endless, Endless);
    case TArtPicture::SkinTitleRight:
        // White stripes cover columns 0..8 and grey ones 0..9; from there to column 38 the grip
        // rows are light.
        return TitlePiece(39, -Endless, 8);
    case TArtPicture::SkinTopRight: {
        QImage Picture = FilledPicture(5, 24, Black);
        PaintRows(Picture, 1, 1, {White, White, White, White, Black});
        PaintRows(Picture, 2, 19, {Light, Light, Light, Shadow, Black});
        PaintRows(Picture, 20, 20, {Shadow, Light, Light, Shadow, Black});
        PaintRows(Picture, 21, 23, {Black, Light, Light, Shadow, Black});
        return Picture;
    }
    case TArtPicture::SkinRight: {
        QImage Picture = FilledPicture(5, 2, Black);
        PaintRows(Picture, 0, 1, {Black, Light, Light, Shadow, Black});
        return Picture;
    }
    case TArtPicture::SkinBottomRight: {
        QImage Picture = FilledPicture(5, 9, Black);
        PaintRows(Picture, 0, 3, {Black, Light, Light, Shadow, Black});
        PaintRows(Picture, 4, 5, {Light, Light, Light, Shadow, Black});
        PaintRows(Picture, 6, 6, {Shadow, Shadow, Shadow, Shadow, Black});
        return Picture;
    }
    case TArtPicture::SkinBottom: {
        QImage Picture = FilledPicture(2, 6, Black);
        // Both columns share one colour list, read top to bottom, that ends with two black rows.
        PaintColumns(Picture, 0, 1, {Black, Light, Light, Shadow, Black, Black});
        return Picture;
    }
    default:
        // Button and other picture values are not skin pieces and produce a null image.
        return {};
    }
}
