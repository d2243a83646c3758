// The drop-down: where it opens, what closes it, and that the program stays live meanwhile.

#include "ControlsTestSupport.h"

#include "controls/ExplorerPopup.h"
#include "controls/Form.h"
#include "controls/JetButton.h"
#include "controls/JetCheckbox.h"
#include "controls/Panel.h"
#include "controls/Timer.h"
#include "services/Fonts.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

// Three 80 x 25 toggles at tops 0, 26 and 52 reach 80 x 77; the bordered, auto-sized panel is
// expected to be two larger each way.
const QSize PanelSize(82, 79);
// The rectangle of the window the drop-down opens below.
const QRect DropDownAnchor(96, 72, 41, 33);

// A shown form with one button, Nova, at (16, 40), and a drop-down whose panel holds three picture
// toggles. The drop-down's screen is the given rectangle, not the real one.
struct TFixture {
    TForm Form;
    TExplorerPopup* Popup;
    TJetButton* Nova;
    std::vector<TJetCheckbox*> Toggles;
    int NovaClicks = 0;
    // Set by the 20-second guard when it found the drop-down still open.
    bool Hung = false;

    explicit TFixture(QRect Screen = QRect(0, 0, 1024, 768))
    {
        Form.SetClientSize(333, 281);
        Form.move(200, 126);
        Nova = new TJetButton(&Form);
        Nova->SetBitmapUp(CornerPicture(QSize(80, 25), qRgb(0xC0, 0xC0, 0xC0)));
        Nova->SetBounds(16, 40, 0, 0);
        // Counts Nova's clicks, so a test can see whether a press that closed the drop-down still
        // reached the button beneath.
        Nova->OnClick = [this] { ++NovaClicks; };

        Popup = new TExplorerPopup(&Form);
        // Placement is then worked out against this rectangle, whatever screen the test runs on.
        Popup->ScreenArea = [Screen] { return Screen; };
        TPanel* Panel = Popup->Panel();
        Panel->SetBorderLine(true);
        for (int Top : {0, 26, 52}) {
            auto* Toggle = new TJetCheckbox(Panel);
            Toggle->SetBitmapUnchecked(CornerPicture(QSize(80, 25), UpColour));
            Toggle->SetBitmapOverUnchecked(CornerPicture(QSize(80, 25), OverColour));
            Toggle->SetBitmapChecked(CornerPicture(QSize(80, 25), CheckedColour));
            Toggle->SetBitmapOverChecked(CornerPicture(QSize(80, 25), OverColour));
            Toggle->SetBounds(0, Top, 0, 0);
            Toggles.push_back(Toggle);
        }
        // Auto-sizing is switched on after the toggles exist, so the panel fits all three.
        Panel->SetAutoSize(true);
    }

    bool Show()
    {
        Form.show();
        return QTest::qWaitForWindowExposed(&Form);
    }

    // Opens the drop-down, runs While inside its wait, and returns once it has closed.
    void DropDown(const std::function<void()>& While)
    {
        // With zero delay, While runs only once the drop-down's own wait has started its event
        // loop, not before DropDown is called. Because Popup is the context object, both timers
        // are dropped if Popup is destroyed.
        QTimer::singleShot(0, Popup, While);
        // Guards the test against waiting for ever, should nothing close it.
        QTimer::singleShot(20000, Popup, [this] {
            // Records whether the guard, and not the test, had to close it.
            Hung = Popup->IsOpen();
            Popup->CloseUp();
        });
        Popup->DropDown(DropDownAnchor);
    }

    // A press given at a screen point, through whichever window of ours lies there.
    void PressAt(QPoint Screen, Qt::MouseButton Button = Qt::LeftButton)
    {
        // The screen point is mapped into form coordinates and sent through the form's window, so
        // the window system decides which of our windows gets the press and release.
        MousePress(&Form, Form.mapFromGlobal(Screen), Button);
        MouseRelease(&Form, Form.mapFromGlobal(Screen), Button);
    }
};

// Eats the request to quit once the drop-down has seen it, so the test program goes on.
class TQuitEater : public QObject {
public:
    // Only Quit is swallowed; every other event goes on as usual.
    bool eventFilter(QObject*, QEvent* Event) override { return Event->type() == QEvent::Quit; }
};

} // namespace

class TExplorerPopupTest : public QObject {
    Q_OBJECT
private slots:
    // Fonts are set up once, before any test builds a control.
    void initTestCase() { InitFonts(); }

