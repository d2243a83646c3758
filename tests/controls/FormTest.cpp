// Frameless forms: the modal showing, the close hook, keys, and the title-strip drag.

#include "ControlsTestSupport.h"

#include "controls/Form.h"
#include "controls/JetButton.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/Timer.h"
#include "services/Fonts.h"

#include <QTimer>

namespace {

// Close calls this hook and its answer decides the close. Calls and Allow are public so
// closeHookMayKeepWindowOpen can set the answer and count the calls.
class TClosingForm : public TForm {
public:
    // False makes FormClose refuse the close. The test expects the form to stay visible while
    // Allow is false.
    bool Allow = true;
    int Calls = 0;

protected:
    bool FormClose() override
    {
        ++Calls;
        return Allow;
    }
};

// Runs the form's modal loop; false when nothing ended it within the rescue's limit.
[[nodiscard]] bool RunModal(TForm& Form)
{
    // Built before ShowModal starts, so it is in place for the whole modal loop. The result
    // depends only on whether it fired, not on how the loop ended.
    const TLoopRescue Rescue;
    Form.ShowModal();
    return !Rescue.Fired();
}

} // namespace

class TFormTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls initTestCase once before the first test function, so the fonts are ready for
    // every form below.
    void initTestCase() { InitFonts(); }

    void showModalReturnsAfterClose();
    void timersFireWhileModal();
    void otherWindowsTakeNoInput();
    void keysDoNothing();
    void closeHookMayKeepWindowOpen();
    void titleStripDrags_data();
    void titleStripDrags();
    void aPressWhoseReleaseIsLostEnds_data();
    void aPressWhoseReleaseIsLostEnds();
    void withParentItIsTheParentsDialog();
    void stripWithinReach_data();
    void stripWithinReach();
    void stripWithinReachAcrossScales_data();
    void stripWithinReachAcrossScales();
    void dragPointsInWindowSystemPixels_data();
    void dragPointsInWindowSystemPixels();
};

void TFormTest::showModalReturnsAfterClose()
{
    TForm Form;
    Form.SetClientSize(100, 50);
    bool WasModal = false;
    // A zero-delay single shot runs only once ShowModal's event loop is processing events. A
    // direct call here would run before the form is shown. Because Form is the context object, the
    // call is dropped if Form is destroyed first.
    QTimer::singleShot(0, &Form, [&] {
        // Checked from inside the loop, because after ShowModal returns the test expects both to
        // be false.
        WasModal = Form.Modal() && Form.isVisible();
        Form.Close();
    });
    QVERIFY2(RunModal(Form), "the modal loop never ended");
    QVERIFY(WasModal);
    QVERIFY(!Form.isVisible());
    QVERIFY(!Form.Modal());

    // A second showing works the same.
    QTimer::singleShot(0, &Form, [&] { Form.Close(); });
    QVERIFY2(RunModal(Form), "the modal loop never ended");
    QVERIFY(!Form.isVisible());
}

void TFormTest::timersFireWhileModal()
{
    TForm Form;
    Form.SetClientSize(100, 50);
    TTimer Clock;
    // The clock ticks every 5 ms and the third tick closes the form. Exactly three ticks after
    // ShowModal returns shows the timer ran inside the modal loop and that nothing ran between the
    // close and the comparison.
    Clock.SetInterval(5);
    int Ticks = 0;
    Clock.OnTimer = [&] {
        if (++Ticks == 3)
            Form.Close();
    };
    Clock.SetEnabled(true);
    QVERIFY2(RunModal(Form), "the modal loop never ended");
    QCOMPARE(Ticks, 3);
}

void TFormTest::otherWindowsTakeNoInput()
{
    TForm Main;
    Main.SetClientSize(100, 50);
    int MainClicks = 0;
    Main.OnClick = [&] { ++MainClicks; };
    // Main is shown without a modal loop. Its click counter measures whether input reaches it
    // while Dialog runs modally.
    Main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Main));

    TForm Dialog;
    Dialog.SetClientSize(60, 40);
    Dialog.move(300, 300);
    QTimer::singleShot(0, &Dialog, [&] {
        // This click reaches Main while Dialog's modal loop runs. MainClicks staying 0 means Main
        // was blocked.
        MouseClick(&Main, QPoint(50, 25));
        Dialog.Close();
    });
    QVERIFY2(RunModal(Dialog), "the modal loop never ended");
    QCOMPARE(MainClicks, 0);

    // The same click after the loop has ended counts once. This shows the earlier 0 came from the
    // modal state and not from a click that missed.
    MouseClick(&Main, QPoint(50, 25));
    QCOMPARE(MainClicks, 1);
}

