/*
 * Tests the board widget: how cells and font fit the control's size, which cell a press or key
 * acts on, what a move marks for repaint and what the paint pass then covers, and the colours of
 * drawn pixels. TProbeGame stands in for TPuzzleGame and records every area passed to
 * MarkForRepaint and every paint region. Most tests call PrepareWaiting for a shown, solved 4 x 4
 * board with empty records, act through real or sent events, and then compare the blank's cell or
 * the records. Paint records are read only after processEvents has let the queued paint pass run.
 * The expected numbers all assume each cell is followed by a two-pixel line band, so one column
 * spans cell width plus 2.
 */
#include "board/PuzzleGame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Records what the board marks for repaint and what each paint pass covers.
class TProbeGame : public TPuzzleGame {
public:
    using TPuzzleGame::TPuzzleGame;

    // Every area given to MarkForRepaint, in call order; tests compare its order as well as its
    // contents.
    QList<QRect> Marked;
    // One region per paint pass; a single entry shows that all marks were merged into one pass.
    QList<QRegion> Painted;

    // Clears both records so a test sees only what its own action caused, not setup's repaints.
    void Forget()
    {
        Marked.clear();
        Painted.clear();
    }

protected:
    // Records the area, then passes it to the base class so the real repaint still happens and
    // Painted stays meaningful.
    void MarkForRepaint(const QRect& Area) override
    {
        Marked << Area;
        TPuzzleGame::MarkForRepaint(Area);
    }

    // Records the region before painting so the entry exists even if the base paint fails a check.
    void paintEvent(QPaintEvent* Event) override
    {
        Painted << Event->region();
        TPuzzleGame::paintEvent(Event);
    }
};

// Clear colours, so that each part of a tile is told apart by its pixels.
QPalette TestPalette()
{
    // None of these is the fixed silver C0C0C0 used for grid lines, so a line pixel is never taken
    // for a tile part; linesTurnGreyOnASilverBackground makes Base that silver on purpose.
    QPalette Colors;
    Colors.setColor(QPalette::Button, QColor(0xDD, 0xDD, 0xDD));
    Colors.setColor(QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
    Colors.setColor(QPalette::Midlight, QColor(0xEE, 0xEE, 0xEE));
    Colors.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    Colors.setColor(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    Colors.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE0));
    Colors.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xA0));
    return Colors;
}

// The processEvents call lets the first exposure paint finish, so later Marked and Painted entries
// belong to the test.
void ShowAndSettle(QWidget& Widget)
{
    Widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Widget));
    QApplication::processEvents();
}

// A shown board of the given geometry, waiting for its first move on the solved arrangement.
void PrepareWaiting(TProbeGame& Game, int Size, QSize Geometry = QSize(200, 200))
{
    // Resizing before showing means the first paint already uses the final cell size.
    Game.resize(Geometry);
    ShowAndSettle(Game);
    // SetSize comes after StartNewGame(true); in this order the board stays solved, with the blank
    // at the bottom-right. The accessibility tests show that StartNewGame(true) after SetSize
    // gives an unsolved board.
    Game.Board().StartNewGame(true);
    Game.Board().SetSize(Size);
    QApplication::processEvents();
    // Setup marks the whole control several times; forgetting here keeps those marks out of every
    // comparison.
    Game.Forget();
}

// x is the column and y the row, matching the QPoint columns of the data tables.
QPoint Blank(const TPuzzleBoard& Board)
{
    return QPoint(Board.BlankCol(), Board.BlankRow());
}

} // namespace

