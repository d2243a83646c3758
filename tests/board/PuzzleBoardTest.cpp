/*
 * Drives a puzzle board through scripted steps and random play, checking its cells, its blank, its
 * playing and started flags, and the order of the events it raises. Text steps go through Run to
 * the board's methods, and TRecorder turns each event into one log line, so a whole expected
 * sequence is compared at once. Shuffles repeat because TRandomGenerator::TimeOfDay is replaced by
 * a constant: init installs one before every test, "clock" steps and some tests install their own,
 * and cleanupTestCase puts the clock reader back. VerifyInvariants checks the tile set and
 * reachability after any move.
 */
#include "board/PuzzleBoard.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>

#include <cstdlib>
#include <random>
#include <vector>
#include <time.h>

namespace {

// Milliseconds since midnight, the unit clockTimeOfDayIsUtc checks ClockTimeOfDay against; init
// installs it before every test, so a shuffle with no "clock" step of its own comes out the same
// in each run.
constexpr std::uint32_t DefaultTimeOfDay = 45296789; // 12:34:56.789 UTC

// Logs every event of a board as text, in the order raised.
struct TRecorder {
    // One entry per event in the order raised; tests compare the whole list, so an extra, missing
    // or reordered event fails.
    QStringList Log;
    // Keeps the subscriptions alive for as long as the recorder. The listeners capture this, so a
    // recorder must stay where it was built.
    std::vector<TSubscription> Followed;

    explicit TRecorder(TPuzzleBoard& Board)
    {
        Followed.push_back(Board.OnGameStarted.Subscribe([this] { Log << "started"; }));
        Followed.push_back(Board.OnGameFinished.Subscribe([this, &Board] {
            // Read while the event is raised, so "finished" is logged only if the board already
            // reports itself stopped, not started and solved at that moment; a finish raised
            // before the state is settled logs "finished unsettled" and fails the expected list.
            const bool Settled = !Board.Playing() && !Board.Started() && IsSolved(Board);
            Log << (Settled ? "finished" : "finished unsettled");
        }));
        Followed.push_back(Board.OnCellChanged.Subscribe([this](int Col, int Row) { Log << QStringLiteral("cell %1,%2").arg(Col).arg(Row); }));
        Followed.push_back(Board.OnBoardChanged.Subscribe([this] { Log << "board"; }));
    }

