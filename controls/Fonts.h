#pragma once

#include <QFont>
#include <QString>

// Puts close substitutes in place of the Windows faces the windows name. Call once at start,
// before any font is made.
void InitFonts();

// A font by face and character height in pixels (a Windows font height of -N is N here).
QFont MakeFont(const QString& Face, int PixelHeight, bool Bold = false);
