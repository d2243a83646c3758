// The real program on a nested sway with two outputs side by side: X11-1 1024 x 768 at scale
// 2 (512 x 384 of sway's layout) and X11-2 1280 x 1024 at scale 1, in windows at (0, 0) and
// (1024, 0) of the X display. sway places the windows; the test moves the main window with
// sway's own command to either output and finds the windows on screenshots, as what each step
// changes: the main window drawn whole at the output's scale, the drop-down just right of
// "Obtížnost" at that scale. At an output's edge (sway keeps a pop-up within the output that
// holds the window's middle, also for a window across both) the drop-down's place is read from
// what the program heard of sway (WAYLAND_DEBUG).

#include "GameLooks.h"
#include "XSession.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

const QRect Output1(0, 0, 1024, 768);
const QRect Output2(1024, 0, 1280, 1024);
// Where a point of sway's layout shows on the X display.
QPoint OnDisplay(QPointF Layout)
{
    if (Layout.x() < 512)
        return (Layout * 2).toPoint();
    return Layout.toPoint() + QPoint(512, 0);
}

QString Describe(const QRect& Rect)
{
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(Rect.width()).arg(Rect.height()).arg(Rect.x()).arg(Rect.y());
}

} // namespace

class TSwayOutputsTest : public QObject {
    Q_OBJECT

    TXSession Session{QSize(Output1.width() + Output2.width(), Output2.height()), TDesktop::Sway};
    // Where the pointer touches no window of the game, at the bottom-right corner of each
    // output: sway moves the keyboard to the output under the pointer, and closes the
    // drop-down of a window that loses it.
    static QPoint Away(QPoint Near) { return Near.x() < Output2.x() ? QPoint(1010, 754) : QPoint(2290, 1010); }

    // The screen once nothing has changed on it for a second; null if it never settles.
    QImage Settled();
    // Starts the program with Extra and moves its main window to Layout (sway's layout);
    // the screen before the start. The window opens on the output of OpenOn (the display's),
    // which has the pointer, else on that of Layout.
    bool StartAt(QPointF Layout, const QProcessEnvironment& Extra, QImage& Empty, std::optional<QPoint> OpenOn = {});
    // Opens the drop-down and finds it as what the click changed; empty if nothing did.
    QRect DropDown(QPointF Window, QImage& Shot);

private slots:
    void initTestCase();
    void dropDownBesideItsButton_data();
    void dropDownBesideItsButton();
    void dropDownAtAnOutputsEdge_data();
    void dropDownAtAnOutputsEdge();
    void anchorAtTheFactorOfTheWindowsScreen();
    void drawnAnewAtTheOtherOutputsScale();
    void cleanup()
    {
        Session.NoteTestEnd();
        Session.StopProgram();
    }
    void cleanupTestCase() { Session.Finish(); }
};

