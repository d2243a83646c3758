// The real program under a desktop that manages windows, as players run it: an X11 window
// manager (openbox) or a Wayland compositor (mutter or sway, nested in the X display), the
// desktop named by ZORVAK_DESKTOP. The drop-down opens beside "Obtížnost"; each secondary window opens
// in its place (on X11 the program's, on Wayland the compositor's) and stays above the main
// window when that is clicked; and after each the arrows still move tiles. The steps build on each other and run in order on one
// program. Where the windows are is read from screenshots, which work alike on both.
//
// A mutter that cannot nest (mutter 49 and later) runs headless: no screenshot sees its
// windows. There the program's protocol log tells what can be known: the main window and each
// secondary window mapped (a secondary one as a dialog of the main window), the drop-down an
// xdg_popup of the main window at its place beside "Obtížnost", each window closing on its click,
// and "Konec" ending the program. What the windows look like, and that they stay in front, are
// tried where mutter nests.

#include "GameLooks.h"
#include "XSession.h"

#include <QTest>

#include <QMap>

#include <algorithm>

namespace {

const QRgb FaceRgb = qRgb(0xDD, 0xDD, 0xDD);
const QSize MainSize(333, 281);

// Points of the main window, from its top-left corner.
const QPoint NovaButon(56, 52);
const QPoint ObtizButon(56, 116);
const QPoint BestButon(56, 148);
const QPoint HelpButon(56, 180);
const QPoint AboutButon(56, 212);
const QPoint KonecButon(56, 244);
const QRect BoardArea(112, 56, 200, 200);
// Where the drop-down opens beside "Obtížnost", and the middle of its "Lehká".
const QPoint DropDownCorner(96, 105);
const QPoint LehkaToggle(96 + 1 + 40, 105 + 1 + 12);
// Bare face of the main window, for clicks that must hit no control.
const QList<QPoint> BareFace{QPoint(8, 30), QPoint(320, 30), QPoint(8, 268), QPoint(320, 268), QPoint(100, 268)};

struct TSecondary {
    const char* Name;
    QPoint Button;
    QSize Size;
    // A point of the window that closes it when clicked, from its top-left corner.
    QPoint Closer;
};

const TSecondary BestPlayers{"BestForm", BestButon, QSize(305, 177), QPoint(6, 170)};
const TSecondary Help{"HelpForm", HelpButon, QSize(289, 433), QPoint(144, 216)};
const TSecondary About{"AboutForm", AboutButon, QSize(217, 113), QPoint(108, 56)};

// The titles the compositor learns of the windows.
const QMap<QString, QString> Titles{{QStringLiteral("BestForm"), QStringLiteral("Nejlepší hráči")},
                                    {QStringLiteral("HelpForm"), QStringLiteral("Nápověda")},
                                    {QStringLiteral("AboutForm"), QStringLiteral("About...")}};
const QString MainTitle = QStringLiteral("Zorvak");

QString Describe(const QRect& Rect)
{
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(Rect.width()).arg(Rect.height()).arg(Rect.x()).arg(Rect.y());
}

} // namespace

class TDesktopTest : public QObject {
    Q_OBJECT

    TXSession Session{QSize(1024, 768), TXSession::DesktopFromEnvironment()};
    quint64 Window = 0;
    // The main window's top-left corner on the screen.
    QPoint At;

    QImage Shot(const QRect& Area) { return Session.Screenshot(Area.translated(At)); }
    QPoint Screen(QPoint InWindow) const { return At + InWindow; }
    QRect MainRect() const { return QRect(At, MainSize); }

    void SecondaryWindow(const TSecondary& Which);
    void ArrowMovesATile();
    // The same steps where the compositor runs headless, from the protocol log.
    void HeadlessMainWindow();
    void HeadlessDropDown();
    void HeadlessSecondaryWindow(const TSecondary& Which);
    // Waits for a mapped window of the title; its index in the log, or -1.
    int MappedWindow(const QString& Title);

private slots:
    void initTestCase();
    void mainWindowAppears();
    void dropDownOpensBesideItsButton();
    void bestPlayersStaysAboveTheMainWindow() { SecondaryWindow(BestPlayers); }
    void helpStaysAboveTheMainWindow() { SecondaryWindow(Help); }
    void aboutStaysAboveTheMainWindow() { SecondaryWindow(About); }
    void konecEnds();
    void cleanup() { Session.NoteTestEnd(); }
    void cleanupTestCase() { Session.Finish(); }
};

