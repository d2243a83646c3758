#include "scores/BestUnit.h"

#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/accessible/Accessibility.h"
#include "game/Game.h"
#include "services/Fonts.h"

#include <vector>

TBestForm::TBestForm(TGame& Game, QWidget* Parent)
    : TForm(Parent)
    , FGame(Game)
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

    TablePanel = new TPanel(this);
    TablePanel->SetBounds(0, 0, 305, 177);
    TablePanel->SetBorderLine(true);
    TablePanel->OnClick = [this] { TablePanelClick(); };

    auto MakeLabel = [this](int Left, int Top, const QString& Text) {
        auto* Label = new TLabel(TablePanel);
        Label->SetBounds(Left, Top, 0, 0);
        Label->SetCaption(Text);
        return Label;
    };
    TitleLabel = MakeLabel(16, 16, QStringLiteral("Nejlepší hráči"));
    TitleLabel->SetFont(MakeFont(QStringLiteral("Arial"), 21, true));
    DifficultyHeadingLabel = MakeLabel(24, 64, QStringLiteral("Obtížnost:"));
    NameHeadingLabel = MakeLabel(104, 64, QStringLiteral("Jméno:"));
    TimeHeadingLabel = MakeLabel(224, 64, QStringLiteral("Čas:"));

    // A row a difficulty, 24 pixels apart.
    auto RowTop = [](size_t Row) { return 88 + 24 * static_cast<int>(Row); };
    std::array<TLabel*, Difficulties.size()> Rows{};
    for (size_t Row = 0; Row < Difficulties.size(); ++Row) {
        const std::string_view Name = Difficulties[Row].Name;
        auto* Label = MakeLabel(24, RowTop(Row), QString::fromUtf8(Name.data(), qsizetype(Name.size())));
        Label->SetAutoSize(false);
        Label->SetBounds(24, RowTop(Row), 49, 13);
        Label->SetAlignment(Qt::AlignHCenter);
        Rows[Row] = Label;
    }
    LehkaLabel = Rows[0];
    StredniLabel = Rows[1];
    TezkaLabel = Rows[2];

    const QFont NameFont = MakeFont(QStringLiteral("MS Sans Serif"), 11, true);
    for (size_t Row = 0; Row < Difficulties.size(); ++Row) {
        Rows[Row] = MakeLabel(104, RowTop(Row), QString::fromUtf8(AnonymousName));
        Rows[Row]->SetFont(NameFont);
    }
    LehkaNLabel = Rows[0];
    StredniNLabel = Rows[1];
    TezkaNLabel = Rows[2];

    // Made after the names, so a long name runs under the time column, not over it.
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        Rows[Row] = MakeLabel(224, RowTop(Row), QString::number(NoBestTime));
    LehkaCLabel = Rows[0];
    StredniCLabel = Rows[1];
    TezkaCLabel = Rows[2];

    // Readers get a table of the rows, and a close button for the click on the bare panel
    // below them.
    std::vector<std::vector<TLabel*>> Table;
    for (size_t Row = 0; Row < Difficulties.size(); ++Row)
        Table.push_back({DifficultyLabels()[Row], NameLabels()[Row], TimeLabels()[Row]});
    SetAccessibleTable(TablePanel, TitleLabel->Caption(), {DifficultyHeadingLabel, NameHeadingLabel, TimeHeadingLabel}, Table);
    const QRect Inside = TablePanel->ClientRect();
    SetAccessibleCloseButton(TablePanel, QRect(0, 152, Inside.width(), Inside.height() - 152));

    ShowBestResults();
    FBestResultsChanged = FGame.OnBestResultsChanged.Subscribe([this] { ShowBestResults(); });
}

void TBestForm::TablePanelClick() { Close(); }

void TBestForm::ShowBestResults()
{
    for (const TDifficulty& Level : Difficulties) {
        const TBestResult& Best = FGame.Best(Level);
        NameLabels()[RowOf(Level)]->SetCaption(QString::fromStdString(Best.Name));
        TimeLabels()[RowOf(Level)]->SetCaption(QString::number(Best.Seconds));
    }
}
