// The main window's game flow: start-up from the store, new game, clock, pause, difficulty,
// the end of a game with its record check, the secondary windows, closing, and store failures.

#include "AppTestSupport.h"

#include "controls/Edit.h"

namespace {

// Runs the steps of a test row: "new", "pause", "tick <n>", "easy", "medium", "hard",
// "solve", "arrows" (every arrow key to the board) and "press" (a press on every cell).
void Play(TRun& Run, const QStringList& Steps)
{
    // Steps run in order, and a failing QVERIFY or QFAIL returns only from Play: the calling test
    // still runs its checks, but the failure is already recorded.
    for (const QString& Step : Steps) {
        // Every step is split on single spaces, so Words[0] always exists. "tick 3" gives ["tick",
        // "3"], and a bare "tick" gives ["tick"], which value(1, "1") turns into one tick.
        const QStringList Words = Step.split(QLatin1Char(' '));
        // Every step but tick is matched whole, so "new 2" falls through to QFAIL. A tick count
        // that is not a number becomes 0 through toInt.
        if (Step == QLatin1String("new"))
            Run.Click(Run.Main->NovaButon);
        else if (Step == QLatin1String("pause"))
            Run.Click(Run.Main->PauzaButon);
        else if (Words[0] == QLatin1String("tick"))
            Run.Tick(Words.value(1, QStringLiteral("1")).toInt());
        else if (Step == QLatin1String("easy"))
            QVERIFY(Run.Choose(Run.Main->ObtizLehka));
        else if (Step == QLatin1String("medium"))
            QVERIFY(Run.Choose(Run.Main->ObtizStredni));
        else if (Step == QLatin1String("hard"))
            QVERIFY(Run.Choose(Run.Main->ObtizTezka));
        else if (Step == QLatin1String("solve"))
            Run.WhileModal(&Run.Program->ZadejForm(), [&] { Run.Solve(); });
        else if (Step == QLatin1String("arrows")) {
            // The keys go straight to the board widget rather than the window, so whether the
            // board takes moves does not depend on where the focus is.
            for (Qt::Key Key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right})
                QTest::keyClick(Run.Main->BoardView, Key);
        } else if (Step == QLatin1String("press")) {
            // Size is read once, so the step presses each cell of the board as it is when the step
            // starts: 16 presses for size 4, 25 for size 5. CellRect takes the column first.
            TPuzzleGame* Board = Run.Main->BoardView;
            const int Size = Run.Game().Board().Size();
            for (int Row = 0; Row < Size; ++Row)
                for (int Col = 0; Col < Size; ++Col)
                    QTest::mouseClick(Board, Qt::LeftButton, {}, Board->CellRect(Col, Row).center());
        } else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + Step));
    }
}

} // namespace

// QTEST_MAIN runs each private slot as one test function. A slot with a matching _data slot runs
// once per row that the _data slot adds.
class TMainFormTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function.
    void initTestCase() { InitFonts(); }

    void startUpWithEmptyStore();
    void startUpFromStore_data();
    void startUpFromStore();
    void gameStates_data();
    void gameStates();
    void coveredBoardTakesNoMoves();
    void arrowsAfterADifficultyChoice();
    void recordCheck_data();
    void recordCheck();
    void recordKeptUntilItsDialogOpens();
    void bestPlayersBesideTheWindow();
    void helpAndAboutModal();
    void titleStripDrags_data();
    void titleStripDrags();
    void closingStoresThePosition_data();
    void closingStoresThePosition();
    void sessionEndKeepsRecordAndPlace_data();
    void sessionEndKeepsRecordAndPlace();
    void storeFailures_data();
    void storeFailures();
};