    // Solved means tile Row * Size + Col + 1 in each cell except the bottom-right, which holds the
    // blank 0; on 3 x 3, cell (2, 1) must hold 6.
    static bool IsSolved(const TPuzzleBoard& Board)
    {
        const int Size = Board.Size();
        for (int Row = 0; Row < Size; ++Row)
            for (int Col = 0; Col < Size; ++Col) {
                const bool Last = Col == Size - 1 && Row == Size - 1;
                if (Board.Cells(Col, Row) != (Last ? 0 : Row * Size + Col + 1))
                    return false;
            }
        return true;
    }
};

// Steps: "new await", "new now", "size N", "press C R", "arrow left|up|right|down", "clock MS".
void Run(TPuzzleBoard& Board, const QStringList& Steps)
{
    for (const QString& Step : Steps) {
        const QStringList Words = Step.split(' ');
        const QString& Verb = Words.at(0);
        if (Verb == "new") {
            // Any word but "await" passes false. In the data "await" leaves the game playing but
            // not started until the first move, while "now" starts it at once.
            Board.StartNewGame(Words.at(1) == "await");
        } else if (Verb == "size") {
            Board.SetSize(Words.at(1).toInt());
        } else if (Verb == "press") {
            Board.PressCell(Words.at(1).toInt(), Words.at(2).toInt());
        } else if (Verb == "clock") {
            const std::uint32_t Time = Words.at(1).toUInt();
            // Stays installed until replaced, so it fixes the next shuffles; it has to come before
            // the "new" step it is meant to shape.
            TRandomGenerator::TimeOfDay = [Time] { return Time; };
        } else if (Verb == "arrow") {
            // The index in this list is cast straight to TArrowDirection, so the order here must
            // be the enum's order.
            static const QStringList Names{"left", "up", "right", "down"};
            const qsizetype Index = Names.indexOf(Words.at(1));
            // A failed check here returns from Run only; the test goes on and the failure is still
            // recorded.
            QVERIFY2(Index >= 0, qPrintable(Step));
            Board.ArrowMove(static_cast<TArrowDirection>(Index));
        } else {
            QFAIL(qPrintable("unknown step " + Step));
        }
    }
}

// The cells row by row, top row first.
QList<int> Rows(const TPuzzleBoard& Board)
{
    // Index Row * Size + Col, the layout the expected lists in the data use.
    QList<int> Result;
    for (int Row = 0; Row < Board.Size(); ++Row)
        for (int Col = 0; Col < Board.Size(); ++Col)
            Result << Board.Cells(Col, Row);
    return Result;
}

QList<int> SolvedRows(int Size)
{
    QList<int> Result;
    // For 3 this gives 1 to 8 followed by the blank 0.
    for (int Index = 1; Index < Size * Size; ++Index)
        Result << Index;
    return Result << 0;
}

// Checks the blank and the tile set, and that the arrangement can be reached
// from the solved one by moves: the permutation's parity equals the parity of
// the blank's distance from its home corner.
void VerifyInvariants(const TPuzzleBoard& Board)
{
    const int Size = Board.Size();
    // The same range SetSize clamps to.
    QVERIFY(Size >= 3 && Size <= 10);
    QCOMPARE(Board.Cells(Board.BlankCol(), Board.BlankRow()), 0);
    QList<int> Values = Rows(Board);
    QList<int> Sorted = Values;
    std::sort(Sorted.begin(), Sorted.end());
    // The expected sorted tile set is 0 to Size * Size - 1: the solved list with its trailing 0
    // moved to the front.
    QList<int> Expected = SolvedRows(Size);
    Expected.removeLast();
    Expected.prepend(0);
    QCOMPARE(Sorted, Expected);

    // The blank counts as the number Size * Size.
    for (int& Value : Values)
        if (Value == 0)
            Value = Size * Size;
    // Cycle sort: each swap puts one value at its home index, so the count is at most one less
    // than the number of cells and its parity is the permutation's parity. For 2, 1, 3 the first
    // swap homes both 2 and 1, giving one, odd.
    int Transpositions = 0;
    for (int Index = 0; Index < Values.size(); ++Index)
        while (Values[Index] != Index + 1) {
            std::swap(Values[Index], Values[Values[Index] - 1]);
            ++Transpositions;
        }
    // Every move swaps the blank with a neighbour, which adds one transposition and changes this
    // distance by one, so the two parities stay equal on any reachable board. A blank one cell
    // left of the corner after one arrow gives distance 1 and one transposition.
    const int Distance = (Size - 1 - Board.BlankCol()) + (Size - 1 - Board.BlankRow());
    QCOMPARE(Transpositions % 2, Distance % 2);
}

} // namespace

class TPuzzleBoardTest : public QObject {
    Q_OBJECT

private slots:
    // Qt runs init before each test function, so a clock set by one test never leaks into the
    // next.
    void init()
    {
        TRandomGenerator::TimeOfDay = [] { return DefaultTimeOfDay; };
    }
    // Runs once after all tests, handing later users the real clock reader.
    void cleanupTestCase() { TRandomGenerator::TimeOfDay = TRandomGenerator::ClockTimeOfDay; }

