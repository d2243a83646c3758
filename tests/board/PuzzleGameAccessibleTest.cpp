// The board as a screen reader finds it: a table of Size x Size cells named by their tiles,
// news of moved tiles, the moved tile's cell taking the focus, the blank's taking it for new
// games and new sizes, saying which, while a reader listens; a press on a cell as the mouse gives it, once the
// reader's call is answered; nothing to read while the board is covered, and no cell left behind.

#include "accessible/ReaderBridge.h"
#include "board/PuzzleGame.h"
#include "board/PuzzleGameAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// What the readers were told, in words: "cell 3,2" for a renamed cell, "focus 3,2" for a cell
// taking the focus, "focus board" for the board taking it, "reset" for a new board, or
// "data 0,0-3,3" for changed rows and columns.
QStringList Told;

void Record(QAccessibleEvent* Event)
{
    if (Event->type() == QAccessible::TableModelChanged) {
        const auto* Change = static_cast<QAccessibleTableModelChangeEvent*>(Event);
        if (Change->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset)
            Told << "reset";
        else
            Told << QString("data %1,%2-%3,%4")
                        .arg(Change->firstRow())
                        .arg(Change->firstColumn())
                        .arg(Change->lastRow())
                        .arg(Change->lastColumn());
        return;
    }
    const QAccessibleTableCellInterface* Cell = Event->accessibleInterface()->tableCellInterface();
    if (Event->type() == QAccessible::Focus && !Cell) {
        Told << "focus board";
        return;
    }
    Told << QString("%1 %2,%3")
                .arg(Event->type() == QAccessible::NameChanged ? "cell"
                         : Event->type() == QAccessible::Focus ? "focus"
                                                               : "other")
                .arg(Cell ? Cell->rowIndex() : -1)
                .arg(Cell ? Cell->columnIndex() : -1);
}

// A board waiting for its first move on the solved layout, on a window with a cover that is
// hidden until a test shows it over the board.
struct TFixture {
    TPuzzleBoard Board;
    QWidget Window;
    TPuzzleGame* Game;
    QWidget* Cover;

    explicit TFixture(int Size = 4)
    {
        Window.resize(300, 300);
        Game = new TPuzzleGame(Board, &Window);
        Game->setGeometry(10, 10, 200, 200);
        Cover = new QWidget(&Window);
        Cover->setAutoFillBackground(true);
        Cover->setGeometry(0, 0, 250, 250);
        Cover->hide();
        Board.StartNewGame(true);
        Board.SetSize(Size);
    }

    bool Show()
    {
        Window.show();
        Game->setFocus();
        return QTest::qWaitForWindowExposed(&Window);
    }

    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(Game); }

    // The cells that say they have the focus, as "row,col".
    QStringList Focused() const
    {
        QStringList Found;
        for (int Index = 0; Index < Table()->childCount(); ++Index) {
            QAccessibleInterface* Cell = Table()->child(Index);
            if (Cell->state().focused)
                Found << QString("%1,%2")
                             .arg(Cell->tableCellInterface()->rowIndex())
                             .arg(Cell->tableCellInterface()->columnIndex());
        }
        return Found;
    }

    // Each row's names, the cells joined by "|".
    QStringList Rows() const
    {
        QStringList Found;
        QAccessibleTableInterface* Cells = Table()->tableInterface();
        for (int Row = 0; Row < Cells->rowCount(); ++Row) {
            QStringList Names;
            for (int Col = 0; Col < Cells->columnCount(); ++Col)
                Names << Cells->cellAt(Row, Col)->text(QAccessible::Name);
            Found << Names.join('|');
        }
        return Found;
    }
};

QStringList SolvedRows(int Size)
{
    QStringList Found;
    for (int Row = 0; Row < Size; ++Row) {
        QStringList Names;
        for (int Col = 0; Col < Size; ++Col) {
            const int Tile = Row * Size + Col + 1;
            Names << (Tile < Size * Size ? QString::number(Tile) : QString());
        }
        Found << Names.join('|');
    }
    return Found;
}

