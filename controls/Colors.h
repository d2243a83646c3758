#pragma once

#include <QColor>

// The grey of every window and panel face, and the ground of the button pictures.
inline const QColor FaceColor{0xDD, 0xDD, 0xDD};
// Text of labels and captions unless a font colour is given.
inline const QColor WindowTextColor{0x00, 0x00, 0x00};
// The one-pixel border line of flat panels and edit boxes.
inline const QColor BorderLineColor{0x00, 0x00, 0x00};