    void newBoardIsIdleAndSolved()
    {
        // A default board is 4 x 4, solved, idle and has no subscribers on any event.
        const TPuzzleBoard Board;
        QCOMPARE(Board.Size(), 4);
        QCOMPARE(Rows(Board), SolvedRows(4));
        QCOMPARE(Board.BlankCol(), 3);
        QCOMPARE(Board.BlankRow(), 3);
        QVERIFY(!Board.Playing());
        QVERIFY(!Board.Started());
        QVERIFY(Board.OnGameStarted.Empty() && Board.OnGameFinished.Empty() && Board.OnCellChanged.Empty()
                && Board.OnBoardChanged.Empty() && Board.OnMoved.Empty());
    }

    void writingSizeClampsAndArranges_data()
    {
        QTest::addColumn<QStringList>("prepare");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("started");

        // Sizes below 3 clamp to 3 and above 10 clamp to 10; values in between stay as given.
        QTest::newRow("2 gives 3") << QStringList{} << 2 << 3 << false << false;
        QTest::newRow("0 gives 3") << QStringList{} << 0 << 3 << false << false;
        QTest::newRow("-5 gives 3") << QStringList{} << -5 << 3 << false << false;
        QTest::newRow("3 stays") << QStringList{} << 3 << 3 << false << false;
        QTest::newRow("7 stays") << QStringList{} << 7 << 7 << false << false;
        QTest::newRow("10 stays") << QStringList{} << 10 << 10 << false << false;
        QTest::newRow("11 gives 10") << QStringList{} << 11 << 10 << false << false;
        QTest::newRow("100 gives 10") << QStringList{} << 100 << 10 << false << false;
        // Writing the size does not change the playing and started flags, only the cells, even
        // when the value equals the current size.
        QTest::newRow("same size while waiting") << QStringList{"new await"} << 4 << 4 << true << false;
        QTest::newRow("same size while running") << QStringList{"new now", "size 4", "press 0 3"} << 4 << 4 << true << true;
        QTest::newRow("other size while running") << QStringList{"new now"} << 5 << 5 << true << true;
        // Setting size 4 lays out the solved board while running, press 3 2 lifts the blank one
        // row and the arrow brings it back, finishing the game before the new size is written.
        QTest::newRow("after a solve") << QStringList{"new now", "size 4", "press 3 2", "arrow up"} << 3 << 3 << false << false;
    }

    void writingSizeClampsAndArranges()
    {
        QFETCH(QStringList, prepare);
        QFETCH(int, value);
        TPuzzleBoard Board;
        Run(Board, prepare);
        TRecorder Recorder(Board);

        Board.SetSize(value);

        QTEST(Board.Size(), "size");
        QCOMPARE(Rows(Board), SolvedRows(Board.Size()));
        QCOMPARE(Board.BlankCol(), Board.Size() - 1);
        QCOMPARE(Board.BlankRow(), Board.Size() - 1);
        QTEST(Board.Playing(), "playing");
        QTEST(Board.Started(), "started");
        // Exactly one board event for any written size, with no cell, start or finish events.
        QCOMPARE(Recorder.Log, QStringList{"board"});
    }