class TPuzzleGameTest : public QObject {
    Q_OBJECT

private slots:
    void defaultLook()
    {
        TPuzzleBoard Board;
        TPuzzleGame Game(Board);
        QCOMPARE(Game.size(), QSize(200, 200));
        QCOMPARE(Board.Size(), 4);
        // 200 / 4 = 50 per column, less the two-pixel band, gives 48.
        QCOMPARE(Game.CellWidth(), 48);
        QCOMPARE(Game.font().family(), QStringLiteral("Courier New"));
        QVERIFY(Game.font().bold());
        // Half of the 48-pixel cell height.
        QCOMPARE(Game.font().pixelSize(), 24);
        QCOMPARE(Game.focusPolicy(), Qt::TabFocus);
        // The widget paints every pixel itself, the background strip past the grid included, so Qt
        // does not fill the background first.
        QVERIFY(Game.testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(!Game.autoFillBackground());
        QVERIFY(!Board.Playing());
    }

    void cellSizesFitTheControl_data()
    {
        QTest::addColumn<QSize>("geometry");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("sizeFirst");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("cellHeight");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<QSize>("extent");

        for (const bool SizeFirst : {false, true}) {
            const char* Order = SizeFirst ? "size first" : "geometry first";
            // The rows fit cell = round(side / size − 2): 200 / 3 − 2 ≈ 64.7 gives 65. The font is
            // half the cell height rounded down (32), and the extent is size × (cell + 2) = 201,
            // one pixel past the control.
            QTest::addRow("200x200 size 3, %s", Order) << QSize(200, 200) << 3 << SizeFirst << 65 << 65 << 32 << QSize(201, 201);
            QTest::addRow("200x200 size 4, %s", Order) << QSize(200, 200) << 4 << SizeFirst << 48 << 48 << 24 << QSize(200, 200);
            QTest::addRow("200x200 size 5, %s", Order) << QSize(200, 200) << 5 << SizeFirst << 38 << 38 << 19 << QSize(200, 200);
            // 200 / 6 − 2 ≈ 31.3 gives 31, so the extent is 6 × 33 = 198 and a two-pixel strip of
            // the control is left outside the grid.
            QTest::addRow("200x200 size 6, %s", Order) << QSize(200, 200) << 6 << SizeFirst << 31 << 31 << 15 << QSize(198, 198);
            // Width and height fit separately: 300 / 4 − 2 = 73, and 150 / 4 − 2 = 35.5 rounds to
            // 36. The font follows the 36 height (18), and the rows take 4 × 38 = 152 pixels.
            QTest::addRow("300x150 size 4, %s", Order) << QSize(300, 150) << 4 << SizeFirst << 73 << 36 << 18 << QSize(300, 152);
        }
    }

    void cellSizesFitTheControl()
    {
        QFETCH(QSize, geometry);
        QFETCH(int, size);
        QFETCH(bool, sizeFirst);
        TPuzzleBoard Board;
        TPuzzleGame Game(Board);
        ShowAndSettle(Game);

        // Each case is run in both orders, so the fit must not depend on whether the size or the
        // geometry changed last.
        if (sizeFirst)
            Board.SetSize(size);
        Game.resize(geometry);
        if (!sizeFirst)
            Board.SetSize(size);

        QTEST(Game.CellWidth(), "cellWidth");
        QTEST(Game.CellHeight(), "cellHeight");
        QTEST(Game.font().pixelSize(), "fontHeight");
        QTEST(Game.GridExtent(), "extent");
    }

    // The owner's height never lasts; everything else of the font does, and
    // each change repaints the whole control, the height fitting at most once more.
    void fontKeepsTheFittedHeight_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("wholeRepaints");

        QFont Tall(QStringLiteral("Courier New"));
        Tall.setBold(true);
        Tall.setPixelSize(40);
        QFont Points(QStringLiteral("Courier New"));
        Points.setBold(true);
        Points.setPointSize(30);
        QFont Serif(QStringLiteral("Liberation Serif"));
        Serif.setPixelSize(24);
        QFont Italic(QStringLiteral("Courier New"));
        Italic.setBold(true);
        Italic.setItalic(true);
        Italic.setPixelSize(24);

        // A new height gives two whole repaints, one for the font and one for refitting; a name or
        // style change needs no refit and gives one.
        QTest::newRow("pixel height") << Tall << "Courier New" << true << false << 2;
        QTest::newRow("point height") << Points << "Courier New" << true << false << 2;
        QTest::newRow("name and weight") << Serif << "Liberation Serif" << false << false << 1;
        QTest::newRow("style") << Italic << "Courier New" << true << true << 1;
    }