void TFormTest::keysDoNothing()
{
    TForm Form;
    Form.SetClientSize(100, 50);
    bool StillOpen = false;
    QTimer::singleShot(0, &Form, [&] {
        // Escape, Return, Enter, Space, a letter and an arrow each go to the form's window. None
        // may close it, so the form must still be visible when Close is called afterwards.
        for (Qt::Key Key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A, Qt::Key_Left})
            QTest::keyClick(Form.windowHandle(), Key);
        StillOpen = Form.isVisible();
        Form.Close();
    });
    QVERIFY2(RunModal(Form), "the modal loop never ended");
    QVERIFY(StillOpen);
}

void TFormTest::closeHookMayKeepWindowOpen()
{
    TClosingForm Form;
    Form.SetClientSize(100, 50);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));

    // With Allow false, one Close gives one hook call and the window stays shown.
    Form.Allow = false;
    Form.Close();
    QCOMPARE(Form.Calls, 1);
    QVERIFY(Form.isVisible());

    // Close is asked again with Allow true. The hook count becomes 2 and the window hides.
    Form.Allow = true;
    Form.Close();
    QCOMPARE(Form.Calls, 2);
    QVERIFY(!Form.isVisible());
}

void TFormTest::titleStripDrags_data()
{
    // PressAt is in the form's client coordinates. Moves says whether the window follows the drag,
    // and ButtonClicks is the click count the later plain click must give.
    QTest::addColumn<QPoint>("PressAt");
    QTest::addColumn<Qt::MouseButton>("Which");
    QTest::addColumn<bool>("Moves");
    QTest::addColumn<int>("ButtonClicks");

    // The strip height is set to 22 below, so rows 0 and 21 lie in it and row 22 is the first row
    // outside.
    QTest::newRow("row 21") << QPoint(50, 21) << Qt::LeftButton << true << 0;
    QTest::newRow("row 0") << QPoint(50, 0) << Qt::LeftButton << true << 0;
    QTest::newRow("row 22") << QPoint(50, 22) << Qt::LeftButton << false << 0;
    // The title label is placed at 128,4, so a press on it must still drag the window.
    QTest::newRow("over the title label") << QPoint(140, 10) << Qt::LeftButton << true << 0;
    // The button at 220,0 covers both row 10 and row 30. In the strip a press drags and never
    // clicks; below the strip the same button takes the click.
    QTest::newRow("over a button in the strip: no click") << QPoint(230, 10) << Qt::LeftButton << true << 0;
    QTest::newRow("the same button below the strip") << QPoint(230, 30) << Qt::LeftButton << false << 1;
    // Only the left button starts a drag.
    QTest::newRow("right button") << QPoint(50, 10) << Qt::RightButton << false << 0;
    // The panel at 290,0 is a child window over the strip, and a press on it starts no drag.
    QTest::newRow("on a child window") << QPoint(300, 10) << Qt::LeftButton << false << 0;
}

void TFormTest::titleStripDrags()
{
    QFETCH(QPoint, PressAt);
    QFETCH(Qt::MouseButton, Which);
    QFETCH(bool, Moves);
    QFETCH(int, ButtonClicks);

    TForm Form;
    // The size and position match the built-in place used in stripWithinReach_data.
    Form.SetClientSize(333, 281);
    Form.SetTitleStripHeight(22);
    Form.move(200, 126);
    auto* Title = new TLabel(&Form);
    Title->SetBounds(128, 4, 0, 0);
    Title->SetCaption("    Zorvak    ");
    auto* Button = new TJetButton(&Form);
    Button->SetBitmapUp(CornerPicture(QSize(40, 40), qRgb(0x80, 0x80, 0x80)));
    Button->SetBounds(220, 0, 0, 0);
    int Clicks = 0;
    Button->OnClick = [&] { ++Clicks; };
    auto* Child = new TPanel(&Form);
    Child->SetBounds(290, 0, 40, 40);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    // Read after showing, and the expected position is relative to this value rather than to the
    // requested 200,126.
    const QPoint Start = Form.pos();

    // The pointer goes 30 right and 10 down; where the window follows, it stays put in it.
    const QPoint Pointer = Form.mapToGlobal(PressAt) + QPoint(30, 10);
    MousePress(&Form, PressAt, Which);
    MouseMove(&Form, Form.mapFromGlobal(Pointer));
    MouseRelease(&Form, Form.mapFromGlobal(Pointer), Which);
    QCOMPARE(Form.pos(), Moves ? Start + QPoint(30, 10) : Start);
    // The drag itself never clicks, not even when it started over the button.
    QCOMPARE(Clicks, 0);

    // A plain click where the drag started.
    MouseMove(&Form, PressAt);
    MouseClick(&Form, PressAt);
    // Only the row below the strip, over the button, expects a click.
    QCOMPARE(Clicks, ButtonClicks);
}

