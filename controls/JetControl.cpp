/*
 * Base for bitmap controls whose pictures come from subclasses through the pure virtual bitmap
 * accessors. The base picture gives the size and the opaque pixels that take the mouse; when the
 * base is empty, the over picture does. The surface's mouse calls keep FOver and FPressed current,
 * and each change repaints, so a subclass can pick ShownBitmap and CaptionMoved from those flags.
 * Paint draws the picture clipped to the box, then the caption centred over it, and notes the
 * caption's ink while the ink is not yet known. A release that ends over an opaque pixel runs
 * Click.
 */
#include "controls/JetControl.h"

#include "controls/Colors.h"
#include "controls/Surface.h"
#include "services/Fonts.h"

#include <QFontMetrics>
#include <QPainter>

TJetControl::TJetControl(TSurface* Parent)
    : TGraphicControl(Parent)
    , FFont(Parent->font())
    , FFontColor(WindowTextColor)
{
}

void TJetControl::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Invalidate();
    // A caption or font change moves the letters' ink, so the ink is worked out again. A colour
    // change alone only repaints.
    UpdateInk();
    NotifyAccessible(QAccessible::NameChanged);
}

void TJetControl::SetFont(const QFont& Value)
{
    if (Value == FFont)
        return;
    FFont = Value;
    Invalidate();
    UpdateInk();
}

void TJetControl::SetFontColor(const QColor& Value)
{
    if (Value == FFontColor)
        return;
    FFontColor = Value;
    Invalidate();
}

void TJetControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    EnabledChanged();
    Invalidate();
    QAccessible::State Changed;
    // The state is a mask of what changed: disabled is set whichever way Enabled went, and readers
    // then query the new value.
    Changed.disabled = true;
    NotifyAccessibleState(Changed);
}

void TJetControl::Click()
{
    if (OnClick)
        OnClick();
}

void TJetControl::SetBitmap(TBitmap& Slot, const QImage& Picture)
{
    Slot = TBitmap(Picture);
    Invalidate();
    UpdateSize();
}

const TBitmap& TJetControl::ShapeBitmap() const
{
    return BaseBitmap().IsEmpty() ? OverBitmap() : BaseBitmap();
}

QSize TJetControl::AdjustedSize(QSize Requested) const
{
    const TBitmap& Shape = ShapeBitmap();
    // With both the base and the over picture empty, the size asked for stands.
    return Shape.IsEmpty() ? Requested : Shape.Size();
}

bool TJetControl::HitTest(QPoint Pos) const
{
    return ShapeBitmap().Opaque(Pos);
}

namespace {

const int CaptionFlags = int(Qt::AlignCenter) | int(Qt::TextSingleLine) | int(Qt::TextShowMnemonic);

} // namespace

QRect TJetControl::InkArea() const
{
    // Lays the caption out at rest, unshifted, in the control's box, to find its lines before any
    // paint has placed them.
    return CaptionInk(QFontMetrics(FFont).boundingRect(QRect(0, 0, Width(), Height()), CaptionFlags, FCaption));
}

QRect TJetControl::CaptionInk(const QRect& Lines) const
{
    // Moved or not, the caption's letters may reach past the picture.
    return TextInkRect(FFont, QRect(0, 0, Width(), Height()), FCaption, Lines).adjusted(0, 0, 1, 1);
}

void TJetControl::Paint(QPainter& Painter) const
{
    Painter.save();
    // The picture may be larger than the box. The clip keeps it inside, and restore lifts the clip
    // again so the caption is not cut off.
    Painter.setClipRect(QRect(0, 0, Width(), Height()), Qt::IntersectClip);
    ShownBitmap().Draw(Painter, QPoint(0, 0));
    Painter.restore();
    // A moved caption is drawn one pixel right and down. Its lines are shifted back before the ink
    // is noted, and CaptionInk's extra pixel on the right and bottom covers the shifted letters.
    const int Shift = CaptionMoved() ? 1 : 0;
    Painter.setFont(FFont);
    Painter.setPen(FFontColor);
    QRect Lines;
    Painter.drawText(QRect(Shift, Shift, Width(), Height()), CaptionFlags | Qt::TextDontClip, FCaption, &Lines);
    if (!InkKnown())
        NoteInkArea(CaptionInk(Lines.translated(-Shift, -Shift)));
}

void TJetControl::SetOver(bool Value)
{
    if (Value == FOver)
        return;
    FOver = Value;
    Invalidate();
}

void TJetControl::MouseEnter()
{
    SetOver(true);
}

void TJetControl::MouseLeave()
{
    SetOver(false);
}

void TJetControl::MouseDown(Qt::MouseButton Button, QPoint)
{
    // Only a left press on an enabled control presses it; a further press while pressed changes
    // nothing.
    if (Button == Qt::LeftButton && FEnabled && !FPressed) {
        FPressed = true;
        Invalidate();
    }
}

void TJetControl::MouseMove(QPoint Pos)
{
    // The surface keeps sending moves to the captured control after the pointer leaves it, so the
    // box test comes before the pixel test.
    SetOver(QRect(0, 0, Width(), Height()).contains(Pos) && HitTest(Pos));
}

void TJetControl::MouseCancel()
{
    if (FPressed) {
        // Drops the press without a click, for a release the surface will not deliver.
        FPressed = false;
        Invalidate();
    }
}

void TJetControl::MouseUp(Qt::MouseButton, QPoint Pos)
{
    // FOver is brought up to date for the release point first, so this release clicks only when it
    // lands on an opaque pixel of the control.
    MouseMove(Pos);
    if (FPressed) {
        FPressed = false;
        Invalidate();
    }
    if (FOver)
        Click();
}
