#pragma once

#include <QImage>

// The 32x32 application icon, a miniature of the main window, as an
// 8-bit picture with a 256-entry palette and no transparency.
QImage DrawIconPicture();