// A start with an empty store: the built-in place and size, a solved medium board of 4, no game, a
// stopped 1000 ms clock showing "000", and the focus on the board so arrows work without a click.
void TMainFormTest::startUpWithEmptyStore()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    TMainForm* Main = Run.Main;
    QCOMPARE(Main->pos(), QPoint(200, 126));
    QCOMPARE(Main->size(), QSize(333, 281));
    QCOMPARE(Main->windowTitle(), QStringLiteral("Zorvak"));
    QCOMPARE(Run.Game().Board().Size(), 4);
    QCOMPARE(Run.Cells(), TRun::SolvedCells(4));
    QVERIFY(!Run.Game().Board().Playing());
    QCOMPARE(Run.CheckedDifficulty(), 4);
    // "000" is shown only while the count is zero; the gameStates rows show later counts unpadded,
    // such as "1" or "10".
    QCOMPARE(Main->CasLabel->Caption(), QStringLiteral("000"));
    QVERIFY(!Main->PauzaButon->Enabled());
    QVERIFY(Main->NovaButon->Enabled());
    QVERIFY(!Main->CasTimer->Enabled());
    QCOMPARE(Main->CasTimer->Interval(), 1000);
    QVERIFY(!Run.Game().Paused());
    QVERIFY(!Main->ObtizPanel->isVisible());
    QVERIFY(!Run.CoverInFront());
    QCOMPARE(QApplication::focusWidget(), Main->BoardView);
    // The record dialog, help and about windows wait for their first use: start-up pays for none.
    for (QWidget* Window : QApplication::topLevelWidgets())
        for (const char* Later : {"TZadejForm", "THelpForm", "TAboutForm"})
            QVERIFY2(!Window->inherits(Later), Later);
    // These accessors are called only after the type check above, so that check sees the windows
    // as start-up left them.
    for (QWidget* Window : std::initializer_list<QWidget*>{&Run.Program->BestForm, &Run.Program->ZadejForm(),
                                                           &Run.Program->HelpForm(), &Run.Program->AboutForm()})
        QVERIFY(!Window->isVisible());
    // Opening makes the store; nothing is written at start.
    QVERIFY(QFile::exists(Run.StorePath()));
    // The store file exists but is empty: reading defaults writes nothing back.
    QCOMPARE(Run.StoreText(), QByteArray());
    // Errors holds the messages of any error boxes shown; empty means none appeared.
    QCOMPARE(Run.Errors, QStringList());
}

// Each row gives the store's text, the window position it should yield and the board size it
// should yield.
void TMainFormTest::startUpFromStore_data()
{
    QTest::addColumn<QByteArray>("Store");
    QTest::addColumn<QPoint>("Position");
    QTest::addColumn<int>("Size");

    // A stored top of 150 leaves the built-in 126, while 151 moves the window. A stored left of
    // 200 is the built-in left anyway.
    QTest::newRow("top 150, the default, leaves the built-in 126") << QByteArray("[OPTIONS]\ntopa=150\n") << QPoint(200, 126) << 4;
    QTest::newRow("top 151") << QByteArray("[OPTIONS]\ntopa=151\n") << QPoint(200, 151) << 4;
    QTest::newRow("left 200") << QByteArray("[OPTIONS]\nlefta=200\n") << QPoint(200, 126) << 4;
    QTest::newRow("left 300, top 151") << QByteArray("[OPTIONS]\ntopa=151\nlefta=300\n") << QPoint(300, 151) << 4;
    QTest::newRow("top $96 reads as 150") << QByteArray("[OPTIONS]\ntopa=$96\n") << QPoint(200, 126) << 4;
    QTest::newRow("top -20, off the screen") << QByteArray("[OPTIONS]\ntopa=-20\n") << QPoint(200, -20) << 4;
    // Section and key names match in any case: "[Options]", "TOPA" and "Lefta" are all read.
    QTest::newRow("sections by any case") << QByteArray("[Options]\nTOPA=160\nLefta=210\n") << QPoint(210, 160) << 4;

    // Only sizes 3, 4 and 5 are taken, and anything else falls back to 4. A leading space is
    // accepted but a trailing one is not, and the "$" and "0x" prefixes are read: " 5", "$5" and
    // "0x5" give 5, while "5 " gives 4.
    const auto Difficulty = [](const char* Text) { return QByteArray("[options]\nobtiz=") + Text + '\n'; };
    QTest::newRow("difficulty 3") << Difficulty("3") << QPoint(200, 126) << 3;
    QTest::newRow("difficulty 4") << Difficulty("4") << QPoint(200, 126) << 4;
    QTest::newRow("difficulty 5") << Difficulty("5") << QPoint(200, 126) << 5;
    QTest::newRow("difficulty 7") << Difficulty("7") << QPoint(200, 126) << 4;
    QTest::newRow("difficulty abc") << Difficulty("abc") << QPoint(200, 126) << 4;
    QTest::newRow("difficulty ' 5'") << Difficulty(" 5") << QPoint(200, 126) << 5;
    QTest::newRow("difficulty '5 '") << Difficulty("5 ") << QPoint(200, 126) << 4;
    QTest::newRow("difficulty $5") << Difficulty("$5") << QPoint(200, 126) << 5;
    QTest::newRow("difficulty 0x5") << Difficulty("0x5") << QPoint(200, 126) << 5;
    QTest::newRow("position and difficulty together")
        << QByteArray("[OPTIONS]\ntopa=40\nlefta=50\nobtiz=3\n") << QPoint(50, 40) << 3;
}