    // Every state change with the events it raises, in order.
    void eventsInOrder_data()
    {
        QTest::addColumn<QStringList>("prepare");
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("started");

        const QStringList Idle;
        // Writing the size after starting leaves the solved layout awaiting its first move, so
        // each move in these rows starts from a known board.
        const QStringList Waiting{"new await", "size 4"};
        // Started and running on the solved layout, so a move only finishes if it returns to that
        // layout.
        const QStringList Running{"new now", "size 4"};
        const QStringList Solved{"new now", "size 4", "press 3 2", "arrow up"};
        // Shuffles that end one step before, and exactly on, the solved 3 x 3 board.
        const QStringList WaitingOneStepShort{"size 3", "clock 88215", "new await"};
        // The clock step comes before "new await" so the shuffle is made from that time.
        const QStringList WaitingShuffledSolved{"size 3", "clock 530771", "new await"};

        QTest::newRow("idle: arrow") << Idle << QStringList{"arrow right"} << QStringList{} << false << false;
        QTest::newRow("idle: press") << Idle << QStringList{"press 3 0"} << QStringList{} << false << false;
        QTest::newRow("idle: new game awaiting") << Idle << QStringList{"new await"} << QStringList{"board"} << true << false;
        QTest::newRow("idle: new game at once") << Idle << QStringList{"new now"} << QStringList{"board", "started"} << true << true;
        QTest::newRow("solved: arrow") << Solved << QStringList{"arrow down"} << QStringList{} << false << false;
        QTest::newRow("solved: press") << Solved << QStringList{"press 3 0"} << QStringList{} << false << false;
        QTest::newRow("solved: new game") << Solved << QStringList{"new now"} << QStringList{"board", "started"} << true << true;

        QTest::newRow("waiting: arrow moving a tile")
            << Waiting << QStringList{"arrow right"} << QStringList{"cell 2,3", "cell 3,3", "started"} << true << true;
        QTest::newRow("waiting: arrow against the edge") << Waiting << QStringList{"arrow left"} << QStringList{} << true << false;
        // A press while waiting starts the game even when it moves nothing, unlike an arrow
        // against the edge, which neither moves nor starts.
        QTest::newRow("waiting: press on the blank") << Waiting << QStringList{"press 3 3"} << QStringList{"started"} << true << true;
        QTest::newRow("waiting: press off the blank's lines") << Waiting << QStringList{"press 0 0"} << QStringList{"started"} << true << true;
        QTest::newRow("waiting: press outside") << Waiting << QStringList{"press -1 -1"} << QStringList{"started"} << true << true;
        QTest::newRow("waiting: press sliding a row")
            << Waiting << QStringList{"press 0 3"} << QStringList{"started", "cell 0,3", "cell 1,3", "cell 2,3", "cell 3,3"} << true << true;
        QTest::newRow("waiting: new game at once") << Waiting << QStringList{"new now"} << QStringList{"board", "started"} << true << true;
        QTest::newRow("waiting: solving arrow")
            << WaitingOneStepShort << QStringList{"arrow left"} << QStringList{"cell 2,2", "cell 1,2", "started", "finished"} << false << false;
        QTest::newRow("waiting: solving press")
            << WaitingOneStepShort << QStringList{"press 2 2"} << QStringList{"started", "cell 1,2", "cell 2,2", "finished"} << false << false;
        QTest::newRow("waiting on a shuffle that came out solved: a move does not finish")
            << WaitingShuffledSolved << QStringList{"arrow right"} << QStringList{"cell 1,2", "cell 2,2", "started"} << true << true;
        QTest::newRow("waiting on a shuffle that came out solved: a press does not finish")
            << WaitingShuffledSolved << QStringList{"press 2 2"} << QStringList{"started"} << true << true;

        QTest::newRow("running: arrow") << Running << QStringList{"arrow down"} << QStringList{"cell 3,2", "cell 3,3"} << true << true;
        QTest::newRow("running: two arrows raise no second start")
            << Running << QStringList{"arrow down", "arrow right"} << QStringList{"cell 3,2", "cell 3,3", "cell 2,2", "cell 3,2"} << true << true;
        // Column 5 lies outside the 4 x 4 board, so nothing moves and no event is raised.
        QTest::newRow("running: press outside") << Running << QStringList{"press 5 1"} << QStringList{} << true << true;
        QTest::newRow("running: solving arrow")
            << Running + QStringList{"press 3 2"} << QStringList{"arrow up"} << QStringList{"cell 3,3", "cell 3,2", "finished"} << false << false;
        QTest::newRow("running: solving press")
            << Running + QStringList{"press 0 3"} << QStringList{"press 3 3"}
            << QStringList{"cell 0,3", "cell 1,3", "cell 2,3", "cell 3,3", "finished"} << false << false;
        QTest::newRow("running: new game awaiting") << Running << QStringList{"new await"} << QStringList{"board"} << true << false;
        QTest::newRow("running: new game at once") << Running << QStringList{"new now"} << QStringList{"board", "started"} << true << true;
    }