    void placement_data();
    void placement();
    void anchorInWindowSystemPixels_data();
    void anchorInWindowSystemPixels();
    void opensBelowTheAnchor_data();
    void opensBelowTheAnchor();
    void panelGoesBackHidden();
    void pressOutsideClosesAndStillActs();
    void openedByAButtonPressElsewhere();
    void toggleInsideClosesIt();
    void pressesNearTheEdges_data();
    void pressesNearTheEdges();
    void keysLeaveItOpen();
    void quitRequestCloses();
    void ownerClosingCloses();
    void ownWindowClosedCloses();
    void timersFireWhileOpen();
    void secondDropDownDoesNothing();
    void keyboardStaysWithTheOwner_data();
    void keyboardStaysWithTheOwner();
};

void TExplorerPopupTest::placement_data()
{
    QTest::addColumn<QPoint>("Anchor");
    QTest::addColumn<QRect>("Screen");
    QTest::addColumn<QPoint>("At");

    // The anchor is 33 high.
    const QPoint Anchor(296, 198);
    // The anchor's bottom is 198 + 33 = 231; the panel, 79 high, ends at 310, well inside 768.
    QTest::newRow("room below") << Anchor << QRect(0, 0, 1024, 768) << QPoint(296, 231);
    // A screen 310 high still fits 231 + 79 = 310 exactly.
    QTest::newRow("bottom just reached") << Anchor << QRect(0, 0, 1024, 310) << QPoint(296, 231);
    // At 309 the panel no longer fits below, so it opens above: 198 - 79 = 119.
    QTest::newRow("one row short: above the anchor") << Anchor << QRect(0, 0, 1024, 309) << QPoint(296, 119);
    // Left edge 296 plus width 82 gives 378, exactly the screen's width.
    QTest::newRow("right edge just reached") << Anchor << QRect(0, 0, 378, 768) << QPoint(296, 231);
    // One column short, the panel shifts left by one, so it ends at 377.
    QTest::newRow("one column short: moved left") << Anchor << QRect(0, 0, 377, 768) << QPoint(295, 231);
    // Both rules apply: x = 320 - 82 = 238 and y = 198 - 79 = 119.
    QTest::newRow("corner") << Anchor << QRect(0, 0, 320, 240) << QPoint(238, 119);
    // A second screen right of an 800 x 600 one, 1024 x 768 itself: its own edges count.
    const QRect Second(800, 0, 1024, 768);
    QTest::newRow("second screen, room below") << QPoint(1096, 198) << Second << QPoint(1096, 231);
    // 700 + 33 + 79 = 812 passes the screen's bottom of 768, so the panel opens above at 700 - 79
    // = 621.
    QTest::newRow("second screen, its bottom") << QPoint(1096, 700) << Second << QPoint(1096, 621);
    // 1780 + 82 passes the screen's right edge of 1824, so x becomes 1824 - 82 = 1742.
    QTest::newRow("second screen, its right edge") << QPoint(1780, 198) << Second << QPoint(1742, 231);
    // 593 + 79 = 672 would pass a 600-high first screen, but only this screen's 768 counts.
    QTest::newRow("below the first screen's bottom") << QPoint(1096, 560) << Second << QPoint(1096, 593);
    // The screen starts at y 768; 800 + 33 = 833, and 833 + 79 stays inside.
    QTest::newRow("screen below another") << QPoint(96, 800) << QRect(0, 768, 1024, 768) << QPoint(96, 833);
}

void TExplorerPopupTest::placement()
{
    QFETCH(QPoint, Anchor);
    QFETCH(QRect, Screen);
    QFETCH(QPoint, At);
    // Placement takes the anchor's top-left, its height, the panel size and the screen, and
    // returns the panel's top-left.
    QCOMPARE(TExplorerPopup::Placement(Anchor, 33, PanelSize, Screen), At);
}

void TExplorerPopupTest::anchorInWindowSystemPixels_data()
{
    QTest::addColumn<qreal>("Scale");
    QTest::addColumn<QRect>("Shown");

    // The anchor is (96, 72), 41 x 33; the drop-down opens at its bottom, row 105 of ours. Halves round up, an edge the same wherever it falls.
    QTest::newRow("1") << 1.0 << QRect(96, 72, 41, 33);
    QTest::newRow("1.25") << 1.25 << QRect(120, 90, 51, 41);
    // Each edge is scaled and rounded, and sizes follow from the edges: the right edge 137 × 1.5 =
    // 205.5 rounds to 206, so the width is 206 - 144 = 62. The bottom edge 157.5 rounds to 158, so
    // the height is 158 - 108 = 50.
    QTest::newRow("1.5") << 1.5 << QRect(144, 108, 62, 50);
    QTest::newRow("2") << 2.0 << QRect(192, 144, 82, 66);
}