// Start-up reads the position and difficulty but never rewrites the store. Even "obtiz=7", read as
// 4, stays byte for byte as it was.
void TMainFormTest::startUpFromStore()
{
    QFETCH(QByteArray, Store);
    QFETCH(int, Size);
    TRun Run(Store);
    QVERIFY(Run.Exposed);

    // QTEST reads the "Position" column directly, without a QFETCH.
    QTEST(Run.Main->pos(), "Position");
    QCOMPARE(Run.Game().Board().Size(), Size);
    QCOMPARE(Run.Cells(), TRun::SolvedCells(Size));
    QVERIFY(!Run.Game().Board().Playing());
    QCOMPARE(Run.CheckedDifficulty(), Size);
    QCOMPARE(Run.Main->size(), QSize(333, 281));
    QCOMPARE(Run.StoreText(), Store);
    QCOMPARE(Run.Errors, QStringList());
}

// The three states (no game, running, paused) and every way between them.
void TMainFormTest::gameStates_data()
{
    // Count is the game's second count and Shown is the clock label's text. Rows without a
    // difficulty step expect -1 from Stored, and rows with one expect the size chosen.
    QTest::addColumn<QStringList>("Steps");
    QTest::addColumn<bool>("Clock");
    QTest::addColumn<bool>("PauseEnabled");
    QTest::addColumn<bool>("Paused");
    QTest::addColumn<bool>("NewGameEnabled");
    QTest::addColumn<bool>("Cover");
    QTest::addColumn<bool>("Playing");
    QTest::addColumn<int>("Size");
    QTest::addColumn<int>("Count");
    QTest::addColumn<QString>("Shown");
    QTest::addColumn<int>("StoredDifficulty");

    // These prefixes leave a game running at 3 seconds, paused at 3 seconds, or solved at 3
    // seconds, with the extra steps of each row appended.
    const QStringList Running{"new", "tick 3"};
    const QStringList Paused{"new", "tick 3", "pause"};
    const QStringList Solved{"new", "tick 3", "solve"};

    //                                                          clock  pause  paused nova   cover  playing size count shown  stored
    QTest::newRow("no game") << QStringList{} << false << false << false << true << false << false << 4 << 0 << "000" << -1;
    // With no game the pause button is disabled, so the click changes nothing.
    QTest::newRow("no game: pause does nothing") << QStringList{"pause"} << false << false << false << true << false << false << 4 << 0 << "000" << -1;
    QTest::newRow("no game: the board takes no moves") << QStringList{"arrows", "press"} << false << false << false << true << false << false << 4 << 0 << "000" << -1;
    // A new game starts the clock and enables pause, but the label stays "000" until the first
    // tick.
    QTest::newRow("no game: new game") << QStringList{"new"} << true << true << false << true << false << true << 4 << 0 << "000" << -1;
    // The label shows the count unpadded: 1 tick gives "1", 9 gives "9", 10 gives "10" and 1000
    // gives "1000".
    QTest::newRow("running: one tick") << QStringList{"new", "tick"} << true << true << false << true << false << true << 4 << 1 << "1" << -1;
    QTest::newRow("running: nine ticks") << QStringList{"new", "tick 9"} << true << true << false << true << false << true << 4 << 9 << "9" << -1;
    QTest::newRow("running: ten ticks") << QStringList{"new", "tick 10"} << true << true << false << true << false << true << 4 << 10 << "10" << -1;
    QTest::newRow("running: a thousand ticks") << QStringList{"new", "tick 1000"} << true << true << false << true << false << true << 4 << 1000 << "1000" << -1;
    // A new game during a running one resets the count to 0 and the label back to "000".
    QTest::newRow("running: new game starts the count again") << Running + QStringList{"new"} << true << true << false << true << false << true << 4 << 0 << "000" << -1;
    // Pausing stops the clock, checks the pause button, puts the cover in front and disables new
    // game; the board still counts as playing.
    QTest::newRow("running: pause") << Paused << false << true << true << false << true << true << 4 << 3 << "3" << -1;
    // New game is disabled while paused, so its click keeps the count at 3.
    QTest::newRow("paused: new game does nothing") << Paused + QStringList{"new"} << false << true << true << false << true << true << 4 << 3 << "3" << -1;
    QTest::newRow("paused: resume") << Paused + QStringList{"pause"} << true << true << false << true << false << true << 4 << 3 << "3" << -1;
    QTest::newRow("paused: the count goes on after a resume") << Paused + QStringList{"pause", "tick"} << true << true << false << true << false << true << 4 << 4 << "4" << -1;
    // A board solved behind the cover would leave both buttons disabled.
    QTest::newRow("paused: the covered board takes no moves") << Paused + QStringList{"solve", "arrows", "press"} << false << true << true << false << true << true << 4 << 3 << "3" << -1;
    // A difficulty chosen with no game gives a solved board of that size and writes it to the
    // store as obtiz.
    QTest::newRow("no game: easy") << QStringList{"easy"} << false << false << false << true << false << false << 3 << 0 << "000" << 3;
    QTest::newRow("no game: hard") << QStringList{"hard"} << false << false << false << true << false << false << 5 << 0 << "000" << 5;
    // A difficulty changed mid-game keeps the clock and the count (3) and goes on playing at the
    // new size.
    QTest::newRow("running: hard goes on with the count") << Running + QStringList{"hard"} << true << true << false << true << false << true << 5 << 3 << "3" << 5;
    QTest::newRow("running: medium again") << Running + QStringList{"medium"} << true << true << false << true << false << true << 4 << 3 << "3" << 4;
    // The new size comes in while the game stays paused, covered and at 3 seconds.
    QTest::newRow("paused: easy stays paused") << Paused + QStringList{"easy"} << false << true << true << false << true << true << 3 << 3 << "3" << 3;
    // Solving stops the clock and disables pause but keeps the count of 3. The best times of 0 set
    // in gameStates keep the record dialog shut.
    QTest::newRow("running: solved") << Solved << false << false << false << true << false << false << 4 << 3 << "3" << -1;
    QTest::newRow("solved: pause does nothing") << Solved + QStringList{"pause"} << false << false << false << true << false << false << 4 << 3 << "3" << -1;
    // After a solved game, a difficulty choice lays out a solved board of the new size with no
    // game running.
    QTest::newRow("solved: easy lies solved") << Solved + QStringList{"easy"} << false << false << false << true << false << false << 3 << 3 << "3" << 3;
    QTest::newRow("solved: new game") << Solved + QStringList{"new"} << true << true << false << true << false << true << 4 << 0 << "000" << -1;
}

