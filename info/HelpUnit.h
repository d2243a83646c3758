#pragma once

#include "controls/Form.h"

class TGlassButton;
class TLabel;
class TPanel;

// The rules of the game; a click anywhere closes it.
class THelpForm : public TForm {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* Parent = nullptr);

    TPanel* Panel1;
    TGlassButton* GlassButton1;

    void GlassButton1Click();
};
