/*
 * Declares a jet button holding four pictures, each with a getter and setter, and the overrides
 * through which the jet control base learns which picture to draw.
 */
#pragma once

#include "controls/JetControl.h"

// A push button drawn from pictures: up (the base), over, down (pressed) and disabled.
// An empty picture falls back to the up picture.
class TJetButton : public TJetControl {
public:
    explicit TJetButton(TSurface* Parent);
    // Screen readers take it for a push button.
    TReaderKind ReaderKind() const override { return TReaderKind::Button; }

    const QImage& BitmapUp() const { return FBitmapUp.Picture(); }
    void SetBitmapUp(const QImage& Value) { SetBitmap(FBitmapUp, Value); }
    const QImage& BitmapOver() const { return FBitmapOver.Picture(); }
    void SetBitmapOver(const QImage& Value) { SetBitmap(FBitmapOver, Value); }
    const QImage& BitmapDown() const { return FBitmapDown.Picture(); }
    void SetBitmapDown(const QImage& Value) { SetBitmap(FBitmapDown, Value); }
    const QImage& BitmapDisabled() const { return FBitmapDisabled.Picture(); }
    void SetBitmapDisabled(const QImage& Value) { SetBitmap(FBitmapDisabled, Value); }

protected:
    const TBitmap& ShownBitmap() const override;
    // The caption moves only while an enabled button is pressed.
    bool CaptionMoved() const override;
    // The up and over pictures are what the base class gets as its base and over pictures.
    const TBitmap& BaseBitmap() const override { return FBitmapUp; }
    const TBitmap& OverBitmap() const override { return FBitmapOver; }

private:
    TBitmap FBitmapUp;
    TBitmap FBitmapOver;
    TBitmap FBitmapDown;
    TBitmap FBitmapDisabled;
};
