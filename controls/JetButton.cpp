/*
 * Chooses which picture the button shows and when its caption shifts.
 */
#include "controls/JetButton.h"

TJetButton::TJetButton(TSurface* Parent)
    : TJetControl(Parent)
{
}

const TBitmap& TJetButton::ShownBitmap() const
{
    // Disabled takes precedence over pressed, and pressed over pointer-over; an empty choice shows
    // the up picture.
    const TBitmap* Shown = &FBitmapUp;
    if (!Enabled())
        Shown = &FBitmapDisabled;
    else if (Pressed())
        Shown = &FBitmapDown;
    else if (PointerOver())
        Shown = &FBitmapOver;
    return Shown->IsEmpty() ? FBitmapUp : *Shown;
}

bool TJetButton::CaptionMoved() const
{
    return Enabled() && Pressed();
}
