#pragma once

#include "controls/Form.h"

class TGlassButton;
class TLabel;
class TPanel;

// What the help and about windows share: a flat panel filling the window, an invisible
// button over all of it that closes the window on a click anywhere, and a place in the
// middle of the screen (the one holding its parent window, if any), taken at the first
// showing and kept.
class TInfoForm : public TForm {
    Q_OBJECT
public:
    TPanel* ContentPanel;
    TGlassButton* CloseOverlay;

    void CloseOverlayClick();

protected:
    TInfoForm(int Width, int Height, QWidget* Parent);

    // A label on the panel in Arial bold, sized to its text; a wrapped one keeps Width.
    TLabel* MakeLabel(int Left, int Top, int Width, int FontHeight, const QString& Text,
                      bool WordWrap = false);

    void PlaceForShowing() override;

private:
    bool FPlaced = false;
};
