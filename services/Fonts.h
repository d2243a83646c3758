#pragma once

#include <QFont>
#include <QString>

// Puts close substitutes in place of the Windows faces the windows name. Call once at start,
// before any font is made.
void InitFonts();

// A font by face and character height in pixels (a Windows font height of -N is N here).
QFont MakeFont(const QString& Face, int PixelHeight, bool Bold = false);

// Where the letters of Text, drawn in Rect with the QPainter::drawText flags, may put ink: the
// text's lines and what reaches past them, as the caron above "Č" reaches past the ascent, with
// one pixel more for the rounding of other pixel densities. Lines too long or too tall for Rect
// stay cut at its edges. Empty for no text.
QRect TextInkRect(const QFont& Font, const QRect& Rect, int Flags, const QString& Text);
// The same for text whose lines are known already: Lines is what QFontMetrics::boundingRect
// gives for Rect, the flags and Text.
QRect TextInkRect(const QFont& Font, const QRect& Rect, const QString& Text, const QRect& Lines);
