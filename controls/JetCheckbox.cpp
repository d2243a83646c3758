#include "controls/JetCheckbox.h"

namespace {

// What a change of Checked is to a screen reader.
QAccessible::State CheckedChange()
{
    QAccessible::State Changed;
    Changed.checked = true;
    return Changed;
}

} // namespace

TJetCheckbox::TJetCheckbox(TSurface* Parent)
    : TJetControl(Parent)
{
}

void TJetCheckbox::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    Invalidate();
    NotifyAccessibleState(CheckedChange());
}

const TBitmap& TJetCheckbox::ShownBitmap() const
{
    const TBitmap* Shown;
    if (!Enabled())
        Shown = &FBitmapDisabled;
    else if (FChecked)
        Shown = PointerOver() && !FBitmapOverChecked.IsEmpty() ? &FBitmapOverChecked : &FBitmapChecked;
    else
        Shown = PointerOver() ? &FBitmapOverUnchecked : &FBitmapUnchecked;
    // A checked picture left empty shows nothing; every other empty one falls back to the base.
    if (Shown == &FBitmapChecked)
        return FBitmapChecked;
    return Shown->IsEmpty() ? FBitmapUnchecked : *Shown;
}

bool TJetCheckbox::CaptionMoved() const
{
    return Enabled() && FChecked;
}

void TJetCheckbox::EnabledChanged()
{
    if (Enabled() && FChecked) {
        FChecked = false;
        NotifyAccessibleState(CheckedChange());
    }
}

void TJetCheckbox::Click()
{
    if (Enabled())
        SetChecked(!FChecked);
    TJetControl::Click();
}