// Takes away the mouse presses of one window, as the main window does from a covered board.
class TPressEater : public QObject {
public:
    bool eventFilter(QObject*, QEvent* Event) override { return Event->type() == QEvent::MouseButtonPress; }
};

} // namespace

class TPuzzleGameAccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallPuzzleGameAccessibility(); }
    void init();
    void cleanup();

    void tableFollowsSize_data();
    void tableFollowsSize();
    void movesRenameTheirCells_data();
    void movesRenameTheirCells();
    void readerFollowsTheMoveWhoeverElseFollows_data();
    void readerFollowsTheMoveWhoeverElseFollows();
    void cellPressActsAsTheMouse_data();
    void cellPressActsAsTheMouse();
    void newSizeAndNewGame();
    void coveredBoardReadsNothing();
    void silentWhileNobodyListens();
    void goneBoardLeavesNoCell();
};

void TPuzzleGameAccessibleTest::init()
{
    Told.clear();
    ReaderEventHook = Record;
    // As Qt's bridge does when a screen reader comes.
    QAccessible::setActive(true);
}

void TPuzzleGameAccessibleTest::cleanup()
{
    QAccessible::setActive(false);
    ReaderEventHook = nullptr;
    Told.clear();
}

void TPuzzleGameAccessibleTest::tableFollowsSize_data()
{
    QTest::addColumn<int>("Size");
    QTest::addColumn<int>("Side");

    QTest::newRow("3 x 3") << 3 << 3;
    QTest::newRow("4 x 4") << 4 << 4;
    QTest::newRow("5 x 5") << 5 << 5;
    QTest::newRow("clamped to 10") << 12 << 10;
}

void TPuzzleGameAccessibleTest::tableFollowsSize()
{
    QFETCH(int, Size);
    QFETCH(int, Side);

    TFixture F(Size);
    QVERIFY(F.Show());
    QAccessibleInterface* Table = F.Table();
    QCOMPARE(Table->role(), QAccessible::Table);
    QCOMPARE(Table->text(QAccessible::Name), QString("Hrací pole"));
    QVERIFY(!Table->state().invisible);
    QCOMPARE(Table->tableInterface()->rowCount(), Side);
    QCOMPARE(Table->tableInterface()->columnCount(), Side);
    QCOMPARE(Table->childCount(), Side * Side);
    QCOMPARE(F.Rows(), SolvedRows(Side));
    QCOMPARE(Table->tableInterface()->cellAt(Side, 0), nullptr);
    QCOMPARE(Table->tableInterface()->cellAt(0, -1), nullptr);

    for (int Index = 0; Index < Table->childCount(); ++Index) {
        QAccessibleInterface* Cell = Table->child(Index);
        const int Row = Index / Side;
        const int Col = Index % Side;
        QCOMPARE(Cell->role(), QAccessible::Cell);
        QCOMPARE(Cell->parent(), Table);
        QCOMPARE(Table->indexOfChild(Cell), Index);
        QCOMPARE(Cell->tableCellInterface()->rowIndex(), Row);
        QCOMPARE(Cell->tableCellInterface()->columnIndex(), Col);
        QCOMPARE(Cell->tableCellInterface()->table(), Table);
        QCOMPARE(Cell->text(QAccessible::Value), Cell->text(QAccessible::Name));
        const QRect Rect = F.Game->CellRect(Col, Row);
        QCOMPARE(Cell->rect(), QRect(F.Game->mapToGlobal(Rect.topLeft()), Rect.size()));
        QCOMPARE(Table->childAt(Cell->rect().center().x(), Cell->rect().center().y()), Cell);
    }
    F.Game->setAccessibleName("Deska");
    QCOMPARE(Table->text(QAccessible::Name), QString("Deska"));
}

