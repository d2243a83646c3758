// A game played to its end in the program's own windows: a time under the best one opens the
// record dialog, whose OK puts the name and time into the store and the best-players table,
// where the next run finds them; a time as long as the best one opens nothing.

#include "tests/support/PuzzleSolver.h"
#include "tests/scores/RecordWindowsTestSupport.h"

#include "app/Program.h"
#include "board/PuzzleGame.h"
#include "services/Fonts.h"

class TRecordPathTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TStoreFolder> FFolder;

private slots:
    void initTestCase()
    {
        InitFonts();
        // Every shuffle the same, so that each case plays the same game.
        TRandomGenerator::TimeOfDay = [] { return std::uint32_t(45296000); };
    }
    void init() { FFolder = std::make_unique<TStoreFolder>(); }
    void cleanup() { FFolder.reset(); }

    void gameAgainstTheBestTime_data();
    void gameAgainstTheBestTime();
};

void TRecordPathTest::gameAgainstTheBestTime_data()
{
    // The stored best time of "Lehká" (-1: none, so 999), the game's seconds, and whether
    // the record dialog opens.
    QTest::addColumn<int>("StoredBest");
    QTest::addColumn<int>("Seconds");
    QTest::addColumn<bool>("Opens");

    QTest::newRow("nothing stored, 998 s") << -1 << 998 << true;
    QTest::newRow("nothing stored, 999 s") << -1 << 999 << false;
    QTest::newRow("best 41, 40 s") << 41 << 40 << true;
    QTest::newRow("best 41, 41 s") << 41 << 41 << false;
    QTest::newRow("best 41, 42 s") << 41 << 42 << false;
    QTest::newRow("best 1500, 1499 s") << 1500 << 1499 << true;
    QTest::newRow("best 0, 0 s") << 0 << 0 << false;
}

void TRecordPathTest::gameAgainstTheBestTime()
{
    QFETCH(int, StoredBest);
    QFETCH(int, Seconds);
    QFETCH(bool, Opens);
    const QString BestShown = QString::number(StoredBest < 0 ? 999 : StoredBest);
    const QString Name = QStringLiteral("Jiří Šťastný");
    {
        TSettingsStore Store("zorvak.ini");
        Store.WriteInteger("options", "obtiz", 3);
        if (StoredBest >= 0)
            Store.WriteInteger("options", "BestLi", StoredBest);
    }

    auto Program = std::make_unique<TProgram>();
    TMainForm& Main = Program->MainForm;
    TZadejForm& Zadej = Program->ZadejForm();
    TBestForm& Best = Program->BestForm;
    Main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Main));
    TPuzzleBoard& Board = Program->Game.Board();
    QCOMPARE(Board.Size(), 3);

    Main.NovaButonClick();
    const std::vector<TArrowDirection> Arrows = PuzzleSolver::Solve(PuzzleSolver::LayoutOf(Board), 3);
    QVERIFY(!Arrows.empty());
    for (size_t I = 0; I + 1 < Arrows.size(); ++I)
        Board.ArrowMove(Arrows[I]);
    // The clock has counted the game's seconds when the last move solves it.
    for (int I = 0; I < Seconds; ++I)
        Main.CasTimerTimer();

    // The record dialog opens once the last move has been handled.
    Board.ArrowMove(Arrows.back());
    bool Opened = false;
    QString Difficulty;
    QTimer::singleShot(0, &Zadej, [&] {
        if (!Zadej.isVisible())
            return;
        Opened = true;
        Difficulty = Zadej.ObtLabel->Caption();
        if (QTest::qWaitForWindowActive(&Zadej))
            TypeText(Zadej.windowHandle(), Name);
        MouseClick(Zadej.DialogPanel, TRecordRun::OnPanel(Zadej.DialogPanel, Zadej.OkButon->BoundsRect().center()));
        Zadej.Close();
    });
    QCoreApplication::processEvents();
    QCOMPARE(Opened, Opens);
    QCOMPARE(PuzzleSolver::LayoutOf(Board), PuzzleSolver::Solved(3));

    const QString NameShown = Opens ? Name : QStringLiteral("Anonymní");
    const QString TimeShown = Opens ? QString::number(Seconds) : BestShown;
    if (Opens)
        QCOMPARE(Difficulty, QStringLiteral("Lehká"));

    // "Nejlepší..." shows the row below the main window's corner.
    QPoint BestPlace;
    QStringList Row;
    QTimer::singleShot(0, &Best, [&] {
        BestPlace = Best.pos();
        Row = QStringList{Best.LehkaNLabel->Caption(), Best.LehkaCLabel->Caption()};
        Best.Close();
    });
    Main.BestButonClick();
    QCOMPARE(BestPlace, Main.pos() + QPoint(10, 45));
    QCOMPARE(Row, QStringList({NameShown, TimeShown}));

    Program.reset();
    {
        TSettingsStore Store("zorvak.ini");
        QCOMPARE(QString::fromStdString(Store.ReadString("options", "bestL", "Anonymní")), NameShown);
        QCOMPARE(QString::number(Store.ReadInteger("options", "bestLi", 999)), TimeShown);
    }
    TProgram Restarted;
    QCOMPARE(Restarted.BestForm.LehkaNLabel->Caption(), NameShown);
    QCOMPARE(Restarted.BestForm.LehkaCLabel->Caption(), TimeShown);
    QCOMPARE(FFolder->Errors, QStringList());
}

QTEST_MAIN(TRecordPathTest)
#include "RecordPathTest.moc"
