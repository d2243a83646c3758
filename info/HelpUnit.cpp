#include "info/HelpUnit.h"

#include "controls/GlassButton.h"
#include "controls/Panel.h"

// First cut: the window closes on a click; texts and layout follow.
THelpForm::THelpForm(QWidget* Parent) : TForm(Parent)
{
    Panel1 = new TPanel(this);
    GlassButton1 = new TGlassButton(this);
    GlassButton1->OnClick = [this] { GlassButton1Click(); };
}

void THelpForm::GlassButton1Click() { Close(); }