// Only the columns compared through QCOMPARE are fetched; QTEST reads the others by name.
void TMainFormTest::gameStates()
{
    QFETCH(QStringList, Steps);
    QFETCH(bool, Paused);
    QFETCH(bool, Playing);
    QFETCH(int, Size);
    // Best times nobody beats, so no record dialog opens.
    TRun Run("[options]\nBestLi=0\nBestSi=0\nBestTi=0\n");
    QVERIFY(Run.Exposed);

    Play(Run, Steps);

    TMainForm* Main = Run.Main;
    QTEST(Main->CasTimer->Enabled(), "Clock");
    QTEST(Main->PauzaButon->Enabled(), "PauseEnabled");
    QCOMPARE(Run.Game().Paused(), Paused);
    QCOMPARE(Main->PauzaButon->Checked(), Paused);
    QTEST(Main->NovaButon->Enabled(), "NewGameEnabled");
    QTEST(Run.CoverInFront(), "Cover");
    QCOMPARE(Run.Game().Board().Playing(), Playing);
    QCOMPARE(Run.Game().Board().Size(), Size);
    // Cells are compared only when no game runs, since a running board's shuffled order is not
    // known.
    if (!Playing)
        QCOMPARE(Run.Cells(), TRun::SolvedCells(Size));
    QCOMPARE(Run.CheckedDifficulty(), Size);
    QTEST(Run.Game().Seconds(), "Count");
    QTEST(Main->CasLabel->Caption(), "Shown");
    QTEST(Run.Stored("options", "obtiz"), "StoredDifficulty");
    // Choose must leave the difficulty drop-down closed.
    QVERIFY(!Main->ObtizPopup->IsOpen());
    QCOMPARE(Run.Errors, QStringList());
}

// The arrows reach the board through the window: ignored while it is covered, taken again
// as soon as it shows, without a click to give it the focus back.
void TMainFormTest::coveredBoardTakesNoMoves()
{
    // The keys here go to the window, not the board, and reach the focused widget only once the
    // window is active, so the test waits for that first.
    TRun Run;
    QVERIFY(Run.Exposed);
    QVERIFY(QTest::qWaitForWindowActive(Run.Main));
    Run.Click(Run.Main->NovaButon);
    // The shuffled order right after the new game, compared after the blocked moves below.
    const QList<int> Shuffled = Run.Cells();
    QWindow* Window = Run.Main->windowHandle();

    Run.Click(Run.Main->PauzaButon);
    for (Qt::Key Key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Down, Qt::Key_Right})
        QTest::keyClick(Window, Key);
    // A press where the board lies reaches the cover, not the board.
    MouseClick(Run.Main, Run.Main->BoardView->geometry().center());
    // Neither the keys nor the press in the board's area moved a tile while the board was covered.
    QCOMPARE(Run.Cells(), Shuffled);

    // Resuming gives the focus straight back to the board, without a click.
    Run.Click(Run.Main->PauzaButon);
    QCOMPARE(QApplication::focusWidget(), Run.Main->BoardView);
    QTest::keyClick(Window, Qt::Key_Left);
    QTest::keyClick(Window, Qt::Key_Right);
    QVERIFY(Run.Cells() != Shuffled);
}