void TPuzzleGameAccessibleTest::movesRenameTheirCells_data()
{
    QTest::addColumn<QString>("Move");
    QTest::addColumn<QStringList>("Rows");
    QTest::addColumn<QStringList>("News");
    QTest::addColumn<QStringList>("Focused");

    // The moved tile's cell takes the focus once every changed cell is renamed: readers speak
    // a cell that takes the focus, and ignore one that is only renamed.
    const QStringList Solved = SolvedRows(4);
    // The blank's cell, current since the new game, is made new to the reader when the first
    // move's tile lands there: a reader would not speak a cell it is on already.
    QTest::newRow("arrow right: 15 into the blank")
        << "right" << QStringList{Solved[0], Solved[1], Solved[2], "13|14||15"}
        << QStringList{"cell 3,2", "focus 3,3"} << QStringList{"3,3"};
    QTest::newRow("arrow down: 12 into the blank")
        << "down" << QStringList{Solved[0], Solved[1], "9|10|11|", "13|14|15|12"}
        << QStringList{"cell 2,3", "focus 3,3"} << QStringList{"3,3"};
    QTest::newRow("press at the row's start: three tiles slide, the pressed one first")
        << "press 3,0" << QStringList{Solved[0], Solved[1], Solved[2], "|13|14|15"}
        << QStringList{"cell 3,0", "cell 3,1", "cell 3,2", "cell 3,3", "focus 3,1"} << QStringList{"3,1"};
    QTest::newRow("press in the blank's column: two tiles slide")
        << "press 1,3" << QStringList{Solved[0], "5|6|7|", "9|10|11|8", "13|14|15|12"}
        << QStringList{"cell 1,3", "cell 2,3", "cell 3,3", "focus 2,3"} << QStringList{"2,3"};
    // The blank's cell stays current from the new game on.
    QTest::newRow("arrow left: nothing moves") << "left" << Solved << QStringList{} << QStringList{"3,3"};
    QTest::newRow("press off the blank's lines: nothing moves")
        << "press 0,0" << Solved << QStringList{} << QStringList{"3,3"};
}

void TPuzzleGameAccessibleTest::movesRenameTheirCells()
{
    QFETCH(QString, Move);
    QFETCH(QStringList, Rows);
    QFETCH(QStringList, News);
    QFETCH(QStringList, Focused);

    TFixture F;
    QVERIFY(F.Show());
    // The reader knows every cell.
    QCOMPARE(F.Rows(), SolvedRows(4));
    const QAccessible::Id Announced = QAccessible::uniqueId(F.Table()->tableInterface()->cellAt(3, 3));
    Told.clear();

    if (Move == "right")
        QTest::keyClick(F.Game, Qt::Key_Right);
    else if (Move == "down")
        QTest::keyClick(F.Game, Qt::Key_Down);
    else if (Move == "left")
        QTest::keyClick(F.Game, Qt::Key_Left);
    else if (Move.startsWith("press"))
        F.Board.PressCell(Move.back().digitValue(), Move.at(6).digitValue());

    QCOMPARE(F.Rows(), Rows);
    QCOMPARE(Told, News);
    QCOMPARE(F.Focused(), Focused);
    QCOMPARE(QAccessible::accessibleInterface(Announced) != nullptr, Focused != QStringList{"3,3"} || News.isEmpty());

    // The next move takes the focus on; a new game gives it to the blank's cell once the
    // reader has been told of the new board.
    const QString Into = QString("%1,%2").arg(F.Board.BlankRow()).arg(F.Board.BlankCol());
    QTest::keyClick(F.Game, F.Board.BlankCol() > 0 ? Qt::Key_Right : Qt::Key_Left);
    QCOMPARE(F.Focused(), QStringList{Into});
    Told.clear();
    F.Board.StartNewGame(true);
    QCOMPARE(Told, QStringList{"reset"});
    QCoreApplication::processEvents();
    const QString Blank = QString("%1,%2").arg(F.Board.BlankRow()).arg(F.Board.BlankCol());
    QCOMPARE(Told, (QStringList{"reset", "focus " + Blank}));
    QCOMPARE(F.Focused(), QStringList{Blank});
}