void TExplorerPopupTest::anchorInWindowSystemPixels()
{
    QFETCH(qreal, Scale);
    QFETCH(QRect, Shown);
    // WindowSystemRect is expected to scale the anchor's edges, not its size.
    const QRect InPixels = WindowSystemRect(DropDownAnchor, Scale);
    QCOMPARE(InPixels, Shown);
    // The drop-down's corner, from the anchor's bottom-left, where Qt puts our (96, 105).
    QCOMPARE(QPoint(InPixels.x(), InPixels.y() + InPixels.height()), QPoint(qRound(96 * Scale), qRound(105 * Scale)));
}

void TExplorerPopupTest::opensBelowTheAnchor_data()
{
    QTest::addColumn<QRect>("Screen");
    QTest::addColumn<QPoint>("InWindow");

    QTest::newRow("below the anchor") << QRect(0, 0, 1024, 768) << QPoint(96, 105);
    // A 300-high screen leaves no room below, so the panel opens above the anchor: 72 - 79 = -7 in
    // window coordinates.
    QTest::newRow("screen's bottom too near") << QRect(0, 0, 1024, 300) << QPoint(96, -7);
}

void TExplorerPopupTest::opensBelowTheAnchor()
{
    QFETCH(QRect, Screen);
    QFETCH(QPoint, InWindow);

    TFixture F(Screen);
    QVERIFY(F.Show());
    QRect Frame;
    QWidget* PanelParent = nullptr;
    bool PanelShown = false;
    F.DropDown([&] {
        // Read inside the wait, while the drop-down is open.
        Frame = F.Popup->PopupWindow()->geometry();
        PanelParent = F.Popup->Panel()->parentWidget();
        PanelShown = F.Popup->Panel()->isVisible();
        // Closing from inside ends the wait, so DropDown returns.
        F.Popup->CloseUp();
    });
    QVERIFY(!F.Hung);
    // The expected corner in window coordinates is taken to the screen, with the panel's size.
    QCOMPARE(Frame, QRect(F.Form.mapToGlobal(InWindow), PanelSize));
    // While open, the panel lives in the drop-down's own window, not in the form.
    QVERIFY(PanelParent != &F.Form);
    QVERIFY(PanelShown);
}

void TExplorerPopupTest::panelGoesBackHidden()
{
    TFixture F;
    QVERIFY(F.Show());
    QPointer<QWidget> Window;
    F.DropDown([&] {
        Window = F.Popup->PopupWindow();
        F.Popup->CloseUp();
    });
    QVERIFY(!F.Popup->IsOpen());
    // After closing, the panel is back in the form, hidden.
    QCOMPARE(F.Popup->Panel()->parentWidget(), &F.Form);
    QVERIFY(F.Popup->Panel()->isHidden());
    // The drop-down window is deleted late; flushing deferred deletes lets the QPointer show it is
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Window.isNull());
    // Hidden in the window, it takes no room there.
    QCOMPARE(F.Form.childAt(300, 100), nullptr);
    F.Popup->CloseUp();
}

void TExplorerPopupTest::pressOutsideClosesAndStillActs()
{
    TFixture F;
    QVERIFY(F.Show());
    // (30, 50) lies on Nova (16..95 x 40..64); the press closes the drop-down and the click still
    // counts.
    F.DropDown([&] { MouseClick(&F.Form, QPoint(30, 50)); });
    QVERIFY(!F.Hung);
    QVERIFY(!F.Popup->IsOpen());
    QCOMPARE(F.NovaClicks, 1);
}

void TExplorerPopupTest::openedByAButtonPressElsewhere()
{
    // As in the game: a button's click opens the drop-down; a press on another button closes it
    // and the release, which comes after the drop-down's wait has ended, clicks that button.
    TFixture F;
    auto* Obtiz = new TJetButton(&F.Form);
    Obtiz->SetBitmapUp(CornerPicture(QSize(80, 25), qRgb(0xC0, 0xC0, 0xC0)));
    Obtiz->SetBounds(16, 104, 0, 0);
    bool Opened = false;
    // The drop-down's wait runs inside Obtiz's click handler, as in the game.
    Obtiz->OnClick = [&] {
        F.DropDown([&] {
            Opened = F.Popup->IsOpen();
            // Only a press; its release comes after the wait, from the test body.
            MousePress(&F.Form, QPoint(30, 50));
        });
    };
    QVERIFY(F.Show());
    // (30, 115) lies on Obtiz, placed at (16, 104).
    MouseClick(&F.Form, QPoint(30, 115));
    QVERIFY(!F.Hung);
    QVERIFY(Opened);
    QVERIFY(!F.Popup->IsOpen());
    // A press alone is not a click, so Nova has not fired yet.
    QCOMPARE(F.NovaClicks, 0);
    MouseRelease(&F.Form, QPoint(30, 50));
    QCOMPARE(F.NovaClicks, 1);
}