void TSwayOutputsTest::initTestCase()
{
    const QStringList Missing = TXSession::MissingTools(Session.Desktop(), true);
    if (!Missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing: ") + Missing.join(QLatin1Char(' '))));
    Session.SetMonitors({Output1, Output2}, {2, 1});
    QVERIFY2(Session.StartDisplay(), qPrintable(Session.Error()));
}

QImage TSwayOutputsTest::Settled()
{
    QImage Last;
    QElapsedTimer Unchanged;
    const bool Still = TXSession::WaitUntil([&] {
        const QImage Now = Session.Screenshot();
        if (Now != Last || !Unchanged.isValid())
            Unchanged.start();
        Last = Now;
        return Unchanged.elapsed() >= 1000;
    },
                                            20000);
    return Still ? Last : QImage();
}

bool TSwayOutputsTest::StartAt(QPointF Layout, const QProcessEnvironment& Extra, QImage& Empty, std::optional<QPoint> OpenOn)
{
    Session.MoveMouse(Away(OpenOn.value_or(OnDisplay(Layout))));
    Empty = Settled();
    if (Empty.isNull() || !Session.StartProgram(QStringLiteral(ZORVAK_PROGRAM), Extra))
        return false;
    // Shown somewhere, then moved.
    if (!TXSession::WaitUntil([&] { return ChangedArea(Empty, Session.Screenshot()).width() > 300; }, 20000))
        return false;
    return Session.SwayCommand(QStringLiteral("[title=\"^Zorvak$\"] move absolute position %1 %2").arg(Layout.x()).arg(Layout.y()));
}

QRect TSwayOutputsTest::DropDown(QPointF Window, QImage& Shot)
{
    const QImage Before = Settled();
    const QPoint Button = OnDisplay(Window + QPointF(56, 116));
    Session.Click(Button);
    Session.MoveMouse(Away(Button));
    Shot = Settled();
    return ChangedArea(Before, Shot);
}

void TSwayOutputsTest::dropDownBesideItsButton_data()
{
    QTest::addColumn<QPointF>("Window");
    QTest::addColumn<qreal>("Scale");

    // Sway's layout: X11-1 is 0 .. 511, X11-2 512 .. 1791.
    QTest::newRow("on X11-1, scale 2") << QPointF(60, 40) << 2.0;
    QTest::newRow("on X11-2, scale 1") << QPointF(900, 300) << 1.0;
}

void TSwayOutputsTest::dropDownBesideItsButton()
{
    QFETCH(QPointF, Window);
    QFETCH(qreal, Scale);
    QImage Empty;
    QVERIFY2(StartAt(Window, {}, Empty), "the main window did not come up or move");
    // The main window whole at the output's scale, where sway was told to put it.
    const QRect Main(OnDisplay(Window), QSize(333, 281) * Scale);
    // The frame's outermost lines are black, a column left and right, a row on top and two at
    // the bottom: on a black background (sway 1.10's) the change starts inside them.
    const int Edge = qGray(Empty.pixel(Away(Main.topLeft()))) == 0 ? qRound(Scale) : 0;
    QRect Shown;
    QVERIFY2(TXSession::WaitUntil([&] {
                 Shown = ChangedArea(Empty, Session.Screenshot()).adjusted(-Edge, -Edge, Edge, 2 * Edge);
                 return Shown == Main;
             }),
             qPrintable(QStringLiteral("the main window shows %1, not %2").arg(Describe(Shown), Describe(Main))));
    QImage Shot;
    const QRect Found = DropDown(Window, Shot);
    Shot.save(QStringLiteral("sway_outputs_%1.png").arg(Scale));
    const QRect Expected(Main.topLeft() + QPoint(96, 105) * Scale, QSize(82, 79) * Scale);
    QVERIFY2(Found == Expected, qPrintable(QStringLiteral("the drop-down is %1, not %2").arg(Describe(Found), Describe(Expected))));
}

void TSwayOutputsTest::dropDownAtAnOutputsEdge_data()
{
    QTest::addColumn<QPointF>("Window");
    QTest::addColumn<QPoint>("Corner");

    // "Obtížnost" on X11-1 in the first two; X11-1 ends at 512, in the drop-down's columns
    // 96 .. 177. Moved sideways, the drop-down would cover the buttons, whose column ends at
    // 96, or leave its button.
    QTest::newRow("middle on X11-1, the drop-down reaching onto X11-2") << QPointF(340, 40) << QPoint(96, 105);
    QTest::newRow("middle on X11-2, the drop-down starting on X11-1") << QPointF(346, 40) << QPoint(96, 105);
    QTest::newRow("at X11-2's bottom: above the anchor") << QPointF(900, 880) << QPoint(96, -7);
}

void TSwayOutputsTest::dropDownAtAnOutputsEdge()
{
    QFETCH(QPointF, Window);
    QFETCH(QPoint, Corner);
    QProcessEnvironment Extra;
    Extra.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
    QImage Empty;
    QVERIFY2(StartAt(Window, Extra, Empty), "the main window did not come up or move");
    Settled();
    Session.Click(OnDisplay(Window + QPointF(56, 116)));
    // Off the window, on the output that holds its middle, which has the keyboard.
    Session.MoveMouse(Away(OnDisplay(Window + QPointF(166, 140))));
    int Popup = -1;
    TWaylandLog Log = Session.ProtocolLog();
    QVERIFY2(TXSession::WaitUntil([&] {
                 Log = Session.ProtocolLog();
                 Popup = Log.LivingPopup();
                 return Popup >= 0 && Log.Windows()[Popup].Mapped;
             }),
             "no drop-down was mapped");
    Settled().save(QStringLiteral("sway_outputs_edge_%1_%2.png").arg(Window.x()).arg(Window.y()));
    const QRect Place = Session.ProtocolLog().Windows()[Popup].PopupPlace;
    const QRect Expected(Corner, QSize(82, 79));
    if (!Session.Output().contains(QStringLiteral("set_anchor_rect(96, 72, 41, 33)")))
        QEXPECT_FAIL("", "this Qt tells sway only the drop-down's corner, and lets it flip and slide the drop-down either way", Abort);
    QVERIFY2(Place == Expected, qPrintable(QStringLiteral("the drop-down is %1, not %2 beside \"Obtížnost\"").arg(Describe(Place), Describe(Expected))));
}

void TSwayOutputsTest::anchorAtTheFactorOfTheWindowsScreen()
{
    // Qt's factor 2 on the second screen, X11-2: the anchor, which Qt passes on as it is, in
    // sway's pixels there, is twice ours, not as large as the first screen's factor makes it.
    // As measured, the factors reach X11-2 as a screen's second entry up to Qt 6.10, and only by
    // its name from 6.11 on, which lists sway's outputs in another order.
    const QPointF Window(900, 300);
    QProcessEnvironment Extra;
    Extra.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"),
                 QT_VERSION >= QT_VERSION_CHECK(6, 11, 0) ? QStringLiteral("X11-1=1;X11-2=2") : QStringLiteral("1;2"));
    Extra.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
    QImage Empty;
    QVERIFY2(StartAt(Window, Extra, Empty), "the main window did not come up or move");
    Settled();
    // "Obtížnost" in sway's pixels, as Qt takes them: twice ours.
    Session.Click(OnDisplay(Window + QPointF(112, 232)));
    Session.MoveMouse(Away(OnDisplay(Window)));
    QVERIFY2(TXSession::WaitUntil([&] { return Session.Output().contains(QStringLiteral("xdg_popup")); }),
             "no drop-down was opened");
    Settled().save(QStringLiteral("sway_outputs_factors.png"));
    QStringList Anchors;
    for (const QRegularExpressionMatch& Match : QRegularExpression(QStringLiteral("set_anchor_rect\\(([-0-9, ]+)\\)")).globalMatch(Session.Output()))
        Anchors << Match.captured(1);
    if (std::all_of(Anchors.begin(), Anchors.end(), [](const QString& Anchor) { return Anchor.endsWith(QStringLiteral(", 1, 1")); }))
        QSKIP("this Qt tells sway only the drop-down's corner");
    QVERIFY2(Anchors.contains(QStringLiteral("192, 144, 82, 66")),
             qPrintable(QStringLiteral("the anchors asked for: %1, not 192, 144, 82, 66").arg(Anchors.join(QStringLiteral("; ")))));
}

void TSwayOutputsTest::drawnAnewAtTheOtherOutputsScale()
{
    // As the window opened on X11-1 looks there, and as it must look once moved there from
    // X11-2, with no input to paint it again: drawn at scale 2, not enlarged from 1.
    const QPointF Window(60, 40);
    const QRect Main(OnDisplay(Window), QSize(333, 281) * 2);
    QImage Empty;
    QVERIFY2(StartAt(Window, {}, Empty), "the main window did not come up or move");
    const QImage Opened = Settled().copy(Main);
    Session.StopProgram();
    QVERIFY2(StartAt(Window, {}, Empty, Output2.center()), "the main window did not come up on X11-2 or move");
    const QImage Moved = Settled();
    Moved.save(QStringLiteral("sway_outputs_moved.png"));
    QVERIFY2(!Opened.isNull() && Moved.copy(Main) == Opened,
             qPrintable(QStringLiteral("moved from X11-2, the window differs from the one opened on X11-1 in %1").arg(Describe(ChangedArea(Opened, Moved.copy(Main))))));
}

QTEST_GUILESS_MAIN(TSwayOutputsTest)
#include "SwayOutputsTest.moc"