void TDesktopTest::initTestCase()
{
    qInfo().noquote() << "desktop:" << (Session.Headless() ? QStringLiteral("mutter (Wayland, headless)") : TXSession::DesktopName(Session.Desktop()));
    const QStringList Missing = TXSession::MissingTools(Session.Desktop());
    if (!Missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing: ") + Missing.join(QLatin1Char(' '))));
    QVERIFY2(Session.StartDisplay(), qPrintable(Session.Error()));
    QVERIFY2(Session.StartProgram(QStringLiteral(ZORVAK_PROGRAM)), qPrintable(Session.Error()));
}

void TDesktopTest::mainWindowAppears()
{
    if (Session.Headless())
        return HeadlessMainWindow();
    QVERIFY2(TXSession::WaitUntil([&] { return FindMainWindow(Session.Screenshot()).x() >= 0; }, 30000),
             qPrintable(QStringLiteral("no main window on the screen; the program said: ") + Session.Output()));
    At = FindMainWindow(Session.Screenshot());
    if (!Session.Wayland()) {
        // The window manager leaves the window at its built-in place.
        Window = Session.WaitForWindow(QStringLiteral("Zorvak"));
        QVERIFY(Window);
        QCOMPARE(Session.WindowGeometry(Window), QRect(QPoint(200, 126), MainSize));
        QCOMPARE(At, QPoint(200, 126));
    }
    // A game in progress, so that the arrows move tiles.
    const QImage Solved = Shot(BoardArea);
    Session.Click(Screen(NovaButon));
    QVERIFY2(TXSession::WaitUntil([&] { return Shot(BoardArea) != Solved; }), "\"Nová hra\" shuffled nothing");
}

void TDesktopTest::dropDownOpensBesideItsButton()
{
    if (Session.Headless())
        return HeadlessDropDown();
    Session.Click(Screen(ObtizButon));
    const QRect Expected(Screen(DropDownCorner), QSize(82, 79));
    QRect Found;
    const bool Opened = TXSession::WaitUntil([&] {
        Found = FindPanelWindow(Session.Screenshot(), Expected.size());
        return Found.isValid();
    });
    Session.Screenshot().save(QStringLiteral("desktop_%1_dropdown.png").arg(qEnvironmentVariable("ZORVAK_DESKTOP")));
    QVERIFY2(Opened, "no drop-down on the screen");
    QVERIFY2(Found == Expected, qPrintable(QStringLiteral("the drop-down is %1, not %2 beside \"Obtížnost\"").arg(Describe(Found), Describe(Expected))));
    if (!Session.Wayland()) {
        // Not managed: no frame, no taskbar entry, no call for attention.
        const quint64 DropDown = Session.WaitForWindow(QStringLiteral("ExplorerPopup"));
        QVERIFY(DropDown);
        QVERIFY2(Session.OverrideRedirect(DropDown), "the window manager manages the drop-down");
    }
    Session.Click(Screen(LehkaToggle));
    // Away from the board, where a compositor that draws the pointer would spoil a blank cell.
    Session.MoveMouse(MainRect().bottomRight() + QPoint(40, 40));
    QVERIFY2(TXSession::WaitUntil([&] { return !FindPanelWindow(Session.Screenshot(), Expected.size()).isValid(); }),
             "choosing \"Lehká\" left the drop-down open");
    // A game runs, so a new one is shuffled at 3 x 3.
    QVERIFY2(TXSession::WaitUntil([&] { return BlankCell(Shot(BoardArea), 3).x() >= 0; }), "no 3 x 3 board");
    ArrowMovesATile();
}

void TDesktopTest::SecondaryWindow(const TSecondary& Which)
{
    if (Session.Headless())
        return HeadlessSecondaryWindow(Which);
    Session.Click(Screen(Which.Button));
    QRect Found;
    const bool Shown = TXSession::WaitUntil([&] {
        Found = FindPanelWindow(Session.Screenshot(), Which.Size);
        return Found.isValid();
    });
    Session.Screenshot().save(QStringLiteral("desktop_%1_%2.png").arg(qEnvironmentVariable("ZORVAK_DESKTOP"), QString::fromLatin1(Which.Name)));
    QVERIFY2(Shown, qPrintable(QStringLiteral("%1 is not on the screen").arg(QString::fromLatin1(Which.Name))));

    if (Session.Wayland()) {
        // The compositor places it as it likes; mutter 43 puts it beside the main window
        // rather than over it. Then the compositor's own move (Super and a drag) brings the
        // main window under it, partly: a drag the program's modal state does not stop.
        if (!Found.intersects(MainRect())) {
            const QPoint Target(std::max(0, Found.x() - 200), std::max(0, Found.y() - 150));
            QPoint Grip(-1, -1);
            for (const QPoint& Point : BareFace)
                if (!Found.contains(Screen(Point)) && !Found.contains(Target + Point)) {
                    Grip = Point;
                    break;
                }
            QVERIFY(Grip.x() >= 0);
            Session.Drag(Screen(Grip), Target + Grip, QStringLiteral("super"));
            QVERIFY2(TXSession::WaitUntil([&] {
                         const QImage Corner = Session.Screenshot(QRect(Target, QSize(7, 23)));
                         return Corner.pixel(0, 0) == qRgb(0, 0, 0) && Corner.pixel(1, 1) == qRgb(255, 255, 255)
                             && Corner.pixel(6, 22) == FaceRgb;
                     }),
                     "the main window did not move under the secondary window");
            At = Target;
            QVERIFY(Found.intersects(MainRect()));
        }
    } else {
        // Exactly where the program puts it; transient for the main window.
        const QRect Desktop(QPoint(0, 0), Session.ScreenSize());
        const QPoint Expected = Which.Name == BestPlayers.Name
            ? At + QPoint(10, 45)
            : QPoint((Desktop.width() - Which.Size.width()) / 2, (Desktop.height() - Which.Size.height()) / 2);
        QCOMPARE(Found.topLeft(), Expected);
        const quint64 Own = Session.WaitForWindow(QString::fromLatin1(Which.Name));
        QVERIFY(Own);
        QCOMPARE(Session.TransientFor(Own), Window);
    }

    // A click on the main window, where the secondary window leaves it bare, raises nothing
    // above the modal window: it stays on the screen whole.
    QPoint Bare(-1, -1);
    for (const QPoint& Point : BareFace)
        if (!Found.contains(Screen(Point))) {
            Bare = Screen(Point);
            break;
        }
    QVERIFY(Bare.x() >= 0);
    Session.Click(Bare);
    // Then off both windows, so that a compositor that draws the pointer leaves their edges bare.
    Session.MoveMouse(MainRect().united(Found).bottomRight() + QPoint(40, 40));
    const auto InFront = [&] { return FindPanelWindow(Session.Screenshot(), Which.Size) == Found; };
    const bool Hidden = TXSession::WaitUntil([&] { return !InFront(); }, 1500);
    if (Hidden)
        Session.Screenshot().save(QStringLiteral("desktop_%1_%2_hidden.png").arg(qEnvironmentVariable("ZORVAK_DESKTOP"), QString::fromLatin1(Which.Name)));
    // sway raises the main window over it: the game shows the modal window again, in its
    // place. Every other desktop keeps it in front.
    if (Session.Desktop() == TDesktop::Sway)
        QVERIFY2(!Hidden || TXSession::WaitUntil(InFront),
                 qPrintable(QStringLiteral("%1 stayed behind the main window after a click on it").arg(QString::fromLatin1(Which.Name))));
    else
        QVERIFY2(!Hidden, qPrintable(QStringLiteral("%1 went behind the main window after a click on it").arg(QString::fromLatin1(Which.Name))));

    // On a busy machine sway may raise the main window later than the wait above: the click
    // that closes must find the window whole in front.
    QVERIFY2(TXSession::WaitUntil(InFront),
             qPrintable(QStringLiteral("%1 is not in front to be closed").arg(QString::fromLatin1(Which.Name))));
    Session.Click(Found.topLeft() + Which.Closer);
    Session.MoveMouse(MainRect().united(Found).bottomRight() + QPoint(40, 40));
    // Gone, not merely behind the main window: none of its face is left beside it, just inside
    // its corners and the middles of its edges (a compositor may leave the pointer in its middle).
    const auto Closed = [&] {
        const QImage Screen = Session.Screenshot();
        if (FindPanelWindow(Screen, Which.Size).isValid())
            return false;
        const QRect Inside = Found.adjusted(1, 1, -1, -1);
        for (const QPoint& Point : {Inside.topLeft(), Inside.topRight(), Inside.bottomLeft(), Inside.bottomRight(),
                                    QPoint(Inside.center().x(), Inside.top()), QPoint(Inside.center().x(), Inside.bottom()),
                                    QPoint(Inside.left(), Inside.center().y()), QPoint(Inside.right(), Inside.center().y())})
            if (!MainRect().contains(Point) && Screen.pixel(Point) == FaceRgb)
                return false;
        return true;
    };
    QVERIFY2(TXSession::WaitUntil(Closed),
             qPrintable(QStringLiteral("%1 did not close on a click").arg(QString::fromLatin1(Which.Name))));
    ArrowMovesATile();
}

// The keyboard is the main window's again: an arrow moves a tile, the pointer away.
void TDesktopTest::ArrowMovesATile()
{
    Session.MoveMouse(MainRect().bottomRight() + QPoint(40, 40));
    // A compositor may still be fading out the window just closed over the board.
    QPoint Blank;
    QVERIFY2(TXSession::WaitUntil([&] {
                 Blank = BlankCell(Shot(BoardArea), 3);
                 return Blank.x() >= 0;
             }),
             "no 3 x 3 board");
    const bool Left = Blank.x() < 2;
    Session.Key(Left ? QStringLiteral("Left") : QStringLiteral("Right"));
    const QPoint Moved = Blank + QPoint(Left ? 1 : -1, 0);
    QVERIFY2(TXSession::WaitUntil([&] { return BlankCell(Shot(BoardArea), 3) == Moved; }), "the arrow moved no tile");
}

int TDesktopTest::MappedWindow(const QString& Title)
{
    int Index = -1;
    TXSession::WaitUntil([&] {
        const TWaylandLog Log = Session.ProtocolLog();
        Index = Log.Find(Title);
        return Index >= 0 && Log.Windows()[Index].Mapped;
    },
                         30000);
    return Index;
}

void TDesktopTest::HeadlessMainWindow()
{
    const int Main = MappedWindow(MainTitle);
    QVERIFY2(Main >= 0, "the main window was not mapped");
    const TWaylandLog Log = Session.ProtocolLog();
    QCOMPARE(Log.Windows()[Main].Geometry.size(), MainSize);
    At = Session.Locate(Log.Windows()[Main].Surface);
    QVERIFY2(At.x() >= 0, "the pointer did not find the main window");
    qInfo() << "the main window is at" << At;
    Session.Click(Screen(NovaButon));
}

void TDesktopTest::HeadlessDropDown()
{
    const int Main = Session.ProtocolLog().Find(MainTitle);
    QVERIFY(Main >= 0);
    Session.Click(Screen(ObtizButon));
    int Popup = -1;
    QVERIFY2(TXSession::WaitUntil([&] {
                 const TWaylandLog Log = Session.ProtocolLog();
                 Popup = Log.LivingPopup();
                 return Popup >= 0 && Log.Windows()[Popup].Mapped;
             }),
             "no drop-down was mapped");
    const TWaylandLog::TWindow DropDown = Session.ProtocolLog().Windows()[Popup];
    QCOMPARE(DropDown.Parent, Main);
    const QRect Expected(DropDownCorner, QSize(82, 79));
    QVERIFY2(DropDown.PopupPlace == Expected,
             qPrintable(QStringLiteral("the drop-down is %1, not %2 beside \"Obtížnost\"").arg(Describe(DropDown.PopupPlace), Describe(Expected))));
    Session.Click(Screen(LehkaToggle));
    QVERIFY2(TXSession::WaitUntil([&] { return Session.ProtocolLog().Windows()[Popup].Destroyed; }),
             "choosing \"Lehká\" left the drop-down open");
}

void TDesktopTest::HeadlessSecondaryWindow(const TSecondary& Which)
{
    const int Main = Session.ProtocolLog().Find(MainTitle);
    QVERIFY(Main >= 0);
    Session.Click(Screen(Which.Button));
    const QString Title = Titles[QString::fromLatin1(Which.Name)];
    const int Own = MappedWindow(Title);
    QVERIFY2(Own >= 0, qPrintable(QStringLiteral("%1 was not mapped").arg(QString::fromLatin1(Which.Name))));
    const TWaylandLog::TWindow Window = Session.ProtocolLog().Windows()[Own];
    QCOMPARE(Window.Parent, Main);
    QCOMPARE(Window.Geometry.size(), Which.Size);
    const QPoint Place = Session.Locate(Window.Surface);
    QVERIFY2(Place.x() >= 0, qPrintable(QStringLiteral("the pointer did not find %1").arg(QString::fromLatin1(Which.Name))));
    qInfo().noquote() << Which.Name << "is at" << Place;
    Session.Click(Place + Which.Closer);
    QVERIFY2(TXSession::WaitUntil([&] { return Session.ProtocolLog().Windows()[Own].Destroyed; }),
             qPrintable(QStringLiteral("%1 did not close on a click").arg(QString::fromLatin1(Which.Name))));
}

void TDesktopTest::konecEnds()
{
    Session.Click(Screen(KonecButon));
    QVERIFY2(Session.WaitForExit(), "still running after Konec");
    QCOMPARE(Session.ExitStatus(), QProcess::NormalExit);
    QCOMPARE(Session.ExitCode(), 0);
}

QTEST_GUILESS_MAIN(TDesktopTest)
#include "DesktopTest.moc"