// A difficulty chosen in the drop-down leaves the keyboard with the window and its board.
void TMainFormTest::arrowsAfterADifficultyChoice()
{
    // The difficulty is changed mid-game, so the board is shuffled and arrows can move tiles.
    TRun Run;
    QVERIFY(Run.Exposed);
    QVERIFY(QTest::qWaitForWindowActive(Run.Main));
    Run.Click(Run.Main->NovaButon);
    QVERIFY(Run.Choose(Run.Main->ObtizLehka));
    // QTRY_VERIFY2 keeps processing events and retries until both the activation and the focus
    // come back, or its timeout runs out.
    QTRY_VERIFY2(QApplication::activeWindow() == Run.Main && QApplication::focusWidget() == Run.Main->BoardView,
                 "the main window's board never got the keyboard back after the choice");
    const QList<int> Shuffled = Run.Cells();
    // One of the two moves a tile, wherever the blank lies.
    QTest::keyClick(Run.Main->windowHandle(), Qt::Key_Left);
    // Right is sent only when Left moved nothing, so the two keys never cancel each other out.
    if (Run.Cells() == Shuffled)
        QTest::keyClick(Run.Main->windowHandle(), Qt::Key_Right);
    QVERIFY(Run.Cells() != Shuffled);
}

// A dialog opens only when the time is strictly below the stored best: 14 against 15 opens it, and
// 15 against 15 does not. A stored best of 999 is beaten by 998 but not by 999, and a best of 0
// cannot be beaten. Name is the difficulty caption shown in the dialog.
void TMainFormTest::recordCheck_data()
{
    QTest::addColumn<int>("Size");
    QTest::addColumn<QString>("Best");
    QTest::addColumn<int>("Seconds");
    QTest::addColumn<bool>("Dialog");
    QTest::addColumn<QString>("Name");

    QTest::newRow("medium in the best time") << 4 << "15" << 15 << false << "";
    QTest::newRow("medium one second faster") << 4 << "15" << 14 << true << "Střední";
    QTest::newRow("easy one second faster") << 3 << "40" << 39 << true << "Lehká";
    QTest::newRow("easy in the best time") << 3 << "40" << 40 << false << "";
    QTest::newRow("hard one second faster") << 5 << "100" << 99 << true << "Těžká";
    QTest::newRow("hard one second slower") << 5 << "100" << 101 << false << "";
    QTest::newRow("none stored: 998 seconds") << 4 << "999" << 998 << true << "Střední";
    QTest::newRow("none stored: 999 seconds") << 4 << "999" << 999 << false << "";
    QTest::newRow("a best time of 0 is never beaten") << 3 << "0" << 0 << false << "";
    QTest::newRow("a best time of 1500") << 5 << "1500" << 1499 << true << "Těžká";
}