    void fontKeepsTheFittedHeight()
    {
        QFETCH(QFont, font);
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        PrepareWaiting(Game, 4);

        Game.SetFont(font);

        QTEST(Game.font().family(), "family");
        QTEST(Game.font().bold(), "bold");
        QTEST(Game.font().italic(), "italic");
        // The owner's 40 pixels or 30 points are replaced by the height fitted to the 48-pixel
        // cells.
        QCOMPARE(Game.font().pixelSize(), 24);
        QTEST(int(Game.Marked.count(Game.rect())), "wholeRepaints");
        // Every mark from a font change covers the whole control; no partial mark is allowed.
        QCOMPARE(Game.Marked.size(), Game.Marked.count(Game.rect()));
    }

    void pressesActOnTheCellUnderThePoint_data()
    {
        QTest::addColumn<QSize>("geometry");
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QPoint>("blank");

        const QSize Square(200, 200);
        const int Left = Qt::LeftButton;
        // Size 4 on 200 x 200: cells of 48 with line bands at 48..49, 98..99, 148..149, 198..199.
        QTest::newRow("inside a tile") << Square << 4 << QPoint(10, 160) << Left << false << QPoint(0, 3);
        // A band belongs to the cell on its left: 48 / 50 and 49 / 50 both give column 0, and 160
        // / 50 gives row 3. Pressing (0, 3) slides the row and leaves the blank there.
        QTest::newRow("first pixel of a band") << Square << 4 << QPoint(48, 160) << Left << false << QPoint(0, 3);
        QTest::newRow("last pixel of a band") << Square << 4 << QPoint(49, 160) << Left << false << QPoint(0, 3);
        // 50 / 50 is column 1.
        QTest::newRow("first pixel after a band") << Square << 4 << QPoint(50, 160) << Left << false << QPoint(1, 3);
        QTest::newRow("band below a tile") << Square << 4 << QPoint(160, 49) << Left << false << QPoint(3, 0);
        // 199 / 50 is column 3 and 99 / 50 is row 1; the press slides the column down, so the
        // blank ends at (3, 1).
        QTest::newRow("corner where bands cross") << Square << 4 << QPoint(199, 99) << Left << false << QPoint(3, 1);
        // Cell (0, 0) shares no row or column with the blank at (3, 3), so nothing moves.
        QTest::newRow("off the blank's row and column") << Square << 4 << QPoint(10, 10) << Left << false << QPoint(3, 3);
        QTest::newRow("on the blank") << Square << 4 << QPoint(170, 170) << Left << false << QPoint(3, 3);
        // Any button acts, not only the left one.
        QTest::newRow("right button") << Square << 4 << QPoint(10, 160) << int(Qt::RightButton) << false << QPoint(0, 3);
        QTest::newRow("middle button") << Square << 4 << QPoint(160, 10) << int(Qt::MiddleButton) << false << QPoint(3, 0);
        // Sent alone, with no press before it, so the move here comes from the double-click event
        // itself.
        QTest::newRow("second press of a double-click") << Square << 4 << QPoint(160, 10) << Left << true << QPoint(3, 0);
        // Size 6 on 200 x 200: cells of 31, the grid ends at 198, a strip of background follows.
        QTest::newRow("size 6, last band") << Square << 6 << QPoint(197, 5) << Left << false << QPoint(5, 0);
        // 198 / 33 is 6, past the last column, so the point is in no cell.
        QTest::newRow("size 6, strip at the right") << Square << 6 << QPoint(198, 5) << Left << false << QPoint(5, 5);
        QTest::newRow("size 6, strip at the bottom") << Square << 6 << QPoint(5, 199) << Left << false << QPoint(5, 5);
        // Size 4 on 300 x 150: cells 73 wide and 36 high.
        QTest::newRow("300x150, column band") << QSize(300, 150) << 4 << QPoint(74, 140) << Left << false << QPoint(0, 3);
        // 290 / 75 is column 3 and 37 / 38 is row 0.
        QTest::newRow("300x150, row band") << QSize(300, 150) << 4 << QPoint(290, 37) << Left << false << QPoint(3, 0);
    }