    void eventsInOrder()
    {
        QFETCH(QStringList, prepare);
        QFETCH(QStringList, action);
        TPuzzleBoard Board;
        Run(Board, prepare);
        TRecorder Recorder(Board);

        Run(Board, action);

        QTEST(Recorder.Log, "events");
        QTEST(Board.Playing(), "playing");
        QTEST(Board.Started(), "started");
    }

    // A move is told once, as a value, after its cells and before the game-state events it
    // brings: "moved FROM>TO tiles N tile AT" for the blank's old and new cells, the tiles moved
    // and the moved tile's cell. What moves nothing is not told.
    // Two followers of one board hear every event alike: the later one does not take the
    // earlier one's place.
    void everyFollowerHearsEveryEvent()
    {
        TPuzzleBoard Board;
        TRecorder First(Board);
        TRecorder Second(Board);
        Run(Board, {"size 3", "new now", "size 3", "arrow down", "press 2 2"});
        // Size 3 gives "board"; the new game gives "board" and "started"; size 3 again lays out
        // the solved board; the arrow down lifts the tile above into the corner; the press at 2 2
        // slides it back and finishes.
        QCOMPARE(First.Log, (QStringList{"board", "board", "started", "board", "cell 2,1", "cell 2,2", "cell 2,1", "cell 2,2", "finished"}));
        QCOMPARE(Second.Log, First.Log);
    }

    void movesToldOnce_data()
    {
        QTest::addColumn<QStringList>("prepare");
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<QStringList>("events");

        const QStringList Waiting{"new await", "size 4"};
        const QStringList Running{"new now", "size 4"};
        const QStringList WaitingOneStepShort{"size 3", "clock 88215", "new await"};

        QTest::newRow("arrow starting the game")
            << Waiting << QStringList{"arrow right"}
            << QStringList{"cell 2,3", "cell 3,3", "moved 3,3>2,3 tiles 1 tile 3,3", "started"};
        QTest::newRow("press sliding a row toward higher columns")
            << Waiting << QStringList{"press 0 3"}
            << QStringList{"started", "cell 0,3", "cell 1,3", "cell 2,3", "cell 3,3", "moved 3,3>0,3 tiles 3 tile 1,3"};
        QTest::newRow("press sliding a column")
            << Running << QStringList{"press 3 1"}
            << QStringList{"cell 3,1", "cell 3,2", "cell 3,3", "moved 3,3>3,1 tiles 2 tile 3,2"};
        QTest::newRow("press sliding back down the column")
            << Running + QStringList{"press 3 0"} << QStringList{"press 3 2"}
            << QStringList{"cell 3,0", "cell 3,1", "cell 3,2", "moved 3,0>3,2 tiles 2 tile 3,1"};
        QTest::newRow("solving arrow")
            << WaitingOneStepShort << QStringList{"arrow left"}
            << QStringList{"cell 2,2", "cell 1,2", "moved 1,2>2,2 tiles 1 tile 1,2", "started", "finished"};
        // Nothing moved, so no "moved" is raised; a new game raises only "board".
        QTest::newRow("arrow against the edge") << Running << QStringList{"arrow left"} << QStringList{};
        QTest::newRow("press on the blank") << Running << QStringList{"press 3 3"} << QStringList{};
        QTest::newRow("press off the blank's lines") << Running << QStringList{"press 0 0"} << QStringList{};
        QTest::newRow("new game") << Running << QStringList{"new await"} << QStringList{"board"};
    }

