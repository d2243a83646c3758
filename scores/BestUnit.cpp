#include "scores/BestUnit.h"

#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/accessible/Accessibility.h"
#include "scores/Difficulty.h"
#include "services/ErrorBox.h"
#include "services/Fonts.h"
#include "store/SettingsStore.h"

#include <array>
#include <vector>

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
    // A row a difficulty, 24 pixels apart.
    auto RowTop = [](size_t Row) { return 88 + 24 * static_cast<int>(Row); };
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        this->*Difficulties[Row].RowLabel = MakeDifficultyLabel(RowTop(Row), Difficulties[Row].Name.toString());

    const QFont NameFont = MakeFont(QStringLiteral("MS Sans Serif"), 11, true);
    auto MakeNameLabel = [&](int Top) {
        auto* Label = MakeLabel(104, Top, AnonymousName);
        Label->SetFont(NameFont);
        return Label;
    };
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        this->*Difficulties[Row].NameLabel = MakeNameLabel(RowTop(Row));

    // Created after the names, so a long name runs under the time column, not over it.
    const QString NoTime = QString::number(NoBestTime);
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        this->*Difficulties[Row].TimeLabel = MakeLabel(224, RowTop(Row), NoTime);

    // Readers get a table of the rows, and a close button for the click on the bare panel
    // below them.
    std::vector<std::vector<TLabel*>> Rows;
    for (const TDifficulty& Level : Difficulties)
        Rows.push_back({this->*Level.RowLabel, this->*Level.NameLabel, this->*Level.TimeLabel});
    SetAccessibleTable(Panel1, Label1->Caption(), {Label2, Label3, Label4}, Rows);
    const QRect Inside = Panel1->ClientRect();
    SetAccessibleCloseButton(Panel1, QRect(0, 152, Inside.width(), Inside.height() - 152));

    FormCreate();
}

void TBestForm::Panel1Click() { Close(); }

void TBestForm::FormCreate()
{
    try {
        // Every name is read before any label changes, and so is every time: a failing read
        // leaves whole columns at their first texts rather than a half-loaded table.
        std::array<QString, Difficulties.size()> Names;
        for (size_t I = 0; I < Difficulties.size(); ++I)
            Names[I] = QString::fromStdString(
                SettingsStore->ReadString(DifficultySection, Difficulties[I].BestNameKey, AnonymousName.toStdString()));
        for (size_t I = 0; I < Difficulties.size(); ++I)
            if (Names[I] != AnonymousName)
                (this->*Difficulties[I].NameLabel)->SetCaption(Names[I]);

        std::array<int32_t, Difficulties.size()> Times{};
        for (size_t I = 0; I < Difficulties.size(); ++I)
            Times[I] = SettingsStore->ReadInteger(DifficultySection, Difficulties[I].BestTimeKey, NoBestTime);
        for (size_t I = 0; I < Difficulties.size(); ++I)
            if (Times[I] != NoBestTime)
                (this->*Difficulties[I].TimeLabel)->SetCaption(QString::number(Times[I]));
    } catch (const EStoreError& Error) {
        ShowErrorBox(QString::fromStdString(Error.what()));
    }
}
