/*
 * Declares the toggle's checked state and its five pictures, and overrides the jet control's hooks
 * for the shown picture, caption movement, enabling and clicking. State and looks are kept apart:
 * SetChecked alone changes the state, and the Bitmap setters change only the pictures.
 */
#pragma once

#include "controls/JetControl.h"

// A toggle drawn from pictures. It has no pressed look: a click on an enabled toggle inverts
// Checked before OnClick runs; enabling it unchecks it.
class TJetCheckbox : public TJetControl {
public:
    explicit TJetCheckbox(TSurface* Parent);
    // Screen readers take it for a check box, or for a radio button when its surface holds a set
    // of choices.
    TReaderKind ReaderKind() const override { return TReaderKind::Toggle; }

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);

    const QImage& BitmapUnchecked() const { return FBitmapUnchecked.Picture(); }
    void SetBitmapUnchecked(const QImage& Value) { SetBitmap(FBitmapUnchecked, Value); }
    const QImage& BitmapChecked() const { return FBitmapChecked.Picture(); }
    void SetBitmapChecked(const QImage& Value) { SetBitmap(FBitmapChecked, Value); }
    const QImage& BitmapOverUnchecked() const { return FBitmapOverUnchecked.Picture(); }
    void SetBitmapOverUnchecked(const QImage& Value) { SetBitmap(FBitmapOverUnchecked, Value); }
    const QImage& BitmapOverChecked() const { return FBitmapOverChecked.Picture(); }
    void SetBitmapOverChecked(const QImage& Value) { SetBitmap(FBitmapOverChecked, Value); }
    const QImage& BitmapDisabled() const { return FBitmapDisabled.Picture(); }
    void SetBitmapDisabled(const QImage& Value) { SetBitmap(FBitmapDisabled, Value); }

protected:
    const TBitmap& ShownBitmap() const override;
    // The caption moves while an enabled toggle is checked, and this stands in for a pressed look.
    bool CaptionMoved() const override;
    // The unchecked pictures serve as the base and over pictures; the unchecked one is also the
    // fallback for empty ones.
    const TBitmap& BaseBitmap() const override { return FBitmapUnchecked; }
    const TBitmap& OverBitmap() const override { return FBitmapOverUnchecked; }
    void EnabledChanged() override;
    void Click() override;

private:
    bool FChecked = false;
    TBitmap FBitmapUnchecked;
    TBitmap FBitmapChecked;
    TBitmap FBitmapOverUnchecked;
    TBitmap FBitmapOverChecked;
    TBitmap FBitmapDisabled;
};
