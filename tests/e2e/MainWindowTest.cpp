// The real program on a private X display, played through the mouse and keys: where the
// window appears, the clock, moves, the pause, the drop-down, the title-strip drag and the end.
// The steps build on each other and run in order on one program.

#include "GameLooks.h"
#include "XSession.h"

#include "art/Art.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const QRgb FaceRgb = qRgb(0xDD, 0xDD, 0xDD);

// Points of the window, from its top-left corner.
const QPoint NovaButon(56, 52);
const QPoint PauzaButon(56, 84);
const QPoint ObtizButon(56, 116);
const QPoint BestButon(56, 148);
const QPoint KonecButon(56, 244);
// "Nejlepší..." in the window, and a point on the best-players window's bare panel above it.
const QRect BestButonArea(16, 136, 80, 25);
const QPoint BareBestPanelOverBestButon(20, 150);
// Where "Čas:" stands, and the row above its box that the caron of its "Č" reaches into.
const QRect CasLabelArea(144, 34, 30, 14);
const QRect BoardArea(112, 56, 200, 200);
const QRect PictureArea(112, 64, 200, 187);
const QRect CountArea(184, 34, 60, 15);
// Where the drop-down opens, and the middle of its "Lehká".
const QPoint DropDownCorner(96, 105);
const QPoint LehkaToggle(96 + 1 + 40, 105 + 1 + 12);

bool Same(QRgb A, QRgb B)
{
    return (A & RGB_MASK) == (B & RGB_MASK);
}

QPoint CellCentre(int Col, int Row, int Size)
{
    const int Cell = (200 - (Size - 1) * 2) / Size;
    return BoardArea.topLeft() + QPoint(Col * (Cell + 2) + Cell / 2, Row * (Cell + 2) + Cell / 2);
}

} // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

    TXSession Session;
    quint64 Window = 0;
    // The window's top-left corner on the screen.
    QPoint At;

    QImage Shot(const QRect& Area) { return Session.Screenshot(Area.translated(At)); }
    QPoint Screen(QPoint InWindow) const { return At + InWindow; }

private slots:
    void initTestCase();
    void appearsAtItsPlace();
    void iconComesInSeveralSizes();
    void clockCaptionShowsTheWholeCaron();
    void newGameStartsTheCount();
    void arrowsAndClicksMoveTiles();
    void pauseCoversTheBoard();
    void difficultyFromTheDropDown();
    void arrowsAfterTheDropDownWithThePointerElsewhere();
    void buttonUnderThePointerAfterBestPlayersClose();
    void titleStripDragsTheWindow();
    void konecEndsAndStoresThePosition();
    void cleanup() { Session.NoteTestEnd(); }
    void cleanupTestCase() { Session.Finish(); }
};