void TMainFormTest::recordCheck()
{
    QFETCH(int, Size);
    QFETCH(QString, Best);
    QFETCH(int, Seconds);
    QFETCH(bool, Dialog);
    // The other rows hold times nobody beats: only the row of the board's size counts.
    QByteArray Store("[options]\n");
    // Size 4 with best "15" gives "[options]\nBestLi=0\nBestSi=15\nBestTi=0\n".
    for (const auto& [RowSize, Key] : {std::pair(3, "BestLi"), std::pair(4, "BestSi"), std::pair(5, "BestTi")})
        Store += Key + ('=' + (RowSize == Size ? Best.toUtf8() : QByteArray("0"))) + '\n';
    TRun Run(Store);
    QVERIFY(Run.Exposed);
    // The board starts at medium (4), so only the other sizes need a menu choice.
    if (Size != 4)
        QVERIFY(Run.Choose(Run.Toggle(Size)));
    Run.Click(Run.Main->NovaButon);
    // The clock is advanced before solving, so the game ends at exactly Seconds.
    Run.Tick(Seconds);

    TZadejForm& Zadej = Run.Program->ZadejForm();
    QString ShownName;
    int DialogSize = 0;
    int DialogSeconds = 0;
    bool ClockStopped = false;
    // WhileModal runs the first action. If Zadej then opens modally, it runs the second action
    // while the dialog is up, and Seen.Shown reports whether it opened.
    const TRun::TModal Seen = Run.WhileModal(
        &Zadej, [&] { Run.Solve(); }, [&] {
        ShownName = Zadej.ObtLabel->Caption();
        DialogSize = Run.Game().Record()->Level->Size;
        DialogSeconds = Run.Game().Record()->Seconds;
        // The dialog's caption, the record's level and seconds, and the clock state are captured
        // while the dialog is open.
        ClockStopped = !Run.Main->CasTimer->Enabled() && !Run.Main->PauzaButon->Enabled(); });

    QCOMPARE(Seen.Shown, Dialog);
    if (Dialog) {
        QTEST(ShownName, "Name");
        QCOMPARE(DialogSize, Size);
        QCOMPARE(DialogSeconds, Seconds);
        QVERIFY(ClockStopped);
    }
    // These hold whether or not the dialog opened: the clock is off, pause is disabled and new
    // game is enabled.
    QVERIFY(!Run.Main->CasTimer->Enabled());
    QVERIFY(!Run.Main->PauzaButon->Enabled());
    QVERIFY(Run.Main->NovaButon->Enabled());
    QCOMPARE(Run.Game().Seconds(), Seconds);
    // Only the row with 0 seconds keeps "000"; 99 seconds shows "99".
    QCOMPARE(Run.Main->CasLabel->Caption(), Seconds ? QString::number(Seconds) : QStringLiteral("000"));
}

// The record dialog opens once the solving move has been handled, for the record that move
// earned: a new game started before it opens changes nothing of what it stores.
void TMainFormTest::recordKeptUntilItsDialogOpens()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    Run.Click(Run.Main->NovaButon);
    Run.Tick(42);
    TPuzzleBoard& Board = Run.Game().Board();
    // SetSize at the same size lays the tiles in solved order while the game and its 42-second
    // count go on.
    Board.SetSize(Board.Size());
    // The checks below expect these two opposite moves to end this game solved, at 42 seconds.
    QTest::keyClick(Run.Main->BoardView, Qt::Key_Down);
    QTest::keyClick(Run.Main->BoardView, Qt::Key_Up);
    TZadejForm& Zadej = Run.Program->ZadejForm();
    // Solving has not opened the dialog yet; its opening waits as a posted call to the main
    // window.
    QVERIFY(!Zadej.isVisible());
    // Handled as a click would be, without the events a click lets through.
    Run.Main->NovaButonClick();
    // The count restarts with the new game and reaches 3 before the dialog opens.
    Run.Tick(3);

    QString ShownName;
    const TRun::TModal Seen = Run.WhileModal(
        &Zadej, [&] { QCoreApplication::sendPostedEvents(Run.Main, QEvent::MetaCall); }, [&] {
        ShownName = Zadej.ObtLabel->Caption();
        Zadej.NameEdit->setText(QStringLiteral("Eva")); });
    QVERIFY(Seen.Shown);
    QCOMPARE(ShownName, QStringLiteral("Střední"));
    // The stored record is the earlier game's 42, not the 3 seconds of the game running when the
    // dialog opened. "bestSi" matches "BestSi" because keys match in any case.
    QCOMPARE(Run.Stored("options", "bestSi"), 42);
    QCOMPARE(Run.Program->BestForm.StredniNLabel->Caption(), QStringLiteral("Eva"));
    QCOMPARE(Run.Program->BestForm.StredniCLabel->Caption(), QStringLiteral("42"));
    // The new game goes on.
    QVERIFY(Run.Game().InProgress());
    QCOMPARE(Run.Main->CasLabel->Caption(), QStringLiteral("3"));
    QCOMPARE(Run.Errors, QStringList());
}

// Placed anew at every showing, wherever the main window has gone meanwhile.
void TMainFormTest::bestPlayersBesideTheWindow()
{
    // The best-players window is placed at the main window's position plus (10, 45) each time it
    // opens: for example, (37, 410) puts it at (47, 455), and (-5, 0) puts it at (5, 45).
    TRun Run;
    QVERIFY(Run.Exposed);
    TBestForm& Best = Run.Program->BestForm;
    for (const QPoint At : {QPoint(200, 126), QPoint(37, 410), QPoint(-5, 0)}) {
        Run.Main->move(At);
        const TRun::TModal Seen = Run.WhileModal(&Best, [&] { Run.Click(Run.Main->BestButon); });
        QVERIFY(Seen.Shown);
        QCOMPARE(Seen.Position, At + QPoint(10, 45));
        // The window is closed again before the next position is tried.
        QVERIFY(!Best.isVisible());
    }
}