void TExplorerPopupTest::toggleInsideClosesIt()
{
    TFixture F;
    QVERIFY(F.Show());
    TJetCheckbox* Lehka = F.Toggles[0];
    // Clicking the first toggle closes the drop-down from the toggle's own handler.
    Lehka->OnClick = [&] { F.Popup->CloseUp(); };
    F.DropDown([&] {
        // The move comes first so the toggle sees the pointer over it before the click, as with a
        // real mouse.
        MouseMove(F.Popup->Panel(), QPoint(20, 10));
        MouseClick(F.Popup->Panel(), QPoint(20, 10));
    });
    QVERIFY(!F.Hung);
    QVERIFY(!F.Popup->IsOpen());
    QVERIFY(Lehka->Checked());

    // Opened again with the pointer elsewhere, the toggle has forgotten the pointer.
    QRgb Seen = 0;
    F.DropDown([&] {
        // Pixel (4, 4) is inside the picture, away from the green corners. The checked colour,
        // rather than the hover colour, shows the hover was forgotten.
        Seen = Grab(F.Popup->Panel()).pixel(4, 4);
        F.Popup->CloseUp();
    });
    QCOMPARE(Seen, CheckedColour);
}

void TExplorerPopupTest::pressesNearTheEdges_data()
{
    QTest::addColumn<QPoint>("Screen");
    QTest::addColumn<Qt::MouseButton>("Button");
    QTest::addColumn<bool>("Closes");

    // The drop-down covers 296..377 x 231..309; its right and bottom edge lines count as inside.
    QTest::newRow("right edge line") << QPoint(378, 250) << Qt::LeftButton << false;
    QTest::newRow("past the right edge") << QPoint(379, 250) << Qt::LeftButton << true;
    QTest::newRow("bottom edge line") << QPoint(300, 310) << Qt::LeftButton << false;
    QTest::newRow("past the bottom edge") << QPoint(300, 311) << Qt::LeftButton << true;
    QTest::newRow("left of it") << QPoint(295, 250) << Qt::LeftButton << true;
    // A right-button press outside leaves it open.
    QTest::newRow("right button outside") << QPoint(450, 300) << Qt::RightButton << false;
}

void TExplorerPopupTest::pressesNearTheEdges()
{
    QFETCH(QPoint, Screen);
    QFETCH(Qt::MouseButton, Button);
    QFETCH(bool, Closes);

    TFixture F;
    QVERIFY(F.Show());
    bool Open = true;
    F.DropDown([&] {
        F.PressAt(Screen, Button);
        Open = F.Popup->IsOpen();
        F.Popup->CloseUp();
    });
    // Closes expects the press to have shut it, that is, Open to be false.
    QCOMPARE(!Open, Closes);
}

void TExplorerPopupTest::keysLeaveItOpen()
{
    TFixture F;
    QVERIFY(F.Show());
    bool Open = false;
    F.DropDown([&] {
        // Keys sent to the owner's window, and Escape sent to the drop-down's own window, all
        // leave it open.
        for (Qt::Key Key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Down, Qt::Key_Space})
            QTest::keyClick(F.Form.windowHandle(), Key);
        QWindow* Own = F.Popup->PopupWindow()->windowHandle();
        QTest::keyClick(Own, Qt::Key_Escape);
        Open = F.Popup->IsOpen();
        F.Popup->CloseUp();
    });
    QVERIFY(Open);
}