    void movesToldOnce()
    {
        QFETCH(QStringList, prepare);
        QFETCH(QStringList, action);
        TPuzzleBoard Board;
        Run(Board, prepare);
        TRecorder Recorder(Board);
        // Subscribed after the recorder, so its lines interleave with the recorder's in raise
        // order.
        const TSubscription Moved = Board.OnMoved.Subscribe([&Recorder](const TPuzzleMove& Move) {
            Recorder.Log << QStringLiteral("moved %1,%2>%3,%4 tiles %5 tile %6,%7")
                                .arg(Move.FromCol)
                                .arg(Move.FromRow)
                                .arg(Move.ToCol)
                                .arg(Move.ToRow)
                                .arg(Move.Tiles())
                                .arg(Move.MovedCol())
                                .arg(Move.MovedRow());
        });

        Run(Board, action);

        QTEST(Recorder.Log, "events");
    }

    // One arrow step from a blank at (1, 1), or against an edge.
    void arrowMovesTheTileTowardTheArrow_data()
    {
        QTest::addColumn<QStringList>("prepare");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QPoint>("blank");

        // Pressing 3 1 lifts the blank to 3,1, then pressing 1 1 slides that row right, leaving
        // the blank at 1,1.
        const QStringList Middle{"new now", "size 4", "press 3 1", "press 1 1"};
        // Pressing 3 0 takes the blank to the top-right corner, then pressing 0 0 slides the top
        // row, leaving it at 0,0.
        const QStringList TopLeft{"new now", "size 4", "press 3 0", "press 0 0"};
        const QStringList BottomRight{"new now", "size 4"};
        QTest::newRow("left takes the tile on the right") << Middle << "left" << QPoint(2, 1);
        QTest::newRow("up takes the tile below") << Middle << "up" << QPoint(1, 2);
        QTest::newRow("right takes the tile on the left") << Middle << "right" << QPoint(0, 1);
        QTest::newRow("down takes the tile above") << Middle << "down" << QPoint(1, 0);
        QTest::newRow("left at the right edge") << BottomRight << "left" << QPoint(3, 3);
        QTest::newRow("up at the bottom edge") << BottomRight << "up" << QPoint(3, 3);
        QTest::newRow("right at the left edge") << TopLeft << "right" << QPoint(0, 0);
        QTest::newRow("down at the top edge") << TopLeft << "down" << QPoint(0, 0);
    }

    void arrowMovesTheTileTowardTheArrow()
    {
        QFETCH(QStringList, prepare);
        QFETCH(QString, arrow);
        QFETCH(QPoint, blank);
        TPuzzleBoard Board;
        Run(Board, prepare);
        const QPoint OldBlank(Board.BlankCol(), Board.BlankRow());
        // Read before the move from the cell the blank should end on; in the edge rows that cell
        // is the blank itself, so Tile is 0 and the checks below pass only if nothing moved.
        const int Tile = Board.Cells(blank.x(), blank.y());

        Run(Board, {"arrow " + arrow});

        QCOMPARE(QPoint(Board.BlankCol(), Board.BlankRow()), blank);
        QCOMPARE(Board.Cells(blank.x(), blank.y()), 0);
        QCOMPARE(Board.Cells(OldBlank.x(), OldBlank.y()), Tile);
    }

