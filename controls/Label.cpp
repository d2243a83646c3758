/*
 * Draws a caption as text on the parent surface and keeps its size and ink in step with it.
 * Setters that can change the text's layout go through Changed, which drops the measured lines,
 * repaints, and works out the size and the ink again. Colour setters only repaint. AdjustedSize
 * measures the lines for the size rule and stores them in FMeasured, and InkArea reuses them while
 * the width and flags still match.
 */
#include "controls/Label.h"

#include "accessible/ReaderBridge.h"
#include "controls/Colors.h"
#include "controls/Surface.h"
#include "services/Fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <limits>

TLabel::TLabel(TSurface* Parent)
    : TGraphicControl(Parent)
    , FFont(Parent->font())
    , FFontColor(WindowTextColor)
{
    // Applies the size rule at once, for the empty caption and the parent's font.
    UpdateSize();
}

void TLabel::Changed()
{
    // Cleared before the size and ink are worked out again, so lines measured for the old text,
    // font or wrap mode are not taken as current.
    FMeasured = {};
    Invalidate();
    UpdateSize();
    UpdateInk();
}

void TLabel::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    Changed();
    NotifyAccessible(QAccessible::NameChanged);
    // A widget this label names for readers takes the caption's new reader text as its accessible
    // name.
    if (QWidget* Labelled = AccessibleLabelFor())
        Labelled->setAccessibleName(AccessibleText(FCaption));
}

void TLabel::SetFont(const QFont& Value)
{
    if (Value == FFont)
        return;
    FFont = Value;
    Changed();
}

void TLabel::SetFontColor(const QColor& Value)
{
    if (Value == FFontColor)
        return;
    FFontColor = Value;
    Invalidate();
}

QColor TLabel::Color() const
{
    return FColor.isValid() ? FColor : Parent()->Color();
}

void TLabel::SetColor(const QColor& Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Invalidate();
}

void TLabel::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    Invalidate();
}

void TLabel::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    Changed();
}

void TLabel::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    Changed();
}

void TLabel::SetAlignment(Qt::Alignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
    // The size does not depend on the alignment, so Changed is not called. Since the alignment is
    // part of TextFlags, the stored lines no longer match, and InkArea lays the text out again.
    UpdateInk();
}

int TLabel::TextFlags() const
{
    // Only the horizontal bits of FAlignment are kept, and the text always sits at the top:
    // AlignRight | AlignBottom gives AlignRight | AlignTop.
    return int(Qt::TextShowMnemonic | Qt::AlignTop | (FAlignment & Qt::AlignHorizontal_Mask))
        | (FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QSize TLabel::AdjustedSize(QSize Requested) const
{
    // Without AutoSize the requested size stands and FMeasured is left as it was.
    if (!FAutoSize)
        return Requested;
    const QFontMetrics Metrics(FFont);
    if (!FWordWrap) {
        const QSize Size = Metrics.size(TextFlags(), FCaption);
        // Left and top in a box of its own size, whatever the alignment.
        FMeasured = {Size.width(), TextFlags(), QRect(QPoint(0, 0), Size)};
        return Size;
    }
    // Aligned at the top, the lines lie alike in a box of any height.
    const QRect Lines = Metrics.boundingRect(
        QRect(0, 0, Requested.width(), std::numeric_limits<int>::max() / 2), TextFlags(), FCaption);
    FMeasured = {Requested.width(), TextFlags(), Lines};
    // An empty caption still gets one line's height.
    return QSize(Requested.width(), std::max(Lines.height(), Metrics.height()));
}

QRect TLabel::InkArea() const
{
    const QRect Box(0, 0, Width(), Height());
    // The stored lines are reused only when they were measured at the current width and with the
    // current flags.
    if (FMeasured.Width == Box.width() && FMeasured.Flags == TextFlags())
        return TextInkRect(FFont, Box, FCaption, FMeasured.Lines);
    return TextInkRect(FFont, Box, TextFlags(), FCaption);
}

void TLabel::Paint(QPainter& Painter) const
{
    const QRect Area(0, 0, Width(), Height());
    // The fill keeps to the label's box; the letters may reach past it.
    if (!FTransparent)
        Painter.fillRect(Area, Color());
    Painter.setFont(FFont);
    Painter.setPen(FFontColor);
    Painter.drawText(Area, TextFlags() | Qt::TextDontClip, FCaption);
}