void TExplorerPopupTest::quitRequestCloses()
{
    TFixture F;
    QVERIFY(F.Show());
    TQuitEater Eater;
    qApp->installEventFilter(&Eater);
    // The Quit is posted from inside the wait; after the drop-down sees it, the eater keeps it
    // from reaching the application.
    F.DropDown([] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    // The filter is removed once DropDown has returned, so later quits are not swallowed.
    qApp->removeEventFilter(&Eater);
    QVERIFY(!F.Hung);
    QVERIFY(!F.Popup->IsOpen());
}

void TExplorerPopupTest::ownerClosingCloses()
{
    TFixture F;
    QVERIFY(F.Show());
    // Closing the owner form must end the wait too.
    F.DropDown([&] { F.Form.Close(); });
    QVERIFY(!F.Hung);
    QVERIFY(!F.Popup->IsOpen());
}

void TExplorerPopupTest::ownWindowClosedCloses()
{
    TFixture F;
    QVERIFY(F.Show());
    // Closing the drop-down's own window must close it and return the panel to the form.
    F.DropDown([&] { F.Popup->PopupWindow()->close(); });
    QVERIFY(!F.Hung);
    QVERIFY(!F.Popup->IsOpen());
    QVERIFY(F.Popup->Panel()->isHidden());
    QCOMPARE(F.Popup->Panel()->parentWidget(), &F.Form);
}

void TExplorerPopupTest::timersFireWhileOpen()
{
    TFixture F;
    QVERIFY(F.Show());
    TTimer Clock;
    // At 5 ms, the third tick closes the drop-down. Ticks is read straight after DropDown returns,
    // before any other event loop runs, so it is exactly 3.
    Clock.SetInterval(5);
    int Ticks = 0;
    Clock.OnTimer = [&] {
        if (++Ticks == 3)
            F.Popup->CloseUp();
    };
    Clock.SetEnabled(true);
    // While does nothing, so only the timer can close it.
    F.DropDown([] {});
    QVERIFY(!F.Hung);
    QCOMPARE(Ticks, 3);
}

void TExplorerPopupTest::secondDropDownDoesNothing()
{
    TFixture F;
    QVERIFY(F.Show());
    QWidget* First = nullptr;
    QWidget* Second = nullptr;
    F.DropDown([&] {
        First = F.Popup->PopupWindow();
        // A second DropDown while open must come straight back and leave the same window in place.
        F.Popup->DropDown(DropDownAnchor);
        Second = F.Popup->PopupWindow();
        F.Popup->CloseUp();
    });
    QVERIFY(First);
    QCOMPARE(Second, First);
    // CloseUp after it has already closed leaves it closed.
    F.Popup->CloseUp();
    QVERIFY(!F.Popup->IsOpen());
}

void TExplorerPopupTest::keyboardStaysWithTheOwner_data()
{
    QTest::addColumn<bool>("ByToggle");
    QTest::newRow("a toggle inside closes it") << true;
    QTest::newRow("a press outside closes it") << false;
}

// The drop-down never takes the keyboard: while it is open and after it has closed, the owner's
// window is the active one and its focused child gets the keys.
void TExplorerPopupTest::keyboardStaysWithTheOwner()
{
    QFETCH(bool, ByToggle);

    TFixture F;
    auto* Board = new QWidget(&F.Form);
    // A focusable board in the form that holds the keyboard focus before the drop-down opens.
    Board->setGeometry(112, 56, 200, 200);
    Board->setFocusPolicy(Qt::StrongFocus);
    F.Toggles[0]->OnClick = [&] { F.Popup->CloseUp(); };
    QVERIFY(F.Show());
    F.Form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F.Form));
    Board->setFocus();
    QCOMPARE(QApplication::focusWidget(), Board);

    const auto OwnerHasTheKeyboard = [&] {
        // Both Qt's active widget window and the GUI focus window must be the form.
        return QApplication::activeWindow() == &F.Form && QGuiApplication::focusWindow() == F.Form.windowHandle();
    };
    bool Exposed = false;
    bool OwnerActiveWhileOpen = false;
    F.DropDown([&] {
        // Shown, and so activated first if the window system were to activate it at all.
        Exposed = QTest::qWaitForWindowExposed(F.Popup->PopupWindow());
        MouseMove(F.Popup->Panel(), QPoint(20, 10));
        MousePress(F.Popup->Panel(), QPoint(20, 10));
        // Polls for up to 10 s while the press on the toggle is held.
        OwnerActiveWhileOpen = QTest::qWaitFor(OwnerHasTheKeyboard, 10000);
        MouseRelease(F.Popup->Panel(), QPoint(20, 10));
        // For the press-outside row, a press and release also go to form point (200, 30), above
        // the board.
        if (!ByToggle)
            F.PressAt(F.Form.mapToGlobal(QPoint(200, 30)));
    });
    QVERIFY2(Exposed, "the drop-down never showed");
    QVERIFY(!F.Hung);
    QVERIFY(!F.Popup->IsOpen());
    QVERIFY2(OwnerActiveWhileOpen, "the drop-down kept the keyboard while open");
    // Retried for up to 10 s, since activation and focus can settle only after further events.
    QTRY_VERIFY2_WITH_TIMEOUT(OwnerHasTheKeyboard() && QApplication::focusWidget() == Board,
                              "the owner's board never got the keyboard back", 10000);
}

QTEST_MAIN(TExplorerPopupTest)
#include "ExplorerPopupTest.moc"