// Help and about each open modally from their buttons, and the main window stays shown after both.
void TMainFormTest::helpAndAboutModal()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    QVERIFY(Run.WhileModal(&Run.Program->HelpForm(), [&] { Run.Click(Run.Main->HelpButon); }).Shown);
    QVERIFY(Run.WhileModal(&Run.Program->AboutForm(), [&] { Run.Click(Run.Main->AboutButon); }).Shown);
    QVERIFY(Run.Main->isVisible());
}

// A press at rows 0 to 21 starts a drag, and row 22 does not. A press over the title label at
// (150, 10) drags as well.
void TMainFormTest::titleStripDrags_data()
{
    QTest::addColumn<QPoint>("PressAt");
    QTest::addColumn<bool>("Moves");

    QTest::newRow("row 0") << QPoint(60, 0) << true;
    QTest::newRow("over the title label") << QPoint(150, 10) << true;
    QTest::newRow("row 21") << QPoint(60, 21) << true;
    QTest::newRow("row 22") << QPoint(60, 22) << false;
}

void TMainFormTest::titleStripDrags()
{
    QFETCH(QPoint, PressAt);
    QFETCH(bool, Moves);
    TRun Run;
    QVERIFY(Run.Exposed);
    TMainForm* Main = Run.Main;
    const QPoint Start = Main->pos();
    // The target is fixed in screen coordinates before the press. The move and the release each
    // map it back through the window's position at that moment, since a drag moves the window in
    // between.
    const QPoint Pointer = Main->mapToGlobal(PressAt) + QPoint(40, 25);

    MousePress(Main, PressAt);
    MouseMove(Main, Main->mapFromGlobal(Pointer));
    MouseRelease(Main, Main->mapFromGlobal(Pointer));

    // A drag moves the window by the pointer's offset of (40, 25); any other press leaves the
    // window in place.
    QCOMPARE(Main->pos(), Moves ? Start + QPoint(40, 25) : Start);
}

void TMainFormTest::closingStoresThePosition_data()
{
    QTest::addColumn<QPoint>("MoveTo");
    QTest::addColumn<QPoint>("NextStart");

    QTest::newRow("where it started") << QPoint(200, 126) << QPoint(200, 126);
    QTest::newRow("moved") << QPoint(310, 240) << QPoint(310, 240);
    // Top 150 is also the default, so the next start puts the window at 126.
    QTest::newRow("moved to top 150") << QPoint(20, 150) << QPoint(20, 126);
}

// The inner block ends the first run before the next starts from the store text it left.
void TMainFormTest::closingStoresThePosition()
{
    QFETCH(QPoint, MoveTo);
    QByteArray Store;
    {
        TRun Run;
        QVERIFY(Run.Exposed);
        Run.Main->move(MoveTo);
        // Closing hides the window and writes its top and left to the OPTIONS section.
        Run.Click(Run.Main->KonecButon);
        QVERIFY(!Run.Main->isVisible());
        QCOMPARE(Run.Stored("OPTIONS", "topa"), MoveTo.y());
        QCOMPARE(Run.Stored("OPTIONS", "lefta"), MoveTo.x());
        QCOMPARE(Run.Errors, QStringList());
        Store = Run.StoreText();
    }
    // The second run starts from the first run's store, so it shows whether the stored place is
    // read back: a stored top of 150 comes back as 126.
    TRun Next(Store);
    QTEST(Next.Main->pos(), "NextStart");
}

// End() is called for the request to end and CommitData() for the request to save.
void TMainFormTest::sessionEndKeepsRecordAndPlace_data()
{
    QTest::addColumn<bool>("Ending");
    QTest::newRow("a request to end (SIGTERM)") << true;
    QTest::newRow("the session manager's request to save") << false;
}

