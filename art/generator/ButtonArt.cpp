/*
 * Draws the five 80x25 button pictures pixel by pixel. Four of them share one recipe: a Face
 * ground, a black rim with cut corners, a raised or sunken face inside it, for some a dark ring
 * between the rim and the edges, then a few touches of their own. Each step overwrites pixels the
 * earlier ones set, so the order of calls in DrawRimPicture decides the result. The disabled
 * picture is drawn apart, and DrawButtonPicture finishes both kinds by marking the four outermost
 * corner pixels.
 */
#include "art/generator/ButtonArt.h"

#include "art/generator/PixelCanvas.h"

namespace {

constexpr int Width = 80;
constexpr int Height = 25;

constexpr QRgb Transparent = 0xFF00FF00;
constexpr QRgb Face = 0xFFDDDDDD;
constexpr QRgb Pale = 0xFFDFDFDF; // the disabled ground, also a few faint pixels of the others
constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Glow = 0xFF090909; // the near-black of the ring's far sides

// The black outline from (3, 3) to (76, 21) with its four cut corners.
void DrawRim(QImage& P)
{
    RowRun(P, 3, 6, 73, Black);
    RowRun(P, 21, 6, 73, Black);
    ColumnRun(P, 3, 6, 18, Black);
    ColumnRun(P, 76, 6, 18, Black);
    Pixels(P, {{4, 4}, {75, 4}, {4, 20}, {75, 20}}, Black);
    // The pixels beside each black corner pixel, on the rim's own rows and columns, take a dark
    // grey, so each cut corner is a three-pixel step.
    Pixels(P, {{5, 3}, {3, 5}, {74, 3}, {76, 5}, {3, 19}, {5, 21}, {76, 19}, {74, 21}}, 0xFF222222);
}

// Everything the rim encloses: its corners cut one pixel off rows 4 and 20.
void FillInsideRim(QImage& P, QRgb Colour)
{
    RowRun(P, 4, 5, 74, Colour);
    FillBox(P, 4, 5, 75, 19, Colour);
    RowRun(P, 20, 5, 74, Colour);
}

void DrawRaisedInside(QImage& P)
{
    FillInsideRim(P, Face);
    // Light from the top left: white on the face's top row and left column, greys darkening
    // towards the right and bottom, the darkest on column 75 and row 20 next to the rim. The
    // 0xFF777777 runs come after the 0xFFAAAAAA ones, so (74, 19) ends dark.
    RowRun(P, 5, 5, 73, White);
    ColumnRun(P, 5, 6, 18, White);
    ColumnRun(P, 74, 6, 18, 0xFFAAAAAA);
    RowRun(P, 19, 6, 73, 0xFFAAAAAA);
    Pixels(P, {{73, 18}}, 0xFFAAAAAA);
    ColumnRun(P, 75, 6, 19, 0xFF777777);
    RowRun(P, 20, 6, 74, 0xFF777777);
    Pixels(P, {{74, 19}}, 0xFF777777);
    Pixels(P, {{5, 4}, {74, 4}, {4, 5}, {75, 5}, {4, 19}, {5, 20}}, 0xFFBBBBBB);
}

void DrawSunkenInside(QImage& P)
{
    // The raised shading turned round: the darkest greys on the top and left, lighter ones on the
    // right and bottom.
    FillInsideRim(P, 0xFF666666);
    RowRun(P, 4, 5, 74, 0xFF444444);
    ColumnRun(P, 4, 5, 19, 0xFF444444);
    Pixels(P, {{5, 5}}, 0xFF444444);
    RowRun(P, 5, 6, 73, 0xFF555555);
    ColumnRun(P, 5, 6, 18, 0xFF555555);
    Pixels(P, {{6, 6}}, 0xFF555555);
    ColumnRun(P, 74, 6, 18, 0xFF777777);
    RowRun(P, 19, 6, 73, 0xFF777777);
    Pixels(P, {{73, 18}, {75, 5}, {5, 20}}, 0xFF777777);
    ColumnRun(P, 75, 6, 18, 0xFF888888);
    RowRun(P, 20, 6, 74, 0xFF888888);
    Pixels(P, {{74, 19}}, 0xFF888888);
    Pixels(P, {{75, 19}}, 0xFF919191);
    // The sunken face lightens the rim's own bottom-right corner.
    Pixels(P, {{75, 20}}, 0xFF6F6F6F);
}

// The dark ring of the over and down pictures, between the rim and the edges.
void DrawGlowRing(QImage& P)
{
    // Black on rows 0 and 24 and on the short ends of columns 0 and 79; the long middle stretches
    // of the side columns take Glow instead.
    RowRun(P, 0, 4, 75, Black);
    RowRun(P, 24, 4, 75, Black);
    ColumnRun(P, 0, 4, 6, Black);
    ColumnRun(P, 0, 19, 20, Black);
    ColumnRun(P, 79, 4, 6, Black);
    ColumnRun(P, 0, 7, 18, Glow);
    ColumnRun(P, 79, 7, 20, Glow);

    Pixels(P, {{3, 0}, {0, 3}, {76, 0}, {79, 3}, {0, 21}, {3, 24}}, 0xFF222222);
    Pixels(P, {{2, 1}, {1, 2}, {77, 1}, {78, 2}, {1, 22}, {2, 23}}, Black);
    Pixels(P, {{79, 21}, {78, 22}, {77, 23}, {76, 24}}, Glow);

    // Inside the ring, rows 1 to 2 and columns 1 to 2 are light while rows 22 to 23 and columns 77
    // to 78 are darker. This is the raised face's top-left light, and the sunken Down picture gets
    // it too.
    RowRun(P, 1, 3, 75, Face);
    Pixels(P, {{76, 1}}, 0xFFCCCCCC);
    RowRun(P, 2, 4, 76, 0xFFAAAAAA);
    Pixels(P, {{77, 2}}, 0xFFBBBBBB);

    ColumnRun(P, 1, 3, 6, Face);
    ColumnRun(P, 1, 19, 20, Face);
    ColumnRun(P, 1, 7, 18, 0xFFE6E6E6);
    Pixels(P, {{1, 21}}, 0xFFCCCCCC);
    ColumnRun(P, 2, 4, 6, 0xFFAAAAAA);
    ColumnRun(P, 2, 19, 21, 0xFFAAAAAA);
    ColumnRun(P, 2, 7, 18, 0xFFB3B3B3);
    Pixels(P, {{2, 22}}, 0xFFBBBBBB);

    RowRun(P, 22, 3, 75, 0xFFAAAAAA);
    RowRun(P, 23, 4, 75, 0xFF777777);
    Pixels(P, {{3, 23}}, 0xFF888888);

    ColumnRun(P, 77, 3, 6, 0xFFAAAAAA);
    ColumnRun(P, 77, 7, 20, 0xFFB3B3B3);
    Pixels(P, {{77, 21}}, 0xFF919191);
    Pixels(P, {{78, 3}}, 0xFF888888);
    ColumnRun(P, 78, 4, 6, 0xFF777777);
    ColumnRun(P, 78, 7, 21, 0xFF808080);
    Pixels(P, {{76, 22}}, 0xFF919191);
    Pixels(P, {{77, 22}, {76, 23}}, 0xFF808080);

    // Where the ring meets the rim's cut corners.
    Pixels(P, {{3, 3}, {76, 3}, {3, 21}}, 0xFFAAAAAA);
    Pixels(P, {{4, 3}, {3, 4}, {75, 3}, {76, 4}, {3, 20}, {4, 21}, {76, 20}, {75, 21}}, 0xFF777777);
    Pixels(P, {{76, 21}}, 0xFFB3B3B3);

    // Set last, so these bottom-right pixels end Pale whatever the runs above wrote there.
    Pixels(P, {{79, 22}, {78, 23}, {79, 23}, {77, 24}, {78, 24}}, Pale);
}

QImage DrawDisabled()
{
    // A grey outline stands in for the black rim, with its cut corners in Face, and the face is
    // one flat pale grey with no shading.
    QImage P = FilledPicture(Width, Height, Pale);
    RowRun(P, 3, 5, 74, 0xFF919191);
    RowRun(P, 21, 5, 74, 0xFF919191);
    ColumnRun(P, 3, 5, 19, 0xFF919191);
    ColumnRun(P, 76, 5, 19, 0xFF919191);
    Pixels(P, {{4, 4}, {75, 4}, {4, 20}, {75, 20}}, 0xFF919191);
    Pixels(P, {{4, 3}, {3, 4}, {75, 3}, {76, 4}, {3, 20}, {4, 21}, {76, 20}, {75, 21}}, Face);
    FillBox(P, 4, 5, 75, 19, 0xFFE6E6E6);
    RowRun(P, 4, 5, 74, 0xFFE6E6E6);
    RowRun(P, 20, 5, 74, 0xFFE6E6E6);
    return P;
}

QImage DrawRimPicture(TArtPicture Which)
{
    // Up is raised with no ring, Over is raised with a ring, Down is sunken with a ring, and
    // Checked is sunken with no ring.
    const bool Sunken = Which == TArtPicture::ButtonDown || Which == TArtPicture::ButtonChecked;
    const bool Ringed = Which == TArtPicture::ButtonOver || Which == TArtPicture::ButtonDown;

    // Face stays only where no later step draws, such as the band between the rim and the edges on
    // the ringless Up and Checked pictures.
    QImage P = FilledPicture(Width, Height, Face);
    DrawRim(P);
    if (Sunken)
        DrawSunkenInside(P);
    else
        DrawRaisedInside(P);
    if (Ringed)
        DrawGlowRing(P);

    // Each picture's own touches where the ring's shading runs into the rim.
    switch (Which) {
    case TArtPicture::ButtonOver:
        Pixels(P, {{73, 18}, {73, 19}}, 0xFFB3B3B3);
        Pixels(P, {{74, 19}}, 0xFF808080);
        Pixels(P, {{3, 15}, {3, 16}}, Glow);
        ColumnRun(P, 76, 16, 19, Glow);
        Pixels(P, {{74, 21}}, Black);
        break;
    case TArtPicture::ButtonDown:
        ColumnRun(P, 76, 9, 19, Glow);
        Pixels(P, {{74, 21}}, Black);
        break;
    case TArtPicture::ButtonChecked:
        ColumnRun(P, 76, 9, 19, Glow);
        RowRun(P, 21, 60, 74, Glow);
        Pixels(P, {{76, 21}}, Pale);
        break;
    default:
        break;
    }
    return P;
}

} // namespace

QImage DrawButtonPicture(TArtPicture Which)
{
    QImage P = Which == TArtPicture::ButtonDisabled ? DrawDisabled() : DrawRimPicture(Which);
    // Drawn after either picture, so these four pixels hold Transparent whatever the drawing left
    // there.
    Pixels(P, {{0, 0}, {Width - 1, 0}, {0, Height - 1}, {Width - 1, Height - 1}}, Transparent);
    return P;
}
