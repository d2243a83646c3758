#include "scores/ZadejUnit.h"

#include "controls/Edit.h"
#include "controls/JetButton.h"
#include "controls/Label.h"
#include "controls/Panel.h"

// First cut: the controls exist; layout and the OK button's work follow.
TZadejForm::TZadejForm(TSettingsStore* Store, TBestForm* Best, QWidget* Parent)
    : TForm(Parent), SettingsStore(Store), BestForm(Best)
{
    Panel1 = new TPanel(this);
    Label1 = new TLabel(Panel1);
    Label2 = new TLabel(Panel1);
    ObtLabel = new TLabel(Panel1);
    ObtLabel->SetCaption(QStringLiteral("Střední"));
    Label4 = new TLabel(Panel1);
    Label5 = new TLabel(Panel1);
    Edit1 = new TEdit(Panel1);
    Edit1->setText(QStringLiteral("Anonymní"));
    JetButton1 = new TJetButton(Panel1);
    JetButton1->OnClick = [this] { JetButton1Click(); };
}

void TZadejForm::JetButton1Click() { Close(); }