// With the record dialog open and the window moved, the session ends or may end: the record
// and the place are stored. A request to end closes every window; a request to save leaves
// the game as it is, and OK later stores the name as it then stands.
void TMainFormTest::sessionEndKeepsRecordAndPlace()
{
    QFETCH(bool, Ending);
    TRun Run;
    QVERIFY(Run.Exposed);
    Run.Main->move(310, 240);
    Run.Click(Run.Main->NovaButon);
    Run.Tick(42);
    TZadejForm& Zadej = Run.Program->ZadejForm();
    bool StillOpen = false;
    bool MainOpen = false;
    const TRun::TModal Seen = Run.WhileModal(
        &Zadej, [&] { Run.Solve(); }, [&] {
        Zadej.NameEdit->setText(QStringLiteral("Eva"));
        // Called with the dialog still open and the name set to "Eva".
        Ending ? Run.Program->End() : Run.Program->CommitData();
        StillOpen = Zadej.isVisible();
        MainOpen = Run.Main->isVisible();
        // Only after a save request is the dialog still open, so only then is the name changed
        // before the dialog closes.
        if (StillOpen)
            Zadej.NameEdit->setText(QStringLiteral("Eva Nová")); });
    QVERIFY(Seen.Shown);
    QCOMPARE(StillOpen, !Ending);
    QCOMPARE(MainOpen, !Ending);
    QCOMPARE(Run.Errors, QStringList());
    QCOMPARE(Run.Stored("OPTIONS", "topa"), 240);
    QCOMPARE(Run.Stored("OPTIONS", "lefta"), 310);
    QCOMPARE(Run.Stored("options", "bestSi"), 42);
    // A fresh store object reads the file directly. The key "bestS" holds the name ("?" if
    // absent), while "bestSi" holds the seconds.
    QCOMPARE(QString::fromStdString(TSettingsStore("zorvak.ini").ReadString("options", "bestS", "?")),
             Ending ? QStringLiteral("Eva") : QStringLiteral("Eva Nová"));
    QCOMPARE(Run.Program->BestForm.StredniNLabel->Caption(), Ending ? QStringLiteral("Eva") : QStringLiteral("Eva Nová"));
}

// A store error ends the handler at the failing call and shows the error box; the window
// goes on, and a close still closes.
void TMainFormTest::storeFailures_data()
{
    // Damage spoils the store in a given way before the run. Errors lists the exact messages
    // expected from the error boxes.
    QTest::addColumn<QByteArray>("Store");
    QTest::addColumn<TStoreDamage>("Damage");
    QTest::addColumn<QString>("Action");
    QTest::addColumn<QStringList>("Errors");

    // Written makes the store file exist, so a failure comes from the lock rather than from the
    // file.
    const QByteArray Written("[options]\nobtiz=4\n");
    // With no file the section cannot be created, and the message names the section as the caller
    // spelled it: "options" for the difficulty and "OPTIONS" for closing.
    QTest::newRow("difficulty, no store file")
        << QByteArray() << TStoreDamage::FileIsFolder << "easy" << QStringList{"Failed to create key options."};
    // With the lock blocked, the first key written fails: obtiz for the difficulty, and topa for
    // closing.
    QTest::newRow("difficulty, store locked out")
        << Written << TStoreDamage::LockIsFolder << "easy" << QStringList{"Failed to set data for 'obtiz'"};
    QTest::newRow("closing, no store file")
        << QByteArray() << TStoreDamage::FileIsFolder << "close" << QStringList{"Failed to create key OPTIONS."};
    QTest::newRow("closing, no config folder")
        << QByteArray() << TStoreDamage::FolderIsFile << "close" << QStringList{"Failed to create key OPTIONS."};
    QTest::newRow("closing, store locked out")
        << Written << TStoreDamage::LockIsFolder << "close" << QStringList{"Failed to set data for 'topa'"};
}

void TMainFormTest::storeFailures()
{
    QFETCH(QByteArray, Store);
    QFETCH(TStoreDamage, Damage);
    QFETCH(QString, Action);
    TRun Run(Store, Damage);
    QVERIFY(Run.Exposed);
    // Start-up reads from the damaged store without raising an error.
    QCOMPARE(Run.Errors, QStringList());

    if (Action == QLatin1String("easy")) {
        Run.Click(Run.Main->NovaButon);
        // The game runs before the choice, so the new size is expected to come in still playing.
        QVERIFY(Run.Choose(Run.Main->ObtizLehka));
        // The choice has taken effect before the write.
        QCOMPARE(Run.Game().Board().Size(), 3);
        QVERIFY(Run.Game().Board().Playing());
        QCOMPARE(Run.CheckedDifficulty(), 3);
        // Even though the write fails, the drop-down is closed and the window stays shown.
        QVERIFY(!Run.Main->ObtizPopup->IsOpen());
        QVERIFY(Run.Main->isVisible());
    } else {
        Run.Click(Run.Main->KonecButon);
        // The close goes through even though the position could not be written.
        QVERIFY(!Run.Main->isVisible());
    }
    // Exactly one message is expected, since the handler stops at the call that failed.
    QTEST(Run.Errors, "Errors");
}

// QTEST_MAIN creates the application and runs every test function. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TMainFormTest)
#include "MainFormTest.moc"