void TFormTest::aPressWhoseReleaseIsLostEnds_data()
{
    QTest::addColumn<QPoint>("PressAt");
    QTest::addColumn<QString>("Meanwhile");
    // Both ways of losing the release are crossed with a press in the strip and a press on the
    // held button, giving four rows.
    for (const char* Meanwhile : {"a modal window opens", "the window is hidden"}) {
        QTest::addRow("title strip, %s", Meanwhile) << QPoint(50, 10) << Meanwhile;
        // 40,52 lies on the button placed at top 40. The second button, at top 232, is clicked
        // later at 40,244.
        QTest::addRow("button, %s", Meanwhile) << QPoint(40, 52) << Meanwhile;
    }
}

// A press whose release goes elsewhere (a modal window that opened meanwhile takes it, or the
// window was hidden) ends there: the window follows no pointer without a button held, the
// pressed button shows up again and clicks nothing, and the next click reaches the button
// under it.
void TFormTest::aPressWhoseReleaseIsLostEnds()
{
    QFETCH(QPoint, PressAt);
    QFETCH(QString, Meanwhile);
    TForm Form;
    Form.SetClientSize(333, 281);
    Form.SetTitleStripHeight(22);
    Form.move(200, 126);
    const QImage Up = CornerPicture(ButtonSize, UpColour);
    const QImage Down = CornerPicture(ButtonSize, DownColour);
    // Each button sits at left 0 and the given top. It counts its clicks into the int passed by
    // reference.
    auto AddButton = [&](int Top, int& Clicks) {
        auto* Button = new TJetButton(&Form);
        Button->SetBitmapUp(Up);
        Button->SetBitmapDown(Down);
        Button->SetBounds(0, Top, 0, 0);
        Button->OnClick = [&Clicks] { ++Clicks; };
        return Button;
    };
    int HeldClicks = 0, OtherClicks = 0;
    AddButton(40, HeldClicks);
    AddButton(232, OtherClicks);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    const QPoint Start = Form.pos();
    // Released is 30 right and 10 down of the press, in form coordinates.
    const QPoint Released = PressAt + QPoint(30, 10);

    MousePress(&Form, PressAt);
    if (Meanwhile == "a modal window opens") {
        // Parented to Form, so it is Form's dialog, as withParentItIsTheParentsDialog checks.
        TForm Modal(&Form);
        Modal.SetClientSize(100, 50);
        Modal.move(500, 400);
        QTimer::singleShot(0, &Modal, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(&Modal));
            // This move and release are sent to Form while Modal's loop runs. The test expects
            // them to be kept from Form, so Form never sees the release of its own press.
            MouseMove(&Form, Released);
            MouseRelease(&Form, Released);
            Modal.Close();
        });
        QVERIFY(RunModal(Modal));
    } else {
        Form.hide();
        // The release arrives while the form is hidden.
        MouseRelease(&Form, Released);
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
    }
    // Form pixel 10,45 is pixel 10,5 of the held button, whose top is 40. It must match the up
    // picture, which means the button no longer shows as pressed.
    QCOMPARE(Grab(&Form).pixel(10, 45), Up.pixel(10, 5));

    // With no button held, this move must leave the window where it was.
    MouseMove(&Form, Released + QPoint(40, 40));
    QCOMPARE(Form.pos(), Start);
    // 40,244 is pixel 40,12 of the second button, whose top is 232. OtherClicks at 1 and
    // HeldClicks at 0 show the next click reaches the button under it, while the lost press clicks
    // nothing.
    MouseMove(&Form, QPoint(40, 244));
    MouseClick(&Form, QPoint(40, 244));
    QCOMPARE(OtherClicks, 1);
    QCOMPARE(HeldClicks, 0);
}