    void pressSlidesTheRunTowardTheBlank_data()
    {
        QTest::addColumn<QStringList>("prepare");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("events");

        const QStringList Running{"new now", "size 4"};
        // The blank at 3,3 and a press at 3,0 push 4, 8 and 12 down one row each, leaving the
        // blank at the top.
        QTest::newRow("up a column")
            << Running << QPoint(3, 0) << QList<int>{1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12}
            << QStringList{"cell 3,0", "cell 3,1", "cell 3,2", "cell 3,3"};
        QTest::newRow("part of a column")
            << Running << QPoint(3, 1) << QList<int>{1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 8, 13, 14, 15, 12}
            << QStringList{"cell 3,1", "cell 3,2", "cell 3,3"};
        // Pressing 2 3 first moves 15 right so the blank sits at 2,3; the press at 2,0 then pushes
        // column 2 down.
        QTest::newRow("down a column")
            << Running + QStringList{"press 2 3"} << QPoint(2, 0)
            << QList<int>{1, 2, 0, 4, 5, 6, 3, 8, 9, 10, 7, 12, 13, 14, 11, 15}
            << QStringList{"cell 2,0", "cell 2,1", "cell 2,2", "cell 2,3"};
        QTest::newRow("one tile of a row")
            << Running << QPoint(2, 3) << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15}
            << QStringList{"cell 2,3", "cell 3,3"};
        QTest::newRow("along a row to the left end")
            << Running + QStringList{"press 3 0"} << QPoint(0, 0)
            << QList<int>{0, 1, 2, 3, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12}
            << QStringList{"cell 0,0", "cell 1,0", "cell 2,0", "cell 3,0"};
        // In both directions the cell events come in increasing column or row order, whichever way
        // the tiles slide.
        QTest::newRow("along a row to the right end")
            << Running + QStringList{"press 3 0", "press 0 0"} << QPoint(3, 0)
            << QList<int>{1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12}
            << QStringList{"cell 0,0", "cell 1,0", "cell 2,0", "cell 3,0"};
        // A press on the blank, off its row and column, or outside the board leaves the cells
        // untouched and raises nothing.
        QTest::newRow("the blank itself") << Running << QPoint(3, 3) << SolvedRows(4) << QStringList{};
        QTest::newRow("neither row nor column") << Running << QPoint(1, 2) << SolvedRows(4) << QStringList{};
        QTest::newRow("beyond the last column") << Running << QPoint(4, 3) << SolvedRows(4) << QStringList{};
        QTest::newRow("above the top row") << Running << QPoint(3, -1) << SolvedRows(4) << QStringList{};
    }

    void pressSlidesTheRunTowardTheBlank()
    {
        QFETCH(QStringList, prepare);
        QFETCH(QPoint, press);
        QFETCH(QList<int>, rows);
        TPuzzleBoard Board;
        Run(Board, prepare);
        TRecorder Recorder(Board);

        Board.PressCell(press.x(), press.y());

        QCOMPARE(Rows(Board), rows);
        QTEST(Recorder.Log, "events");
        // The slid board must still be a reachable arrangement.
        VerifyInvariants(Board);
    }

    // The expected boards come from a separate model of the generator and the walk.
    void shuffleFollowsTheGenerator_data()
    {
        QTest::addColumn<std::uint32_t>("timeOfDay");
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("rows");

        QTest::newRow("midnight, the shortest walk (1000 steps)")
            << std::uint32_t(0) << 3 << QList<int>{4, 3, 7, 8, 1, 2, 6, 5, 0};
        QTest::newRow("00:00:00.478, the longest walk (2000 steps)")
            << std::uint32_t(478) << 4 << QList<int>{15, 14, 1, 6, 3, 11, 4, 10, 0, 8, 13, 7, 9, 12, 2, 5};
        QTest::newRow("12:34:56.789")
            << std::uint32_t(45296789) << 4 << QList<int>{1, 3, 14, 0, 4, 2, 12, 10, 13, 9, 15, 7, 8, 5, 11, 6};
        QTest::newRow("one millisecond later")
            << std::uint32_t(45296790) << 4 << QList<int>{6, 14, 12, 5, 1, 13, 4, 7, 0, 11, 9, 10, 15, 8, 2, 3};
        QTest::newRow("23:59:59.999")
            << std::uint32_t(86399999) << 5
            << QList<int>{18, 12, 3, 16, 14, 21, 4, 13, 24, 7, 1, 15, 22, 5, 9, 6, 8, 23, 11, 2, 17, 0, 19, 10, 20};
    }

    void shuffleFollowsTheGenerator()
    {
        QFETCH(std::uint32_t, timeOfDay);
        QFETCH(int, size);
        QFETCH(QList<int>, rows);
        TRandomGenerator::TimeOfDay = [timeOfDay] { return timeOfDay; };
        // Two boards shuffled in the same millisecond, one after a game on the other.
        TPuzzleBoard First;
        TPuzzleBoard Second;
        First.SetSize(size);
        Second.SetSize(size);
        // Second has already had a game begun and an arrow sent, so matching rows show the shuffle
        // depends on the time value and size, not on earlier use of a board.
        Second.StartNewGame(false);
        Second.ArrowMove(TArrowDirection::Left);

        First.StartNewGame(true);
        Second.StartNewGame(true);

        // Both boards must give the listed rows, so two shuffles in the same millisecond agree.
        for (const TPuzzleBoard* Board : {&First, &Second}) {
            QCOMPARE(Rows(*Board), rows);
            const qsizetype Blank = rows.indexOf(0);
            // The blank's index in row order gives its cell: index 8 on 3 x 3 is column 2, row 2.
            QCOMPARE(Board->BlankCol(), int(Blank % size));
            QCOMPARE(Board->BlankRow(), int(Blank / size));
            QVERIFY(Board->Playing());
            QVERIFY(!Board->Started());
        }
    }

    void clockTimeOfDayIsUtc()
    {
        // A zone off UTC by a non-whole hour shows a local reading at once.
        const QByteArray OldZone = qgetenv("TZ");
        qputenv("TZ", "Asia/Kolkata");
        // Makes the C library take up the new TZ, so a local reading would now differ from UTC.
        tzset();
        const int Before = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
        const auto Now = static_cast<int>(TRandomGenerator::ClockTimeOfDay());
        const int After = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
        // The old zone is restored, or removed if it was unset, before any check can return early.
        if (OldZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", OldZone);
        tzset();

        // Milliseconds since midnight, 0 to 86399999.
        QVERIFY(Now >= 0 && Now < 24 * 60 * 60 * 1000);
        // The game's clock drops the fraction of a millisecond; Qt may round it up, and so
        // read one millisecond later at the same instant.
        if (Before <= After) // not across midnight
            QVERIFY2(Before - 1 <= Now && Now <= After,
                     qPrintable(QStringLiteral("%1 <= %2 <= %3").arg(Before).arg(Now).arg(After)));
    }

    void invariantsHoldAfterRandomPlay_data()
    {
        QTest::addColumn<int>("size");
        for (int Size = 3; Size <= 10; ++Size)
            QTest::addRow("size %d", Size) << Size;
    }

    void invariantsHoldAfterRandomPlay()
    {
        QFETCH(int, size);
        // Seeded by the size, so each row replays the same games and moves on every run.
        std::mt19937 Random(size);
        TPuzzleBoard Board;
        Board.SetSize(size);
        for (int Game = 0; Game < 5; ++Game) {
            // A time of day in range, so each of the five games starts from a different shuffle.
            const std::uint32_t Time = Random() % (24 * 60 * 60 * 1000);
            TRandomGenerator::TimeOfDay = [Time] { return Time; };
            // Alternates between awaiting the first move and starting at once.
            Board.StartNewGame(Game % 2 == 0);
            VerifyInvariants(Board);
            // Stops early once a move solves the board and the game ends.
            for (int Move = 0; Move < 500 && Board.Playing(); ++Move) {
                if (Random() % 2)
                    Board.ArrowMove(static_cast<TArrowDirection>(Random() % 4));
                else
                    Board.PressCell(int(Random() % (size + 2)) - 1, int(Random() % (size + 2)) - 1);
                VerifyInvariants(Board);
                // A failure inside VerifyInvariants returns only from that helper, so the flag is
                // checked here to stop after the first one.
                if (QTest::currentTestFailed())
                    return;
            }
        }
    }
};

// No application object is created; the board and its events need no event loop.
QTEST_APPLESS_MAIN(TPuzzleBoardTest)
#include "PuzzleBoardTest.moc"
