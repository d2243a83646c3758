/*
 * Paints the 200x187 pause picture with antialiasing onto an opaque image filled with light grey.
 * DrawPausePicture calls the layer functions in a fixed order: backdrop, rays, saucer, cup, steam,
 * spoon, caption. Each later layer paints over the ones before it, so reordering the calls changes
 * what is hidden. The layers share a single painter and each sets its own pen and brush first. The
 * backdrop and the spoon wrap their rotations in save and restore so that later layers draw in
 * plain picture coordinates. The Cup constants place the rays, saucer, cup and steam relative to
 * one another.
 */
#include "art/generator/PauseArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

constexpr int Width = 200;
constexpr int Height = 187;

const QColor Ground(0xDE, 0xDE, 0xDE);
const QColor Ink(0x2A, 0x1A, 0x22);

// Cup geometry shared by the rays, the cup and the steam.
constexpr double CupLeft = 56;
constexpr double CupRight = 130;
constexpr double CupTop = 82;
constexpr double CupBottom = 142;
// Works out to 93, the horizontal centre line for the saucer, rays and steam.
constexpr double CupMiddle = (CupLeft + CupRight) / 2;

// A closed smooth outline through points around a centre, at the given radii.
QPainterPath Blob(QPointF Centre, const QList<double>& Radii, double Scale)
{
    // The points lie at evenly spaced angles, one per radius, starting at angle 0 and moving
    // toward positive y.
    const int Count = static_cast<int>(Radii.size());
    QList<QPointF> Points;
    for (int I = 0; I < Count; ++I) {
        const double Angle = 2 * M_PI * I / Count;
        // Scale stretches only the horizontal offset, so the radius 86 at angle 0 lands 94.6 to
        // the right of the centre.
        Points.append(Centre + QPointF(std::cos(Angle) * Radii[I] * Scale, std::sin(Angle) * Radii[I]));
    }
    // Catmull-Rom through the points, as cubic Béziers.
    QPainterPath Path(Points[0]);
    // The indices wrap modulo Count, so the last segment returns to Points[0] and the outline
    // closes smoothly without closeSubpath.
    for (int I = 0; I < Count; ++I) {
        const QPointF P0 = Points[(I + Count - 1) % Count];
        const QPointF P1 = Points[I];
        const QPointF P2 = Points[(I + 1) % Count];
        const QPointF P3 = Points[(I + 2) % Count];
        // Each control point moves one sixth of the difference between the neighbours on either
        // side, which turns a uniform Catmull-Rom spline into cubic Béziers that pass through
        // every point.
        Path.cubicTo(P1 + (P2 - P0) / 6, P2 - (P3 - P1) / 6, P2);
    }
    return Path;
}

void DrawBackdrop(QPainter& Painter)
{
    Painter.save();
    // The blob is centred at (100, 96) and turned 14 degrees against Qt's clockwise rotation; the
    // gradient centre and the blob's radii both apply in this turned frame.
    Painter.translate(100, 96);
    Painter.rotate(-14);
    const QPainterPath Shape =
        Blob({0, 0}, {86, 60, 70, 64, 88, 74, 72, 56, 70, 76, 90, 62}, 1.1);
    QRadialGradient Fill(QPointF(-20, -25), 110);
    Fill.setColorAt(0, QColor(0xC8, 0xE2, 0xFC));
    Fill.setColorAt(1, QColor(0x8E, 0xBE, 0xF0));
    Painter.setBrush(Fill);
    Painter.setPen(QPen(QColor(0x2C, 0x5C, 0xB4), 3));
    Painter.drawPath(Shape);
    // Restore also brings back the pen and brush that were set before the call, along with the
    // transform.
    Painter.restore();
}