// A window with a parent is that window's dialog, a top-level window the window system keeps
// above its parent (WM_TRANSIENT_FOR, xdg_toplevel.set_parent) and lists on its own nowhere.
void TFormTest::withParentItIsTheParentsDialog()
{
    TForm Main;
    Main.SetClientSize(100, 80);
    TForm Dialog(&Main);
    Dialog.SetClientSize(50, 40);
    // Even with a parent, the form is its own top-level window, of dialog type and frameless.
    QVERIFY(Dialog.isWindow());
    QCOMPARE(Dialog.windowType(), Qt::Dialog);
    QVERIFY(Dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    Main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Main));
    QTimer::singleShot(0, &Dialog, [&] {
        // Checked inside the modal loop, while the dialog is shown.
        QCOMPARE(Dialog.windowHandle()->transientParent(), Main.windowHandle());
        Dialog.Close();
    });
    Dialog.ShowModal();
    QVERIFY(!Dialog.isVisible());
    // A form without a parent stays a plain window.
    QCOMPARE(TForm().windowType(), Qt::Window);
}

void TFormTest::stripWithinReach_data()
{
    // Strip is in Qt's global coordinates. Reachable is what StripWithinReach must answer for it
    // against the two screens in stripWithinReach.
    QTest::addColumn<QRect>("Strip");
    QTest::addColumn<bool>("Reachable");

    // Two screens side by side, 800 x 600 and 1024 x 768; the strip is 333 x 22.
    QTest::newRow("the built-in place") << QRect(200, 126, 333, 22) << true;
    QTest::newRow("partly left of the screen") << QRect(-20, 126, 333, 22) << true;
    QTest::newRow("on the second screen") << QRect(1200, 700, 333, 22) << true;
    QTest::newRow("across both") << QRect(700, 300, 333, 22) << true;
    // The first screen ends at row 599. The second runs from x 800 down to row 767, so x 850 to
    // 1182 at rows 620 to 641 lies on the second.
    QTest::newRow("below the first, on the second") << QRect(850, 620, 333, 22) << true;
    // At rows 620 to 641, x 100 to 432 is below the first screen and left of the second, which
    // starts at x 800.
    QTest::newRow("below the first only") << QRect(100, 620, 333, 22) << false;
    // x -332 plus width 333 leaves column 0 on the first screen. At -333 the right edge is column
    // -1 and nothing remains.
    QTest::newRow("one column left") << QRect(-332, 0, 333, 22) << true;
    QTest::newRow("none left") << QRect(-333, 0, 333, 22) << false;
    // Row 599 is the first screen's last row, and one strip row lies in it.
    QTest::newRow("one row left at the bottom") << QRect(0, 599, 333, 22) << true;
    QTest::newRow("none left at the bottom") << QRect(0, 600, 333, 22) << false;
    // Rows -20 to 1 leave rows 0 and 1 on screen. At -22 the bottom row is -1.
    QTest::newRow("two rows left at the top") << QRect(200, -20, 333, 22) << true;
    QTest::newRow("above every screen") << QRect(200, -22, 333, 22) << false;
    QTest::newRow("far off") << QRect(5000, 5000, 333, 22) << false;
}

void TFormTest::stripWithinReach()
{
    QFETCH(QRect, Strip);
    QFETCH(bool, Reachable);
    QCOMPARE(StripWithinReach(Strip, {{QRect(0, 0, 800, 600)}, {QRect(800, 0, 1024, 768)}}), Reachable);
}

