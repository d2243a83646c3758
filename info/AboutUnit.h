#pragma once

#include "controls/Form.h"

class TGlassButton;
class TPanel;

// The game's name, picture and author; a click anywhere closes it.
class TAboutForm : public TForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* Parent = nullptr);

    TPanel* Panel1;
    TGlassButton* GlassButton1;

    void GlassButton1Click();
};