void DrawRays(QPainter& Painter)
{
    // The rays fan out from (93, 88), a little below the cup's rim line.
    const QPointF Origin(CupMiddle, CupTop + 6);
    // Because y grows downward, negative angles point upward: these four spread over the upper
    // half, two on each side and none straight up.
    const double Angles[] = {-152, -118, -62, -28}; // degrees, 0 to the right, up negative
    for (double Angle : Angles) {
        const double Spread = 9;
        const auto At = [&](double Degrees, double Radius) {
            return Origin + QPointF(std::cos(qDegreesToRadians(Degrees)) * Radius, std::sin(qDegreesToRadians(Degrees)) * Radius);
        };
        // Each ray starts 4 degrees wide at radius 24 and widens to 18 degrees at radius 84, with
        // a rounded tip that bulges out to radius 92.
        QPainterPath Ray(At(Angle - 2, 24));
        Ray.lineTo(At(Angle - Spread, 84));
        Ray.quadTo(At(Angle, 92), At(Angle + Spread, 84));
        Ray.lineTo(At(Angle + 2, 24));
        Ray.closeSubpath();
        // The gradient runs along the ray's own axis, so each ray goes from pale at its base to
        // deep yellow at its tip whatever its angle.
        QLinearGradient Fill(At(Angle, 24), At(Angle, 90));
        Fill.setColorAt(0, QColor(0xFF, 0xF2, 0x80));
        Fill.setColorAt(1, QColor(0xFF, 0xCC, 0x10));
        Painter.setBrush(Fill);
        Painter.setPen(QPen(QColor(0xC8, 0x8A, 0x00), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Painter.drawPath(Ray);
    }
}

void DrawSaucer(QPainter& Painter)
{
    // The saucer spans x 15..171 and y 128..162, so its centre at y 145 sits just below the cup's
    // bottom at 142.
    const QRectF Outer(CupMiddle - 78, CupBottom - 14, 156, 34);
    QLinearGradient Fill(Outer.topLeft(), Outer.bottomLeft());
    Fill.setColorAt(0, QColor(0xE4, 0xCE, 0xF6));
    Fill.setColorAt(1, QColor(0xB0, 0x8C, 0xD8));
    Painter.setBrush(Fill);
    Painter.setPen(QPen(Ink, 2.2));
    Painter.drawEllipse(Outer);
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(Ink, 1.3));
    Painter.drawEllipse(QRectF(CupMiddle - 50, CupBottom - 8, 100, 20));
    // A rim shine on the saucer's near edge.
    Painter.setPen(QPen(QColor(0xF6, 0xEE, 0xFC), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock, so 200
    // to 260 degrees traces the lower-left stretch of the rim.
    Painter.drawArc(Outer.adjusted(8, 5, -8, -4), 200 * 16, 60 * 16);
}

void DrawCup(QPainter& Painter)
{
    const QColor Outline(0x5A, 0x16, 0x06);

    // Handle first, so the body covers its ends.
    QPainterPath Handle;
    // The handle is an ellipse at x 114..144 and y 104..136 with the hole at x 124..138 and y
    // 112..128 removed, which leaves a ring; its left part lies under the body, which is drawn
    // next.
    Handle.addEllipse(QRectF(CupRight - 16, CupTop + 22, 30, 32));
    QPainterPath Hole;
    Hole.addEllipse(QRectF(CupRight - 6, CupTop + 30, 14, 16));
    Painter.setBrush(QColor(0xE0, 0x48, 0x18));
    Painter.setPen(QPen(Outline, 2));
    Painter.drawPath(Handle.subtracted(Hole));

    // The sides curve from the rim corners down into a flat base from x 73 to 113 at y 142;
    // closeSubpath runs straight along the top at y 82, and the mouth ellipse later covers that
    // edge.
    QPainterPath Body(QPointF(CupLeft, CupTop));
    Body.cubicTo(QPointF(CupLeft, CupTop + 30), QPointF(CupLeft + 8, CupBottom - 4),
                 QPointF(CupMiddle - 20, CupBottom));
    Body.lineTo(QPointF(CupMiddle + 20, CupBottom));
    Body.cubicTo(QPointF(CupRight - 8, CupBottom - 4), QPointF(CupRight, CupTop + 30),
                 QPointF(CupRight, CupTop));
    Body.closeSubpath();
    // Only the x coordinates matter for a horizontal gradient; the light stop at 0.3 puts the
    // bright band left of centre.
    QLinearGradient Fill(QPointF(CupLeft, 0), QPointF(CupRight, 0));
    Fill.setColorAt(0, QColor(0xC8, 0x30, 0x0C));
    Fill.setColorAt(0.3, QColor(0xFF, 0x74, 0x36));
    Fill.setColorAt(1, QColor(0xB8, 0x28, 0x08));
    Painter.setBrush(Fill);
    Painter.drawPath(Body);

    // A soft shine down the left of the body.
    Painter.setPen(QPen(QColor(0xFF, 0xB0, 0x88), 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath Shine(QPointF(CupLeft + 9, CupTop + 12));
    Shine.quadTo(QPointF(CupLeft + 10, CupTop + 34), QPointF(CupLeft + 20, CupBottom - 10));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPath(Shine);

    // The mouth with the coffee in it.
    const QRectF Mouth(CupLeft, CupTop - 9, CupRight - CupLeft, 18);
    Painter.setBrush(QColor(0xF2, 0x62, 0x2A));
    Painter.setPen(QPen(Outline, 2));
    Painter.drawEllipse(Mouth);
    QRadialGradient Coffee(Mouth.center() + QPointF(-8, -2), 34);
    Coffee.setColorAt(0, QColor(0x9A, 0x58, 0x2C));
    Coffee.setColorAt(1, QColor(0x4A, 0x22, 0x0E));
    Painter.setBrush(Coffee);
    Painter.setPen(QPen(Outline, 1.2));
    // The coffee ellipse is inset 5 on each side, 3 at the top and 2 at the bottom, which leaves a
    // band of cup rim showing, widest at the top.
    Painter.drawEllipse(Mouth.adjusted(5, 3, -5, -2));
}

void DrawSteam(QPainter& Painter)
{
    // The three curls rise from x 73, 93 and 113, with the middle one tallest.
    const double Starts[] = {CupMiddle - 20, CupMiddle, CupMiddle + 20};
    const double Heights[] = {48, 62, 44};
    for (int I = 0; I < 3; ++I) {
        const double X = Starts[I];
        const double Bottom = CupTop - 8;
        const double Top = Bottom - Heights[I];
        // The middle curl sways the opposite way from its neighbours.
        const double Sway = I == 1 ? -9 : 8;
        QPainterPath Curl(QPointF(X, Bottom));
        // The first cubic wiggles up to just below the curl's midpoint; the second bends over to a
        // tip offset by -0.6 Sway.
        Curl.cubicTo(QPointF(X + Sway, Bottom - 12), QPointF(X - Sway, Bottom - 24),
                     QPointF(X, (Bottom + Top) / 2 + 2));
        Curl.cubicTo(QPointF(X + Sway, Top + 16), QPointF(X + Sway * 0.2, Top + 4),
                     QPointF(X - Sway * 0.6, Top));
        Painter.setBrush(Qt::NoBrush);
        Painter.setPen(QPen(QColor(0x7C, 0x94, 0xB8), 7.5, Qt::SolidLine, Qt::RoundCap));
        Painter.drawPath(Curl);
        // The same path is stroked twice, first 7.5 wide and then 5 wide in white, which leaves a
        // 1.25-pixel grey-blue outline on each side.
        Painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        Painter.drawPath(Curl);
    }
}

void DrawSpoon(QPainter& Painter)
{
    Painter.save();
    // Spoon coordinates are local: the bowl lies left of the origin and the handle right, all
    // turned 28 degrees anticlockwise around (150, 160).
    Painter.translate(150, 160);
    Painter.rotate(-28);
    const QColor Teal(0x1A, 0x9C, 0x96);
    const QColor Outline(0x08, 0x44, 0x42);

    QPainterPath Handle(QPointF(-14, -2.5));
    Handle.lineTo(QPointF(34, -4.5));
    Handle.quadTo(QPointF(42, 0), QPointF(34, 4.5));
    Handle.lineTo(QPointF(-14, 2.5));
    Handle.closeSubpath();
    QPainterPath Bowl;
    Bowl.addEllipse(QRectF(-40, -9, 30, 18));
    // The union is outlined once around its whole shape, so no seam is drawn where the handle
    // meets the bowl.
    const QPainterPath Spoon = Handle.united(Bowl);

    QLinearGradient Fill(QPointF(0, -9), QPointF(0, 9));
    Fill.setColorAt(0, QColor(0x5C, 0xD6, 0xCC));
    Fill.setColorAt(0.5, Teal);
    Fill.setColorAt(1, QColor(0x0E, 0x6E, 0x6A));
    Painter.setBrush(Fill);
    Painter.setPen(QPen(Outline, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Painter.drawPath(Spoon);
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor(0xC0, 0xF4, 0xEE), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Two pale strokes add shine: an arc across the upper left of the bowl and a line along the
    // handle.
    Painter.drawArc(QRectF(-36, -6, 22, 12), 100 * 16, 70 * 16);
    Painter.drawLine(QPointF(-6, -1), QPointF(28, -2.2));
    Painter.restore();
}

void DrawCaption(QPainter& Painter)
{
    QFont Font(QStringLiteral("Liberation Sans"));
    Font.setPixelSize(46);
    Font.setBold(true);
    Font.setItalic(true);
    Font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    QPainterPath Text;
    // addText puts the baseline at y 0, so the bounding box has to be measured before the text can
    // be centred.
    Text.addText(0, 0, Font, QStringLiteral("PAUZA"));
    const QRectF Bounds = Text.boundingRect();
    // Moves the text's centre to (100, 108), over the cup.
    Text.translate(Width / 2.0 - Bounds.center().x(), 108 - Bounds.center().y());

    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor(0x1A, 0x3A, 0x10), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Both outline strokes are centred on the glyph edges, so the final fill hides their inner
    // halves: 2.3 pixels of green and 1.2 more of dark remain outside each letter.
    Painter.drawPath(Text);
    Painter.setPen(QPen(QColor(0xAE, 0xDC, 0x2A), 4.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Painter.drawPath(Text);
    // This bounding box is taken after the translate, so the gradient spans the letters where they
    // are drawn.
    QLinearGradient Fill(QPointF(0, Text.boundingRect().top()), QPointF(0, Text.boundingRect().bottom()));
    Fill.setColorAt(0, QColor(0x4A, 0x7C, 0xFF));
    Fill.setColorAt(1, QColor(0x12, 0x2C, 0xC0));
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Fill);
    Painter.drawPath(Text);
}

} // namespace

QImage DrawPausePicture()
{
    // RGB32 has no alpha, so every pixel of the result is opaque.
    QImage Picture(Width, Height, QImage::Format_RGB32);
    Picture.fill(Ground);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    // Each layer covers the ones before it; the caption comes last and lies over everything.
    DrawBackdrop(Painter);
    DrawRays(Painter);
    DrawSaucer(Painter);
    DrawCup(Painter);
    DrawSteam(Painter);
    DrawSpoon(Painter);
    DrawCaption(Painter);
    return Picture;
}