void TFormTest::stripWithinReachAcrossScales_data()
{
    QTest::addColumn<qreal>("FirstScale");
    QTest::addColumn<qreal>("SecondScale");
    QTest::addColumn<QRect>("Strip");
    QTest::addColumn<bool>("Reachable");

    // 1024 x 768 and 1280 x 1024 of the window system's pixels side by side; Qt's pixels keep
    // each screen's corner and divide its size by its scale. The strip is 333 x 22 of Qt's.
    QTest::newRow("2;1, on the first") << 2.0 << 1.0 << QRect(100, 100, 333, 22) << true;
    // With scale 2 the first screen covers Qt x 0 to 511 and rows 0 to 383. The second, at scale
    // 1, covers x 1024 to 2303.
    QTest::newRow("2;1, partly right of the first") << 2.0 << 1.0 << QRect(400, 100, 333, 22) << true;
    QTest::newRow("2;1, corner in the gap") << 2.0 << 1.0 << QRect(700, 100, 333, 22) << false;
    QTest::newRow("2;1, on the second") << 2.0 << 1.0 << QRect(1100, 100, 333, 22) << true;
    // x 1000 to 1332 overlaps the second screen, yet this row expects false. Compare the
    // corner-in-the-gap row above.
    QTest::newRow("2;1, partly left of the second") << 2.0 << 1.0 << QRect(1000, 100, 333, 22) << false;
    QTest::newRow("2;1, below the first") << 2.0 << 1.0 << QRect(100, 390, 333, 22) << false;
    QTest::newRow("1;2, across both") << 1.0 << 2.0 << QRect(900, 100, 333, 22) << true;
    QTest::newRow("1;2, on the second") << 1.0 << 2.0 << QRect(1300, 400, 333, 22) << true;
    // At scale 2 the second screen covers x 1024 to 1663 and rows 0 to 511. Row 520 is below it,
    // and x 1700 is right of it.
    QTest::newRow("1;2, below the second's end") << 1.0 << 2.0 << QRect(1300, 520, 333, 22) << false;
    QTest::newRow("1;2, right of the second") << 1.0 << 2.0 << QRect(1700, 100, 333, 22) << false;
}

void TFormTest::stripWithinReachAcrossScales()
{
    QFETCH(qreal, FirstScale);
    QFETCH(qreal, SecondScale);
    QFETCH(QRect, Strip);
    QFETCH(bool, Reachable);
    // Each screen keeps its corner and takes its size divided by its scale, rounded. With a first
    // scale of 2 it becomes 512 by 384, which leaves Qt x 512 to 1023 on no screen.
    const QList<TScreenArea> Screens{{QRect(0, 0, qRound(1024 / FirstScale), qRound(768 / FirstScale)), FirstScale},
                                     {QRect(1024, 0, qRound(1280 / SecondScale), qRound(1024 / SecondScale)), SecondScale}};
    QCOMPARE(StripWithinReach(Strip, Screens), Reachable);
}

void TFormTest::dragPointsInWindowSystemPixels_data()
{
    QTest::addColumn<QPointF>("Point");
    QTest::addColumn<QPoint>("Device");

    // "2;1" as above: Qt's pixels 0 .. 511 are the first screen's, 1024 .. 2303 the second's.
    QTest::newRow("on the first") << QPointF(100.5, 50) << QPoint(201, 100);
    QTest::newRow("first's last column") << QPointF(511.5, 0) << QPoint(1023, 0);
    // At scale 1 with the corner at 1024, the second screen's points pass through unchanged.
    QTest::newRow("second's first column") << QPointF(1024, 0) << QPoint(1024, 0);
    QTest::newRow("on the second") << QPointF(1500, 700) << QPoint(1500, 700);
    // 700 lies on no screen, so the window's screen, the first, applies its scale of 2: 700,10
    // becomes 1400,20.
    QTest::newRow("in the gap, placed as the window's screen places it") << QPointF(700, 10) << QPoint(1400, 20);
}

void TFormTest::dragPointsInWindowSystemPixels()
{
    QFETCH(QPointF, Point);
    QFETCH(QPoint, Device);
    const QList<TScreenArea> Screens{{QRect(0, 0, 512, 384), 2}, {QRect(1024, 0, 1280, 1024), 1}};
    // The third argument is the window's screen, which the gap row relies on.
    QCOMPARE(DevicePoint(Point, Screens, Screens.first()), Device);
    // And back: a window's corner put at the point found lands on that pixel, or on its
    // neighbour where the scale of 2 leaves Qt every other pixel only.
    const QPoint Landed = DevicePoint(LogicalPoint(Device, Screens, Screens.first()), Screens, Screens.first());
    // Converting Device back to Qt's pixels and forward again must land within one pixel of where
    // it started, measured as a Manhattan distance.
    QVERIFY2((Landed - Device).manhattanLength() <= 1, qPrintable(QStringLiteral("lands at (%1, %2)").arg(Landed.x()).arg(Landed.y())));
}

QTEST_MAIN(TFormTest)
#include "FormTest.moc"
