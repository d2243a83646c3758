#include "scores/BestUnit.h"

#include "controls/Accessibility.h"
#include "controls/ErrorBox.h"
#include "controls/Fonts.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "store/SettingsStore.h"

#include <array>
#include <string>

namespace {

const std::string Section = "options";

} // namespace

char BestRowLetter(int Size)
{
    switch (Size) {
    case 3: return 'L';
    case 4: return 'S';
    case 5: return 'T';
    default: return 0;
    }
}

TBestForm::TBestForm(TSettingsStore* Store, QWidget* Parent)
    : TForm(Parent)
    , SettingsStore(Store)
{
    // The frame-less window shows no title, but window lists and compositors may: they get the
    // heading. Its internal name only tells the window apart to tools (WM_WINDOW_ROLE).
    setWindowTitle(QStringLiteral("Nejlepší hráči"));
    setWindowRole(QStringLiteral("BestForm"));
    // What a screen reader says.
    setAccessibleName(QStringLiteral("Nejlepší hráči"));
    // Placed by the main window before each showing.
    move(252, 315);
    SetClientSize(305, 177);
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), 11));

    Panel1 = new TPanel(this);
    Panel1->SetBounds(0, 0, 305, 177);
    Panel1->SetBorderLine(true);
    Panel1->OnClick = [this] { Panel1Click(); };

    auto MakeLabel = [this](int Left, int Top, const QString& Text) {
        auto* Label = new TLabel(Panel1);
        Label->SetBounds(Left, Top, 0, 0);
        Label->SetCaption(Text);
        return Label;
    };
    Label1 = MakeLabel(16, 16, QStringLiteral("Nejlepší hráči"));
    Label1->SetFont(MakeFont(QStringLiteral("Arial"), 21, true));
    Label2 = MakeLabel(24, 64, QStringLiteral("Obtížnost:"));
    Label3 = MakeLabel(104, 64, QStringLiteral("Jméno:"));
    Label4 = MakeLabel(224, 64, QStringLiteral("Čas:"));

    auto MakeDifficultyLabel = [&](int Top, const QString& Text) {
        auto* Label = MakeLabel(24, Top, Text);
        Label->SetAutoSize(false);
        Label->SetBounds(24, Top, 49, 13);
        Label->SetAlignment(Qt::AlignHCenter);
        return Label;
    };
    Label5 = MakeDifficultyLabel(88, QStringLiteral("Lehká"));
    Label6 = MakeDifficultyLabel(112, QStringLiteral("Střední"));
    Label7 = MakeDifficultyLabel(136, QStringLiteral("Těžká"));

    const QFont NameFont = MakeFont(QStringLiteral("MS Sans Serif"), 11, true);
    auto MakeNameLabel = [&](int Top) {
        auto* Label = MakeLabel(104, Top, AnonymousName);
        Label->SetFont(NameFont);
        return Label;
    };
    LehkaNLabel = MakeNameLabel(88);
    StredniNLabel = MakeNameLabel(112);
    TezkaNLabel = MakeNameLabel(136);

    // Created after the names, so a long name runs under the time column, not over it.
    const QString NoTime = QString::number(NoBestTime);
    LehkaCLabel = MakeLabel(224, 88, NoTime);
    StredniCLabel = MakeLabel(224, 112, NoTime);
    TezkaCLabel = MakeLabel(224, 136, NoTime);

    // Readers get a table of the rows, and a close button for the click on the bare panel
    // below them.
    SetAccessibleTable(Panel1, Label1->Caption(), {Label2, Label3, Label4},
                       {{Label5, LehkaNLabel, LehkaCLabel},
                        {Label6, StredniNLabel, StredniCLabel},
                        {Label7, TezkaNLabel, TezkaCLabel}});
    const QRect Inside = Panel1->ClientRect();
    SetAccessibleCloseButton(Panel1, QRect(0, 152, Inside.width(), Inside.height() - 152));

    FormCreate();
}

TLabel* TBestForm::NameLabel(int Size) const
{
    switch (Size) {
    case 3: return LehkaNLabel;
    case 4: return StredniNLabel;
    case 5: return TezkaNLabel;
    default: return nullptr;
    }
}

TLabel* TBestForm::TimeLabel(int Size) const
{
    switch (Size) {
    case 3: return LehkaCLabel;
    case 4: return StredniCLabel;
    case 5: return TezkaCLabel;
    default: return nullptr;
    }
}

void TBestForm::Panel1Click() { Close(); }

void TBestForm::FormCreate()
{
    constexpr std::array Sizes{3, 4, 5};
    try {
        // Every name is read before any label changes, and so is every time: a failing read
        // leaves whole columns at their first texts rather than a half-loaded table.
        std::array<QString, Sizes.size()> Names;
        for (size_t I = 0; I < Sizes.size(); ++I)
            Names[I] = QString::fromStdString(SettingsStore->ReadString(
                Section, std::string("best") + BestRowLetter(Sizes[I]), AnonymousName.toStdString()));
        for (size_t I = 0; I < Sizes.size(); ++I)
            if (Names[I] != AnonymousName)
                NameLabel(Sizes[I])->SetCaption(Names[I]);

        std::array<int32_t, Sizes.size()> Times{};
        for (size_t I = 0; I < Sizes.size(); ++I)
            Times[I] = SettingsStore->ReadInteger(
                Section, std::string("best") + BestRowLetter(Sizes[I]) + "i", NoBestTime);
        for (size_t I = 0; I < Sizes.size(); ++I)
            if (Times[I] != NoBestTime)
                TimeLabel(Sizes[I])->SetCaption(QString::number(Times[I]));
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}
