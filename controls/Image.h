#pragma once

#include "controls/GraphicControl.h"

#include <QImage>

#include <functional>

// A picture drawn at its own size (the control takes the picture's size), or stretched
// to the control's rectangle by repeating its pixels.
class TImage : public TGraphicControl {
public:
    explicit TImage(TSurface* Parent);

    // Null until a picture given by SetPictureSource has been drawn once.
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& Value);
    // A picture made only when the control is first drawn, from then on kept; the control
    // takes Size meanwhile. Costly pictures that may never show are then never made.
    void SetPictureSource(QSize Size, std::function<QImage()> Source);

    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);

protected:
    void Paint(QPainter& Painter) const override;
    QSize AdjustedSize(QSize Requested) const override;

private:
    mutable QImage FPicture;
    mutable std::function<QImage()> FSource;
    QSize FSourceSize;
    bool FStretch = false;
};
