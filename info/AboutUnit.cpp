#include "info/AboutUnit.h"

#include "controls/GlassButton.h"
#include "controls/Panel.h"

// First cut: the window closes on a click; texts, picture and layout follow.
TAboutForm::TAboutForm(QWidget* Parent) : TForm(Parent)
{
    Panel1 = new TPanel(this);
    GlassButton1 = new TGlassButton(this);
    GlassButton1->OnClick = [this] { GlassButton1Click(); };
}

void TAboutForm::GlassButton1Click() { Close(); }