void TPuzzleGameAccessibleTest::readerFollowsTheMoveWhoeverElseFollows_data()
{
    QTest::addColumn<QString>("Others");

    QTest::newRow("nobody else") << "none";
    QTest::newRow("cells repainted again, in reverse order") << "repaints";
    QTest::newRow("a move counter") << "counter";
}

// Whoever else follows the board, and however the cells are repainted, the reader tells the
// same news and puts the focus on the moved tile's cell.
void TPuzzleGameAccessibleTest::readerFollowsTheMoveWhoeverElseFollows()
{
    QFETCH(QString, Others);

    TFixture F;
    QVERIFY(F.Show());
    QCOMPARE(F.Rows(), SolvedRows(4));
    std::vector<TSubscription> Followed;
    QList<QPoint> Cells;
    int Moves = 0;
    if (Others == "repaints") {
        Followed.push_back(F.Board.OnCellChanged.Subscribe([&Cells](int Col, int Row) { Cells.prepend(QPoint(Col, Row)); }));
        Followed.push_back(F.Board.OnMoved.Subscribe([&](const TPuzzleMove&) {
            for (const QPoint Cell : std::as_const(Cells))
                F.Game->update(F.Game->CellRect(Cell.x(), Cell.y()));
        }));
    } else if (Others == "counter") {
        Followed.push_back(F.Board.OnMoved.Subscribe([&Moves](const TPuzzleMove&) { ++Moves; }));
    }
    Told.clear();

    F.Board.PressCell(0, 3);

    QCOMPARE(F.Rows().last(), QString("|13|14|15"));
    QCOMPARE(Told, (QStringList{"cell 3,0", "cell 3,1", "cell 3,2", "cell 3,3", "focus 3,1"}));
    QCOMPARE(F.Focused(), QStringList{"3,1"});
    QCOMPARE(Moves, Others == "counter" ? 1 : 0);
}

void TPuzzleGameAccessibleTest::cellPressActsAsTheMouse_data()
{
    QTest::addColumn<bool>("PressesTaken");
    QTest::addColumn<QString>("LastRow");

    QTest::newRow("the board takes the press") << false << "|13|14|15";
    QTest::newRow("the window takes presses away") << true << "13|14|15|";
}

