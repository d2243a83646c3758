#pragma once

#include "controls/Surface.h"

// A flat child window without bevel: a surface for graphic controls, with an optional
// one-pixel border line (SetBorderLine).
class TPanel : public TSurface {
    Q_OBJECT
public:
    explicit TPanel(QWidget* Parent);

    // In the parent's client coordinates.
    void SetBounds(int Left, int Top, int Width, int Height);

    // In front of, or behind, all its sibling windows.
    void BringToFront() { raise(); }
    void SendToBack() { lower(); }
};
