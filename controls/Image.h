#pragma once

#include "controls/GraphicControl.h"

#include <QImage>

// A picture drawn at its own size (the control takes the picture's size), or stretched
// to the control's rectangle by repeating its pixels.
class TImage : public TGraphicControl {
public:
    explicit TImage(TSurface* Parent);

    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& Value);

    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);

protected:
    void Paint(QPainter& Painter) const override;
    QSize AdjustedSize(QSize Requested) const override;

private:
    QImage FPicture;
    bool FStretch = false;
};
