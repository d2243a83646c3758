#pragma once

#include <QImage>

// The 32x32 application icon, a miniature of the main window, as an
// 8-bit picture with a 256-entry palette and no transparency.
QImage DrawIconPicture();

// The icon at Size x Size pixels for the window system: enlarged by the largest whole factor
// that fits, each pixel a square block, centred on a transparent ground where Size is no
// multiple of the icon's side.
QImage EnlargeIcon(const QImage& Icon, int Size);