void TPuzzleGameAccessibleTest::cellPressActsAsTheMouse()
{
    QFETCH(bool, PressesTaken);
    QFETCH(QString, LastRow);

    TFixture F;
    QVERIFY(F.Show());
    TPressEater Eater;
    if (PressesTaken)
        F.Game->installEventFilter(&Eater);
    QAccessibleInterface* Cell = F.Table()->tableInterface()->cellAt(3, 0);
    QCOMPARE(Cell->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    Cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The reader's call is answered first: the press may solve the game, whose handler may
    // open a modal window.
    QCOMPARE(F.Rows().last(), QString("13|14|15|"));
    QCoreApplication::processEvents();
    QCOMPARE(F.Rows().last(), LastRow);
    QCOMPARE(F.Board.Started(), !PressesTaken);
}

void TPuzzleGameAccessibleTest::newSizeAndNewGame()
{
    TFixture F(5);
    QVERIFY(F.Show());
    QAccessibleInterface* Corner = F.Table()->tableInterface()->cellAt(4, 4);
    QAccessibleInterface* First = F.Table()->tableInterface()->cellAt(0, 0);
    const QAccessible::Id CornerId = QAccessible::uniqueId(Corner);
    const QAccessible::Id FirstId = QAccessible::uniqueId(First);
    Told.clear();

    // Other rows and columns: the reader forgets every cell it knew; once the change is done,
    // the blank's cell takes the focus and tells what has begun.
    F.Board.SetSize(3);
    QCOMPARE(Told, QStringList{"reset"});
    QCOMPARE(QAccessible::accessibleInterface(CornerId), nullptr);
    QCOMPARE(QAccessible::accessibleInterface(FirstId), nullptr);
    QCOMPARE(F.Table()->tableInterface()->rowCount(), 3);
    QCOMPARE(F.Rows(), SolvedRows(3));
    QCoreApplication::processEvents();
    QCOMPARE(Told, (QStringList{"reset", "focus 2,2"}));
    QAccessibleInterface* Blank = F.Table()->tableInterface()->cellAt(2, 2);
    QCOMPARE(Blank->text(QAccessible::Description), QString("Nová hra, 3 × 3"));
    QCOMPARE(F.Table()->tableInterface()->cellAt(0, 0)->text(QAccessible::Description), QString());

    // A new size and a new game at once, as a difficulty chosen during a game gives them: the
    // same size shuffled is a new board as well, and one announcement tells of both.
    Told.clear();
    F.Board.SetSize(4);
    F.Board.StartNewGame(true);
    QCOMPARE(Told, (QStringList{"reset", "reset"}));
    QCoreApplication::processEvents();
    const int Row = F.Board.BlankRow();
    const int Col = F.Board.BlankCol();
    QCOMPARE(Told, (QStringList{"reset", "reset", QString("focus %1,%2").arg(Row).arg(Col)}));
    QVERIFY(F.Rows() != SolvedRows(4));
    Blank = F.Table()->tableInterface()->cellAt(Row, Col);
    QCOMPARE(Blank->text(QAccessible::Name), QString());
    QCOMPARE(Blank->text(QAccessible::Description), QString("Nová hra, 4 × 4"));

    // With the first move the tile's cell is current, and no cell tells of the new game.
    QTest::keyClick(F.Game, Col > 0 ? Qt::Key_Right : Qt::Key_Left);
    for (int Index = 0; Index < F.Table()->childCount(); ++Index)
        QCOMPARE(F.Table()->child(Index)->text(QAccessible::Description), QString());
}

void TPuzzleGameAccessibleTest::coveredBoardReadsNothing()
{
    TFixture F;
    QVERIFY(F.Show());
    F.Cover->show();
    F.Cover->raise();
    // A new game behind the cover is nothing to announce.
    Told.clear();
    F.Board.StartNewGame(true);
    F.Board.SetSize(4);
    QCoreApplication::processEvents();
    QCOMPARE(Told.filter("focus"), QStringList{});
    QAccessibleInterface* Cell = F.Table()->tableInterface()->cellAt(0, 0);
    QVERIFY(F.Table()->state().invisible);
    QVERIFY(Cell->state().invisible);
    QCOMPARE(F.Rows(), QStringList(4, "|||"));

    F.Cover->lower();
    QVERIFY(!F.Table()->state().invisible);
    QCOMPARE(F.Rows(), SolvedRows(4));

    F.Game->hide();
    QVERIFY(Cell->state().invisible);
    QCOMPARE(Cell->text(QAccessible::Name), QString());
}

void TPuzzleGameAccessibleTest::silentWhileNobodyListens()
{
    TFixture F;
    QVERIFY(F.Show());
    QCOMPARE(F.Rows(), SolvedRows(4));
    QAccessible::setActive(false);
    Told.clear();
    QTest::keyClick(F.Game, Qt::Key_Right);
    F.Board.StartNewGame(true);
    F.Board.SetSize(3);
    QCOMPARE(Told, QStringList{});
}

void TPuzzleGameAccessibleTest::goneBoardLeavesNoCell()
{
    auto F = std::make_unique<TFixture>();
    QVERIFY(F->Show());
    std::vector<QAccessible::Id> Ids{QAccessible::uniqueId(F->Table())};
    for (int Index = 0; Index < F->Table()->childCount(); ++Index)
        Ids.push_back(QAccessible::uniqueId(F->Table()->child(Index)));
    F.reset();
    for (const QAccessible::Id Id : Ids)
        QCOMPARE(QAccessible::accessibleInterface(Id), nullptr);
}

QTEST_MAIN(TPuzzleGameAccessibleTest)
#include "PuzzleGameAccessibleTest.moc"