    void pressesActOnTheCellUnderThePoint()
    {
        QFETCH(QSize, geometry);
        QFETCH(int, size);
        QFETCH(QPoint, point);
        QFETCH(int, button);
        QFETCH(bool, doubleClick);
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        PrepareWaiting(Game, size, geometry);

        if (doubleClick) {
            QMouseEvent Press(QEvent::MouseButtonDblClick, point, Game.mapToGlobal(point), Qt::MouseButton(button),
                              Qt::MouseButton(button), Qt::NoModifier);
            QApplication::sendEvent(&Game, &Press);
        } else {
            QTest::mousePress(&Game, Qt::MouseButton(button), Qt::NoModifier, point);
            QTest::mouseRelease(&Game, Qt::MouseButton(button), Qt::NoModifier, point);
        }

        QTEST(Blank(Board), "blank");
        QVERIFY(Board.Started()); // every press begins a waiting game
    }

    void cellAtMapsPointsOutsideToNothing_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("top-left pixel") << QPoint(0, 0) << QPoint(0, 0);
        // Plain integer division of −1 by 50 truncates to 0; these rows require (−1, −1) instead.
        QTest::newRow("left of the control") << QPoint(-1, 10) << QPoint(-1, -1);
        QTest::newRow("above the control") << QPoint(10, -1) << QPoint(-1, -1);
        QTest::newRow("last band of size 4") << QPoint(199, 199) << QPoint(3, 3);
        // 200 / 50 is 4, one past the last column of the default 4 x 4 board.
        QTest::newRow("beyond the grid") << QPoint(200, 10) << QPoint(-1, -1);
    }

    void cellAtMapsPointsOutsideToNothing()
    {
        QFETCH(QPoint, point);
        TPuzzleBoard Board;
        TPuzzleGame Game(Board);
        QTEST(Game.CellAt(point), "cell");
    }

    void keysMoveTiles_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QPoint>("blank");

        // An arrow moves the tile beside the blank in the arrow's direction: right moves the tile
        // left of the blank, so the blank goes from (3, 3) to (2, 3).
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << 1 << QPoint(2, 3);
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << 1 << QPoint(3, 2);
        // No tile lies right of the blank at column 3, so left has nothing to move.
        QTest::newRow("left against the edge") << int(Qt::Key_Left) << 0 << 1 << QPoint(3, 3);
        QTest::newRow("up against the edge") << int(Qt::Key_Up) << 0 << 1 << QPoint(3, 3);
        // Three moves take the blank from column 3 to column 0.
        QTest::newRow("held down, repeating") << int(Qt::Key_Right) << 0 << 3 << QPoint(0, 3);
        // The keypad flag alone still counts as a plain arrow.
        QTest::newRow("keypad arrow") << int(Qt::Key_Down) << int(Qt::KeypadModifier) << 1 << QPoint(3, 2);
        // Shift, Ctrl and Alt each stop the arrow from moving anything.
        QTest::newRow("with shift") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 1 << QPoint(3, 3);
        QTest::newRow("with ctrl") << int(Qt::Key_Down) << int(Qt::ControlModifier) << 1 << QPoint(3, 3);
        QTest::newRow("with alt") << int(Qt::Key_Right) << int(Qt::AltModifier) << 1 << QPoint(3, 3);
        QTest::newRow("another key") << int(Qt::Key_Space) << 0 << 1 << QPoint(3, 3);
    }

    void keysMoveTiles()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        PrepareWaiting(Game, 4);

        // A key held down repeats its key-down without releasing it.
        for (int Press = 0; Press < presses; ++Press) {
            // The last argument marks every press after the first as an auto-repeat, as a held key
            // sends them.
            QKeyEvent Down(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), Press > 0);
            QApplication::sendEvent(&Game, &Down);
        }

        QTEST(Blank(Board), "blank");
        // A game starts only when a key actually moved a tile.
        QCOMPARE(Board.Started(), Blank(Board) != QPoint(3, 3));
    }

    void pressesNeverTakeTheFocus()
    {
        TPuzzleBoard Board;
        QWidget Window;
        auto* Layout = new QVBoxLayout(&Window);
        auto* Edit = new QLineEdit(&Window);
        auto* Game = new TPuzzleGame(Board, &Window);
        Game->setFixedSize(200, 200);
        Layout->addWidget(Edit);
        Layout->addWidget(Game);
        Window.show();
        QVERIFY(QTest::qWaitForWindowActive(&Window));
        Edit->setFocus();
        Board.StartNewGame(true);
        Board.SetSize(4);

        // With TabFocus a mouse click moves tiles but leaves the focus with the line edit.
        QTest::mouseClick(Game, Qt::LeftButton, Qt::NoModifier, QPoint(10, 160));
        QCOMPARE(Blank(Board), QPoint(0, 3));
        QCOMPARE(QApplication::focusWidget(), Edit);
        // The arrows keep going to the control that has the focus.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Left);
        QCOMPARE(Blank(Board), QPoint(0, 3));

        // Tab reaches the board; the arrows then play it and keep the focus there.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Game);
        // Starting from (0, 3): Left moves the blank to (1, 3), Up finds no tile below the bottom
        // row, Right brings it back to (0, 3), Down moves it to (0, 2), and Left to (1, 2).
        for (const Qt::Key Key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left})
            QTest::keyClick(static_cast<QWidget*>(nullptr), Key);
        QCOMPARE(QApplication::focusWidget(), Game);
        QCOMPARE(Blank(Board), QPoint(1, 2));
    }

    void wheelMovesNothing()
    {
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        PrepareWaiting(Game, 4);
        const QPoint Point(170, 100);
        for (const int Delta : {120, -120}) {
            // One step up and one step down, in the blank's column, so a wheel that moved tiles
            // would move one.
            QWheelEvent Wheel(Point, Game.mapToGlobal(Point), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&Game, &Wheel);
        }
        QCOMPARE(Blank(Board), QPoint(3, 3));
        QVERIFY(!Board.Started());
        QVERIFY(Game.Marked.isEmpty());
    }

    // A move marks only its cells with their bands, and the next paint pass covers exactly that.
    void movesRepaintOnlyTheirCells_data()
    {
        QTest::addColumn<QSize>("geometry");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QList<QRect>>("marked");

        const int NoKey = 0;
        const QPoint NoPress(-1, -1);
        // The first area is the cell the tile leaves, (3, 2) at y = 100; the second is the blank's
        // old cell, where the tile lands. Each area is the 48-pixel cell with its bands, 50
        // square.
        QTest::newRow("arrow down")
            << QSize(200, 200) << 4 << int(Qt::Key_Down) << NoPress
            << QList<QRect>{QRect(150, 100, 50, 50), QRect(150, 150, 50, 50)};
        // (5, 170) is cell (0, 3); all four cells of the row are marked from left to right.
        QTest::newRow("press sliding a row")
            << QSize(200, 200) << 4 << NoKey << QPoint(5, 170)
            << QList<QRect>{QRect(0, 150, 50, 50), QRect(50, 150, 50, 50), QRect(100, 150, 50, 50), QRect(150, 150, 50, 50)};
        // Columns are 75 and rows 38, so column 2, row 3 starts at (150, 114); that row ends at
        // 152, past the 150-pixel control.
        QTest::newRow("300x150, arrow right")
            << QSize(300, 150) << 4 << int(Qt::Key_Right) << NoPress
            << QList<QRect>{QRect(150, 114, 75, 38), QRect(225, 114, 75, 38)};
        // 33-pixel columns: column 5 starts at 165, row 4 at 132 and row 5 at 165.
        QTest::newRow("size 6, arrow down")
            << QSize(200, 200) << 6 << int(Qt::Key_Down) << NoPress
            << QList<QRect>{QRect(165, 132, 33, 33), QRect(165, 165, 33, 33)};
        QTest::newRow("press that slides nothing") << QSize(200, 200) << 4 << NoKey << QPoint(5, 5) << QList<QRect>{};
        QTest::newRow("arrow against the edge") << QSize(200, 200) << 4 << int(Qt::Key_Left) << NoPress << QList<QRect>{};
    }

    void movesRepaintOnlyTheirCells()
    {
        QFETCH(QSize, geometry);
        QFETCH(int, size);
        QFETCH(int, key);
        QFETCH(QPoint, press);
        QFETCH(QList<QRect>, marked);
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        PrepareWaiting(Game, size, geometry);

        if (key != 0)
            QTest::keyClick(&Game, Qt::Key(key));
        else
            QTest::mouseClick(&Game, Qt::LeftButton, Qt::NoModifier, press);
        QCOMPARE(Game.Marked, marked);
        // Marking only queues a repaint; the paint pass comes once events are processed.
        QVERIFY(Game.Painted.isEmpty()); // nothing is painted at once

        QApplication::processEvents();
        QRegion Expected;
        for (const QRect& Rect : marked)
            Expected += Rect;
        Expected &= Game.rect(); // the last bands may lie beyond the control
        if (marked.isEmpty())
            QVERIFY(Game.Painted.isEmpty());
        else
            QCOMPARE(Game.Painted, QList<QRegion>{Expected});
    }

    void solvingMoveIsMarkedBeforeTheFinish()
    {
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        PrepareWaiting(Game, 4);
        QTest::keyClick(&Game, Qt::Key_Down);
        Game.Forget();
        QList<QRect> MarkedAtFinish;
        // Takes a copy of the marks at the moment the finish handler runs, so the test sees what
        // was marked before the game ended.
        const TSubscription Finished = Board.OnGameFinished.Subscribe([&] { MarkedAtFinish = Game.Marked; });

        QTest::keyClick(&Game, Qt::Key_Up);

        // After Down, Up moves tile 12 from (3, 3) back to (3, 2) and solves the board. The cell
        // it leaves is marked first, then its destination, and both marks come before the finish.
        QCOMPARE(MarkedAtFinish, (QList<QRect>{QRect(150, 150, 50, 50), QRect(150, 100, 50, 50)}));
        QVERIFY(!Board.Playing());
    }

    // The board shows no focus mark: a window opened over the game takes the focus from it and
    // gives it back, and nothing of the board is drawn again.
    void focusChangeRepaintsNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("focus lost") << int(QEvent::FocusOut);
        QTest::newRow("focus taken") << int(QEvent::FocusIn);
    }

    void focusChangeRepaintsNothing()
    {
        QFETCH(int, type);
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        PrepareWaiting(Game, 4);
        // Sent directly, so the window's real focus stays as it is and only the board's handling
        // is tested.
        QFocusEvent Focus(QEvent::Type(type), Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&Game, &Focus);
        QApplication::processEvents();
        QCOMPARE(Game.Painted, QList<QRegion>());
    }

    void wholeControlRepaints_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("new game") << "new game";
        QTest::newRow("same size") << "size 4";
        QTest::newRow("other size") << "size 5";
        QTest::newRow("font") << "font";
        QTest::newRow("text colour") << "colour";
        QTest::newRow("resize") << "resize";
    }

    void wholeControlRepaints()
    {
        QFETCH(QString, change);
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        PrepareWaiting(Game, 4);

        if (change == "new game") {
            Board.StartNewGame(false);
        } else if (change.startsWith("size")) {
            // "size 4" keeps the current size and "size 5" changes it; both must repaint
            // everything.
            Board.SetSize(change.mid(5).toInt());
        } else if (change == "font") {
            QFont Italic = Game.font();
            Italic.setItalic(true);
            Game.setFont(Italic);
        } else if (change == "colour") {
            QPalette Colors = Game.palette();
            Colors.setColor(QPalette::WindowText, Qt::red);
            Game.setPalette(Colors);
        } else {
            Game.resize(210, 190);
        }

        QVERIFY(!Game.Marked.isEmpty());
        // Earlier partial marks may come first, but the last mark must cover the whole control.
        QCOMPARE(Game.Marked.last(), Game.rect());
        QApplication::processEvents();
        // However many marks there were, one paint pass covers exactly the control.
        QCOMPARE(Game.Painted, QList<QRegion>{QRegion(Game.rect())});
    }

    void paintedPixels_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("color");

        const QPalette Colors = TestPalette();
        const QColor Silver(0xC0, 0xC0, 0xC0);
        // Size 4: tile (0, 0) covers 0..47, the blank (3, 3) covers 150..197.
        QTest::newRow("vertical line") << 4 << QPoint(48, 10) << Silver;
        QTest::newRow("vertical line, second pixel") << 4 << QPoint(49, 120) << Silver;
        QTest::newRow("horizontal line") << 4 << QPoint(120, 98) << Silver;
        QTest::newRow("lines crossing") << 4 << QPoint(99, 99) << Silver;
        QTest::newRow("last line, right edge") << 4 << QPoint(199, 199) << Silver;
        QTest::newRow("tile, outer top-left") << 4 << QPoint(0, 0) << Colors.color(QPalette::Light);
        QTest::newRow("tile, outer top-right") << 4 << QPoint(46, 0) << Colors.color(QPalette::Light);
        // The right and bottom outer edges are Shadow, and the top and left outer edges Light;
        // (46, 0) is still Light at the top.
        QTest::newRow("tile, outer bottom-right") << 4 << QPoint(47, 47) << Colors.color(QPalette::Shadow);
        QTest::newRow("tile, outer bottom-left") << 4 << QPoint(1, 47) << Colors.color(QPalette::Shadow);
        QTest::newRow("tile, inner top-left") << 4 << QPoint(1, 1) << Colors.color(QPalette::Button);
        QTest::newRow("tile, inner bottom-right") << 4 << QPoint(46, 46) << Colors.color(QPalette::Dark);
        QTest::newRow("tile, face") << 4 << QPoint(4, 4) << Colors.color(QPalette::Button);
        // The blank is flat Button everywhere, with no bevel or number.
        QTest::newRow("blank, top-left") << 4 << QPoint(150, 150) << Colors.color(QPalette::Button);
        QTest::newRow("blank, bottom-right") << 4 << QPoint(197, 197) << Colors.color(QPalette::Button);
        // Size 6: the grid ends at 198; the strip beyond it shows the background.
        QTest::newRow("size 6, last line") << 6 << QPoint(197, 20) << Silver;
        // The six columns end at 6 × 33 = 198, so x = 198 and 199 are background.
        QTest::newRow("size 6, strip at the right") << 6 << QPoint(198, 20) << Colors.color(QPalette::Base);
        QTest::newRow("size 6, strip's far pixel") << 6 << QPoint(199, 197) << Colors.color(QPalette::Base);
        QTest::newRow("size 6, strip below") << 6 << QPoint(20, 199) << Colors.color(QPalette::Base);
        QTest::newRow("size 6, strip's corner") << 6 << QPoint(199, 199) << Colors.color(QPalette::Base);
    }

    void paintedPixels()
    {
        QFETCH(int, size);
        QFETCH(QPoint, point);
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        Game.setPalette(TestPalette());
        PrepareWaiting(Game, size);

        // grab renders through paintEvent, so the pixels come from the same code as on screen.
        const QImage Image = Game.grab().toImage();
        // Also writes the grab as board-size-N.png into the working directory.
        Image.save(QStringLiteral("board-size-%1.png").arg(size));

        QTEST(Image.pixelColor(point), "color");
    }

    void tileFacesFollowTheirLook_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("palette") << "palette";
        QTest::newRow("cell size") << "size 3";
        QTest::newRow("widget size") << "resize";
    }

    // Every tile shows one face drawn once; after a change of colours or of the cells' size
    // the next paint must show a face drawn for them, not the one drawn before.
    void tileFacesFollowTheirLook()
    {
        QFETCH(QString, change);
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        QPalette Colors = TestPalette();
        Game.setPalette(Colors);
        PrepareWaiting(Game, 4);
        // This first grab draws the tile faces with the old palette and cell size, so a face kept
        // from then would show in the second grab.
        Game.grab();

        if (change == "palette") {
            // The new Button and Shadow differ from every old colour, so an old face fails both
            // checks.
            Colors.setColor(QPalette::Button, QColor(0x33, 0x66, 0x99));
            Colors.setColor(QPalette::Shadow, QColor(0x99, 0x00, 0x33));
            Game.setPalette(Colors);
        } else if (change == "resize") {
            Game.resize(240, 240);
        } else {
            Board.SetSize(3);
        }
        const QImage Image = Game.grab().toImage();

        // Read after the change, so it gives the new cell's place and size for size 3 or the 240 x
        // 240 control.
        const QRect Tile = Game.CellRect(0, 0);
        QCOMPARE(Image.pixelColor(Tile.bottomRight()), Colors.color(QPalette::Shadow));
        QCOMPARE(Image.pixelColor(Tile.topLeft() + QPoint(4, 4)), Colors.color(QPalette::Button));
        QCOMPARE(Image.pixelColor(Tile.topLeft()), Colors.color(QPalette::Light));
    }

    void tilesShowTheirNumbers()
    {
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        Game.setPalette(TestPalette());
        PrepareWaiting(Game, 4);
        const QImage Image = Game.grab().toImage();
        const QColor Text = TestPalette().color(QPalette::WindowText);

        // Counts only pixels exactly equal to the text colour; the bevel and face colours never
        // match it.
        auto TextPixels = [&](int Col, int Row) {
            const QRect Cell = Game.CellRect(Col, Row);
            int Count = 0;
            for (int Y = Cell.top(); Y <= Cell.bottom(); ++Y)
                for (int X = Cell.left(); X <= Cell.right(); ++X)
                    Count += Image.pixelColor(X, Y) == Text;
            return Count;
        };
        QVERIFY(TextPixels(0, 0) > 20);               // "1"
        // Tile (1, 2) holds 10, whose two digits cover more pixels than the single digit of tile
        // 1.
        QVERIFY(TextPixels(1, 2) > TextPixels(0, 0)); // "10" has two digits
        QCOMPARE(TextPixels(3, 3), 0);                // the blank
    }

    void linesTurnGreyOnASilverBackground()
    {
        TPuzzleBoard Board;
        TProbeGame Game(Board);
        QPalette Colors = TestPalette();
        // Same value as the silver line colour, so lines drawn in silver would vanish into the
        // background.
        Colors.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        Game.setPalette(Colors);
        PrepareWaiting(Game, 6);
        const QImage Image = Game.grab().toImage();
        // For size 6 the first band starts at x = 31; on this background it is drawn in 808080
        // instead of silver.
        QCOMPARE(Image.pixelColor(31, 10), QColor(0x80, 0x80, 0x80));
        // x = 199 lies in the strip past the 198-pixel grid, so it shows the silver Base.
        QCOMPARE(Image.pixelColor(199, 10), QColor(0xC0, 0xC0, 0xC0));
    }
};

QTEST_MAIN(TPuzzleGameTest)
#include "PuzzleGameTest.moc"