void TMainWindowTest::initTestCase()
{
    const QStringList Missing = TXSession::MissingTools();
    if (!Missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing: ") + Missing.join(QLatin1Char(' '))));
    QVERIFY2(Session.StartDisplay(), qPrintable(Session.Error()));
    QVERIFY(Session.StoreText().isEmpty());
    QVERIFY2(Session.StartProgram(QStringLiteral(ZORVAK_PROGRAM)), qPrintable(Session.Error()));
}

void TMainWindowTest::appearsAtItsPlace()
{
    Window = Session.WaitForWindow(QStringLiteral("Zorvak"));
    QVERIFY2(Window, qPrintable(Session.Output()));
    const QRect Geometry = Session.WindowGeometry(Window);
    QCOMPARE(Geometry, QRect(200, 126, 333, 281));
    At = Geometry.topLeft();
    // Painted: the frame's corner, the face and the solved board's blank cell.
    QVERIFY(TXSession::WaitUntil([&] {
        const QImage Look = Shot(QRect(0, 0, 333, 281));
        return !Look.isNull() && Same(Look.pixel(0, 0), qRgb(0, 0, 0)) && Same(Look.pixel(1, 1), qRgb(255, 255, 255))
            && Same(Look.pixel(10, 30), FaceRgb) && BlankCell(Look.copy(BoardArea), 4) == QPoint(3, 3);
    }));
}

// Taskbars and switchers pick the size they show; each is there, so none is blurred.
void TMainWindowTest::iconComesInSeveralSizes()
{
    const QList<QSize> Sizes = Session.IconSizes(Window);
    for (const int Side : {32, 48, 64, 128})
        QVERIFY2(Sizes.contains(QSize(Side, Side)), qPrintable(QStringLiteral("no %1 x %1 icon").arg(Side)));
}

void TMainWindowTest::clockCaptionShowsTheWholeCaron()
{
    const QImage Caption = Shot(CasLabelArea.adjusted(0, -2, 0, 0));
    Caption.save(QStringLiteral("main_window_cas.png"));
    // Row 33 holds the caron's ink; row 32 above it is the bare face.
    int Caron = 0;
    for (int X = 0; X < 10; ++X) {
        QVERIFY(Same(Caption.pixel(X, 0), FaceRgb));
        if (qGray(Caption.pixel(X, 1)) < 0xB0)
            ++Caron;
    }
    QVERIFY2(Caron > 0, "the caron of \"Č\" is cut off");
}

void TMainWindowTest::newGameStartsTheCount()
{
    const QImage Solved = Shot(BoardArea);
    const QImage Zero = Shot(CountArea);
    Session.Click(Screen(NovaButon));
    QVERIFY(TXSession::WaitUntil([&] { return Shot(BoardArea) != Solved; }));
    // "000" turns into "1" a second later.
    QVERIFY(TXSession::WaitUntil([&] { return Shot(CountArea) != Zero; }, 5000));
}

void TMainWindowTest::arrowsAndClicksMoveTiles()
{
    const QPoint Blank = BlankCell(Shot(BoardArea), 4);
    QVERIFY(Blank.x() >= 0);
    // The tile beside the blank slides into it: the blank goes the other way.
    const bool Left = Blank.x() < 3;
    Session.Key(Left ? QStringLiteral("Left") : QStringLiteral("Right"));
    const QPoint Moved = Blank + QPoint(Left ? 1 : -1, 0);
    QVERIFY(TXSession::WaitUntil([&] { return BlankCell(Shot(BoardArea), 4) == Moved; }));

    // A press on the far end of the blank's column slides the whole column.
    const QPoint Far(Moved.x(), Moved.y() < 2 ? 3 : 0);
    Session.Click(Screen(CellCentre(Far.x(), Far.y(), 4)));
    QVERIFY(TXSession::WaitUntil([&] { return BlankCell(Shot(BoardArea), 4) == Far; }));
}

void TMainWindowTest::pauseCoversTheBoard()
{
    const QImage Board = Shot(BoardArea);
    const QPoint Blank = BlankCell(Board, 4);
    const QImage Picture = PausePicture().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!Picture.isNull());
    Session.Click(Screen(PauzaButon));
    QVERIFY(TXSession::WaitUntil([&] { return Shot(PictureArea) == Picture; }));
    // Covered, the board takes no arrows, not even one that would move a tile.
    Session.Key(Blank.x() < 3 ? QStringLiteral("Left") : QStringLiteral("Right"));
    Session.Click(Screen(PauzaButon));
    QVERIFY(TXSession::WaitUntil([&] { return Shot(BoardArea) == Board; }));
}

void TMainWindowTest::difficultyFromTheDropDown()
{
    Session.Click(Screen(ObtizButon));
    // The panel's black frame and the face inside it.
    QVERIFY(TXSession::WaitUntil([&] {
        const QImage Corner = Shot(QRect(DropDownCorner, QSize(2, 2)));
        return Same(Corner.pixel(0, 0), qRgb(0, 0, 0)) && Same(Corner.pixel(1, 1), FaceRgb);
    }));
    Session.Click(Screen(LehkaToggle));
    QVERIFY(TXSession::WaitUntil([&] { return Session.StoredValue(QStringLiteral("options"), QStringLiteral("obtiz")) == QStringLiteral("3"); }));
    // A game runs, so a new one is shuffled at 3 x 3: one blank among nine cells.
    QVERIFY(TXSession::WaitUntil([&] { return BlankCell(Shot(BoardArea), 3).x() >= 0; }));
}

