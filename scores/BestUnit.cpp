#include "scores/BestUnit.h"

#include "controls/Label.h"
#include "controls/Panel.h"
#include "scores/SettingsStore.h"

// First cut: the controls exist with their initial texts; layout and loading follow.
TBestForm::TBestForm(TSettingsStore* Store, QWidget* Parent) : TForm(Parent), SettingsStore(Store)
{
    Panel1 = new TPanel(this);
    auto MakeLabel = [this](const QString& Text) {
        auto* Label = new TLabel(Panel1);
        Label->SetCaption(Text);
        return Label;
    };
    Label1 = MakeLabel(QStringLiteral("Nejlepší hráči"));
    Label2 = MakeLabel(QStringLiteral("Obtížnost:"));
    Label3 = MakeLabel(QStringLiteral("Jméno:"));
    Label4 = MakeLabel(QStringLiteral("Čas:"));
    Label5 = MakeLabel(QStringLiteral("Lehká"));
    Label6 = MakeLabel(QStringLiteral("Střední"));
    Label7 = MakeLabel(QStringLiteral("Těžká"));
    LehkaNLabel = MakeLabel(QStringLiteral("Anonymní"));
    StredniNLabel = MakeLabel(QStringLiteral("Anonymní"));
    TezkaNLabel = MakeLabel(QStringLiteral("Anonymní"));
    LehkaCLabel = MakeLabel(QStringLiteral("999"));
    StredniCLabel = MakeLabel(QStringLiteral("999"));
    TezkaCLabel = MakeLabel(QStringLiteral("999"));
    FormCreate();
}

void TBestForm::Panel1Click() { Close(); }

void TBestForm::FormCreate() {}