// Chosen with the pointer, the difficulty leaves the keyboard with the main window: an arrow
// moves a tile with the pointer far from the window.
void TMainWindowTest::arrowsAfterTheDropDownWithThePointerElsewhere()
{
    Session.Click(Screen(ObtizButon));
    QVERIFY(TXSession::WaitUntil([&] { return Same(Shot(QRect(DropDownCorner, QSize(1, 1))).pixel(0, 0), qRgb(0, 0, 0)); }));
    Session.Click(Screen(LehkaToggle));
    QVERIFY(TXSession::WaitUntil([&] { return Same(Shot(QRect(DropDownCorner, QSize(1, 1))).pixel(0, 0), FaceRgb); }));
    Session.MoveMouse(QPoint(Session.ScreenSize().width() - 5, Session.ScreenSize().height() - 5));
    QVERIFY(TXSession::WaitUntil([&] { return BlankCell(Shot(BoardArea), 3).x() >= 0; }));
    const QPoint Blank = BlankCell(Shot(BoardArea), 3);
    const bool Left = Blank.x() < 2;
    Session.Key(Left ? QStringLiteral("Left") : QStringLiteral("Right"));
    const QPoint Moved = Blank + QPoint(Left ? 1 : -1, 0);
    QVERIFY2(TXSession::WaitUntil([&] { return BlankCell(Shot(BoardArea), 3) == Moved; }, 5000),
             "the arrow moved no tile");
}

// The best-players window closes by a click on its panel where "Nejlepší..." lies below: the
// button shows its over picture at once, the pointer not moved.
void TMainWindowTest::buttonUnderThePointerAfterBestPlayersClose()
{
    const QImage Up = Shot(BestButonArea);
    Session.Click(Screen(BestButon));
    const quint64 Best = Session.WaitForWindow(QStringLiteral("BestForm"));
    QVERIFY(Best);
    // The main window's dialog: kept above it, no taskbar entry of its own.
    QCOMPARE(Session.TransientFor(Best), Window);
    QVERIFY(TXSession::WaitUntil([&] { return Same(Shot(QRect(QPoint(10, 45), QSize(1, 1))).pixel(0, 0), qRgb(0, 0, 0)); }));
    Session.Click(Screen(BareBestPanelOverBestButon));
    QVERIFY(TXSession::WaitUntil([&] { return !Session.WaitForWindow(QStringLiteral("BestForm"), 200); }));
    // The over picture's glow ring: dark down the left edge, where the up picture has the face.
    QVERIFY(Same(Up.pixel(0, 10), FaceRgb));
    const bool Over = TXSession::WaitUntil([&] { return qGray(Shot(BestButonArea).pixel(0, 10)) < 0x40; }, 3000);
    Shot(BestButonArea).save(QStringLiteral("best_button_after_close.png"));
    QVERIFY2(Over, "the button under the pointer shows its up picture");
}

void TMainWindowTest::titleStripDragsTheWindow()
{
    // Row 22 is the window's face: nothing moves. The drag after it, in row 21, moves the
    // window; once that has happened, the first one has surely been handled too.
    Session.Drag(Screen(QPoint(60, 22)), Screen(QPoint(100, 42)));
    Session.Drag(Screen(QPoint(60, 21)), Screen(QPoint(110, 51)));
    const QPoint Expected = At + QPoint(50, 30);
    QVERIFY(TXSession::WaitUntil([&] { return Session.WindowGeometry(Window).topLeft() == Expected; }));
    At = Expected;
    QCOMPARE(Session.WindowGeometry(Window).size(), QSize(333, 281));
}

void TMainWindowTest::konecEndsAndStoresThePosition()
{
    Session.Click(Screen(KonecButon));
    QVERIFY2(Session.WaitForExit(), "still running after Konec");
    QCOMPARE(Session.ExitStatus(), QProcess::NormalExit);
    QCOMPARE(Session.ExitCode(), 0);
    QCOMPARE(Session.StoredValue(QStringLiteral("OPTIONS"), QStringLiteral("topa")), QString::number(At.y()));
    QCOMPARE(Session.StoredValue(QStringLiteral("OPTIONS"), QStringLiteral("lefta")), QString::number(At.x()));
    QCOMPARE(Session.StoredValue(QStringLiteral("options"), QStringLiteral("obtiz")), QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TMainWindowTest)
#include "MainWindowTest.moc"
