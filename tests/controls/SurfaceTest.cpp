// Surfaces: drawing order, the bare-area click, panels with a border line, auto-size,
// stacking of child windows, the invisible overlay and the edit box.

#include "ControlsTestSupport.h"

#include "controls/Colors.h"
#include "controls/Edit.h"
#include "controls/Form.h"
#include "controls/GlassButton.h"
#include "controls/Image.h"
#include "controls/JetButton.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "services/Fonts.h"

#include <QApplication>
#include <QTimer>

namespace {

// qRgb gives full alpha, so these values compare equal to QImage::pixel read from the RGB32
// pictures and grabs below.
const QRgb Red = qRgb(0xC0, 0x10, 0x10);
const QRgb Blue = qRgb(0x10, 0x10, 0xC0);

// An opaque RGB32 picture, so every pixel reads back exactly as Colour with no alpha or conversion
// in between.
QImage Solid(QSize Size, QRgb Colour)
{
    QImage Picture(Size, QImage::Format_RGB32);
    Picture.fill(Colour);
    return Picture;
}

// The picture is sized to the bounds, so the image fills its whole rectangle and any pixel inside
// it reads Colour unless something lies above it.
TImage* AddImage(TSurface* Surface, QRect Bounds, QRgb Colour)
{
    auto* Image = new TImage(Surface);
    Image->SetPicture(Solid(Bounds.size(), Colour));
    Image->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    return Image;
}

// A label that counts how often its size rule runs, which is when it measures its font.
class TCountingLabel : public TLabel {
public:
    using TLabel::TLabel;
    // Mutable because the size rule it counts is a const method.
    mutable int Measured = 0;

protected:
    // Each call counts once, and TLabel's own result is passed back unchanged, so counting alters
    // no size.
    QSize AdjustedSize(QSize Requested) const override
    {
        ++Measured;
        return TLabel::AdjustedSize(Requested);
    }
};

} // namespace

class TSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    // Fonts are loaded before any test asks MakeFont for one.
    void initTestCase() { InitFonts(); }

    void drawingOrder();
    void bareAreaClick_data();
    void bareAreaClick();
    void borderLineAndClientOrigin();
    void autoSizeCountsVisibleControls();
    void panelsRaiseAndLower();
    void glassButtonClicks_data();
    void glassButtonClicks();
    void glassButtonShowsWhatLiesBeneath();
    void pointerIntoChildWindowLeavesButton();
    void pointerComingBackFindsButton_data();
    void pointerComingBackFindsButton();
    void editBox();
    void hiddenSurfaceMeasuresLate_data();
    void hiddenSurfaceMeasuresLate();
};

// Graphic controls draw in the order they were made, with child windows above all of them.
void TSurfaceTest::drawingOrder()
{
    TForm Form;
    Form.SetClientSize(60, 60);
    AddImage(&Form, QRect(0, 0, 30, 30), Red);
    TImage* Later = AddImage(&Form, QRect(10, 10, 30, 30), Blue);
    auto* Child = new TPanel(&Form);
    Child->SetColor(QColor(0x20, 0xA0, 0x20));
    Child->SetBounds(35, 35, 20, 20);

    QImage Look = Grab(&Form);
    // 5,5 lies only in the first picture, which spans 0..29.
    QCOMPARE(Look.pixel(5, 5), Red);
    // 15,15 lies in both pictures; the later one, spanning 10..39, wins.
    QCOMPARE(Look.pixel(15, 15), Blue);
    // Child windows lie above every graphic control.
    QCOMPARE(Look.pixelColor(37, 37), QColor(0x20, 0xA0, 0x20));
    // 50,5 lies right of both pictures and above the panel, so the bare surface shows its face
    // colour.
    QCOMPARE(Look.pixelColor(50, 5), FaceColor);

    // Hiding the later picture must repaint the overlap with the earlier one beneath it.
    Later->SetVisible(false);
    Look = Grab(&Form);
    QCOMPARE(Look.pixel(15, 15), Red);
    // 35,5 lies right of the red picture and above the blue one, so it stays bare.
    QCOMPARE(Look.pixelColor(35, 5), FaceColor);
}

void TSurfaceTest::bareAreaClick_data()
{
    // Clicks is how many times the panel's OnClick should run for one press, move and release.
    QTest::addColumn<QPoint>("PressAt");
    QTest::addColumn<QPoint>("ReleaseAt");
    QTest::addColumn<Qt::MouseButton>("Button");
    QTest::addColumn<int>("Clicks");

    // Form coordinates; the panel lies at 10,10 with its border line, the label at 20,20 in it.
    const QPoint Bare(150, 60);
    // The border line moves the panel's client origin by one pixel, so the label's top left lies
    // at 31,31 on the form and 35,35 is on its caption.
    const QPoint OnLabel(35, 35);
    // 150,60 is inside the panel's 10..179 by 10..89 and clear of both labels.
    QTest::newRow("bare panel") << Bare << Bare << Qt::LeftButton << 1;
    QTest::newRow("on the label") << OnLabel << OnLabel << Qt::LeftButton << 0;
    // The hidden label would start at 31,71; a hidden control must not take the click, so the
    // panel still counts it.
    QTest::newRow("where a hidden label lies") << QPoint(35, 75) << QPoint(35, 75) << Qt::LeftButton << 1;
    QTest::newRow("right button") << Bare << Bare << Qt::RightButton << 0;
    // 190,95 lies outside the panel, so a release there cancels the click.
    QTest::newRow("released outside the panel") << Bare << QPoint(190, 95) << Qt::LeftButton << 0;
    // Column 10 is the panel's first column, which the border line covers; a press there is not a
    // click on the bare area.
    QTest::newRow("on the border line") << QPoint(10, 40) << QPoint(10, 40) << Qt::LeftButton << 0;
}

void TSurfaceTest::bareAreaClick()
{
    QFETCH(QPoint, PressAt);
    QFETCH(QPoint, ReleaseAt);
    QFETCH(Qt::MouseButton, Button);
    QFETCH(int, Clicks);

    TForm Form;
    Form.SetClientSize(200, 100);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    Panel->SetBounds(10, 10, 170, 80);
    auto* Heading = new TLabel(Panel);
    Heading->SetFont(MakeFont("Arial", 21, true));
    Heading->SetBounds(20, 20, 0, 0);
    Heading->SetCaption(QString::fromUtf8("Nejlepší hráči"));
    auto* Hidden = new TLabel(Panel);
    Hidden->SetBounds(20, 60, 0, 0);
    Hidden->SetCaption("Hidden");
    Hidden->SetVisible(false);
    int Count = 0;
    Panel->OnClick = [&] { ++Count; };
    int FormClicks = 0;
    // The form's handler checks that a click on the panel does not also reach the surface beneath
    // it.
    Form.OnClick = [&] { ++FormClicks; };
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));

    // The move comes before the release so that the rows releasing elsewhere actually leave the
    // press point.
    MousePress(&Form, PressAt, Button);
    MouseMove(&Form, ReleaseAt);
    MouseRelease(&Form, ReleaseAt, Button);
    QCOMPARE(Count, Clicks);
    QCOMPARE(FormClicks, 0);
}

// A panel with a border line auto-sizes to its contents plus one pixel on each side and shifts its
// children's origin by one.
void TSurfaceTest::borderLineAndClientOrigin()
{
    TForm Form;
    Form.SetClientSize(120, 100);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    Panel->SetBounds(0, 0, 10, 10);
    // Three toggles' worth of pictures, one row apart.
    for (int Top : {0, 26, 52})
        AddImage(Panel, QRect(0, Top, 80, 25), Blue);
    // The pictures span 80 by 77 (the last ends at 52+25), so with a one-pixel line on each side
    // the panel becomes 82 by 79.
    Panel->SetAutoSize(true);
    QCOMPARE(Panel->size(), QSize(82, 79));

    auto* Glass = new TGlassButton(Panel);
    Glass->SetBounds(0, 0, 20, 20);
    // A control placed at 0,0 lands at 1,1, inside the border line.
    QCOMPARE(Glass->geometry(), QRect(1, 1, 20, 20));

    const QImage Look = Grab(Panel);
    QCOMPARE(Look.pixelColor(0, 0), BorderLineColor);
    QCOMPARE(Look.pixelColor(81, 78), BorderLineColor);
    QCOMPARE(Look.pixel(1, 1), Blue);
    // Panel row 26 is content row 25, the gap between the first picture (rows 0..24) and the
    // second (26..50).
    QCOMPARE(Look.pixelColor(1, 26), FaceColor);
    QCOMPARE(Look.pixel(1, 27), Blue);
    // 80,77 is content 79,76, the last pixel of the third picture.
    QCOMPARE(Look.pixel(80, 77), Blue);
}

// Auto-size takes the right and bottom edges of visible controls only and follows each later
// change.
void TSurfaceTest::autoSizeCountsVisibleControls()
{
    TForm Form;
    Form.SetClientSize(482, 281);
    AddImage(&Form, QRect(328, 16, 5, 257), Red);
    AddImage(&Form, QRect(0, 275, 329, 6), Red);
    TImage* Hidden = AddImage(&Form, QRect(0, 0, 600, 10), Red);
    Hidden->SetVisible(false);
    auto* Stored = new TPanel(&Form);
    Stored->SetBounds(400, 72, 82, 79);
    Stored->hide();
    auto* Board = new TPanel(&Form);
    Board->SetBounds(112, 56, 200, 200);

    Form.SetAutoSize(true);
    // The first picture ends at 328+5=333, the second at 275+6=281, and the board at 312 by 256.
    // The 600-wide hidden picture and the hidden panel count for nothing, so the client shrinks
    // from 482 to 333.
    QCOMPARE(Form.size(), QSize(333, 281));
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    QCOMPARE(Form.size(), QSize(333, 281));

    Board->SetBounds(112, 56, 300, 240);
    // The grown board reaches 112+300=412 and 56+240=296, past both pictures.
    QCOMPARE(Form.size(), QSize(412, 296));
    Board->hide();
    QCOMPARE(Form.size(), QSize(333, 281));
    Hidden->SetVisible(true);
    // Once visible, the 600-wide picture sets the width; its bottom at 10 leaves the height at
    // 281.
    QCOMPARE(Form.size(), QSize(600, 281));
}

void TSurfaceTest::panelsRaiseAndLower()
{
    TForm Form;
    Form.SetClientSize(60, 60);
    auto* Cover = new TPanel(&Form);
    Cover->SetColor(QColor(Red));
    Cover->SetBounds(0, 0, 50, 50);
    auto* Board = new TPanel(&Form);
    Board->SetColor(QColor(Blue));
    Board->SetBounds(5, 5, 40, 40);

    // The board was made later and so lies above the cover at 20,20.
    QCOMPARE(Grab(&Form).pixel(20, 20), Blue);
    Cover->BringToFront();
    QCOMPARE(Grab(&Form).pixel(20, 20), Red);
    Cover->SendToBack();
    QCOMPARE(Grab(&Form).pixel(20, 20), Blue);
}

void TSurfaceTest::glassButtonClicks_data()
{
    QTest::addColumn<Qt::MouseButton>("Button");
    QTest::addColumn<QPoint>("ReleaseAt");
    QTest::addColumn<int>("Clicks");

    QTest::newRow("left click on a word") << Qt::LeftButton << QPoint(22, 22) << 1;
    QTest::newRow("right click") << Qt::RightButton << QPoint(22, 22) << 0;
    QTest::newRow("released off it") << Qt::LeftButton << QPoint(95, 95) << 0;
}

// A glass button covering the panel takes the click, and neither the panel nor the label under it
// sees one.
void TSurfaceTest::glassButtonClicks()
{
    QFETCH(Qt::MouseButton, Button);
    QFETCH(QPoint, ReleaseAt);
    QFETCH(int, Clicks);

    TForm Form;
    Form.SetClientSize(100, 100);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    Panel->SetBounds(0, 0, 90, 90);
    auto* Word = new TLabel(Panel);
    Word->SetBounds(20, 20, 0, 0);
    Word->SetCaption("Zorvak");
    int PanelClicks = 0;
    Panel->OnClick = [&] { ++PanelClicks; };
    auto* Glass = new TGlassButton(Panel);
    // 88 by 88 fills the client area of the 90 by 90 panel inside its one-pixel line.
    Glass->SetBounds(0, 0, 88, 88);
    int Count = 0;
    Glass->OnClick = [&] { ++Count; };
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));

    MousePress(&Form, QPoint(22, 22), Button);
    MouseMove(&Form, ReleaseAt);
    MouseRelease(&Form, ReleaseAt, Button);
    QCOMPARE(Count, Clicks);
    // The panel counts nothing in every row, including those where the glass button takes the
    // click.
    QCOMPARE(PanelClicks, 0);
}

// A glass button draws nothing of its own: the form looks the same with it as without it.
void TSurfaceTest::glassButtonShowsWhatLiesBeneath()
{
    TForm Form;
    Form.SetClientSize(100, 60);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    Panel->SetBounds(0, 0, 100, 60);
    AddImage(Panel, QRect(10, 10, 32, 32), Red);
    auto* Word = new TLabel(Panel);
    Word->SetBounds(50, 20, 0, 0);
    Word->SetCaption("autor:");
    auto* Glass = new TGlassButton(Panel);
    Glass->SetBounds(0, 0, 100, 60);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));

    const QImage With = Grab(&Form);
    Glass->hide();
    QCOMPARE(With, Grab(&Form));
}

void TSurfaceTest::pointerComingBackFindsButton_data()
{
    QTest::addColumn<QString>("How");
    // The pointer has not moved since it left: only the window system's word tells it is back.
    QTest::newRow("enter event") << "enter";
    QTest::newRow("window activated again") << "activation";
    QTest::newRow("modal window over it closed by a click") << "modal";
}

// A window that lay over the button goes away while the pointer rests on the button: the button
// shows its over picture at once, not only after the next move.
void TSurfaceTest::pointerComingBackFindsButton()
{
    QFETCH(QString, How);

    TForm Form;
    Form.SetClientSize(200, 60);
    // A window placed on screen, so that QCursor::setPos can put the real pointer over the button.
    Form.move(100, 100);
    auto* Button = new TJetButton(&Form);
    Button->SetBitmapUp(CornerPicture(QSize(80, 25), Red));
    Button->SetBitmapOver(CornerPicture(QSize(80, 25), Blue));
    Button->SetBounds(10, 10, 0, 0);
    Form.show();
    QVERIFY(QTest::qWaitForWindowActive(&Form));
    const QPoint OnButton(40, 20);
    // The pointer starts off the button and then moves onto it, so a real move into the button
    // takes place.
    QCursor::setPos(Form.mapToGlobal(QPoint(150, 40)));
    QCursor::setPos(Form.mapToGlobal(OnButton));
    QTRY_COMPARE(Grab(&Form).pixel(15, 15), Blue);

    if (How == "modal") {
        TForm Cover;
        Cover.SetClientSize(120, 50);
        Cover.move(Form.mapToGlobal(QPoint(0, 0)));
        Cover.OnClick = [&] { Cover.Close(); };
        // Starts at 0, so the comparison with Red also fails if the timer never ran.
        QRgb Covered = 0;
        QTimer::singleShot(0, &Cover, [&] {
            (void)QTest::qWaitForWindowExposed(&Cover);
            // As the window system tells the window below when one comes over the pointer.
            QEvent Leave(QEvent::Leave);
            QApplication::sendEvent(&Form, &Leave);
            Covered = Grab(&Form).pixel(15, 15);
            // The cover's OnClick closes it, which ends ShowModal below.
            MouseClick(&Cover, OnButton);
        });
        // Guards the test against waiting for ever, should the click not close it.
        QTimer::singleShot(10000, &Cover, [&] { Cover.Close(); });
        // ShowModal blocks in its own event loop until the cover closes, which is where both
        // single shots run.
        Cover.ShowModal();
        QCOMPARE(Covered, Red);
    } else {
        // With no pointer move, the leave alone has to drop the button back to its up picture.
        QEvent Leave(QEvent::Leave);
        QApplication::sendEvent(&Form, &Leave);
        QCOMPARE(Grab(&Form).pixel(15, 15), Red);
        if (How == "enter") {
            // The form is a top-level window, so OnButton serves as both the local and the window
            // position.
            QEnterEvent Enter(OnButton, OnButton, Form.mapToGlobal(OnButton));
            QApplication::sendEvent(&Form, &Enter);
        } else {
            // Another window takes activation and gives it back, with no pointer event sent to the
            // form.
            QWidget Other;
            Other.setGeometry(400, 300, 50, 50);
            Other.show();
            Other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&Other));
            Form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&Form));
        }
    }
    // Lets the button react to the enter or activation and repaint before the grab.
    QApplication::processEvents();
    QCOMPARE(Grab(&Form).pixel(15, 15), Blue);
}

// A move from the button straight into a child window must still let the button leave its over
// picture.
void TSurfaceTest::pointerIntoChildWindowLeavesButton()
{
    TForm Form;
    Form.SetClientSize(200, 60);
    auto* Button = new TJetButton(&Form);
    Button->SetBitmapUp(CornerPicture(QSize(80, 25), Red));
    Button->SetBitmapOver(CornerPicture(QSize(80, 25), Blue));
    Button->SetBounds(10, 10, 0, 0);
    auto* Board = new TPanel(&Form);
    Board->SetBounds(90, 10, 100, 40);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));

    // 85,20 lies on the button, whose 80-pixel-wide picture spans 10..89.
    MouseMove(&Form, QPoint(85, 20));
    QCOMPARE(Grab(&Form).pixel(15, 15), Blue);
    // Straight from the button into the child window, with no move on the bare surface between.
    MouseMove(&Form, QPoint(95, 20));
    QCOMPARE(Grab(&Form).pixel(15, 15), Red);
}

void TSurfaceTest::editBox()
{
    TForm Form;
    Form.SetClientSize(289, 145);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    Panel->SetBounds(0, 0, 289, 145);
    auto* Edit = new TEdit(Panel);
    Edit->SetColor(QColor(0xBE, 0xBE, 0xBE));
    Edit->SetBounds(24, 108, 97, 19);
    // The panel's border line shifts the edit box by one pixel, from 24,108 to 25,109.
    QCOMPARE(Edit->geometry(), QRect(25, 109, 97, 19));
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));

    const QImage Look = Grab(Edit);
    // The edit box draws a one-pixel border line around its own 97 by 19, from 0,0 to 96,18, and
    // fills the inside with its colour.
    QCOMPARE(Look.pixelColor(0, 0), BorderLineColor);
    QCOMPARE(Look.pixelColor(96, 18), BorderLineColor);
    QCOMPARE(Look.pixelColor(1, 1), QColor(0xBE, 0xBE, 0xBE));
    QCOMPARE(Look.pixelColor(95, 17), QColor(0xBE, 0xBE, 0xBE));
}

QTEST_MAIN(TSurfaceTest)
#include "SurfaceTest.moc"

void TSurfaceTest::hiddenSurfaceMeasuresLate_data()
{
    QTest::addColumn<QString>("Asked");
    QTest::newRow("size asked while hidden") << "size";
    QTest::newRow("window shown") << "show";
}

// On a hidden window a label measures nothing while it is made and changed, but once, when its
// size is asked for or the window shows; it then has the size and look of the same label
// made on a shown window, and the auto-sized panel around it follows.
void TSurfaceTest::hiddenSurfaceMeasuresLate()
{
    // Each side has a form, an auto-sized panel and a counting label, made in the same steps; only
    // the Shown form is on screen while they are made.
    QFETCH(QString, Asked);
    struct TSide {
        TForm Form;
        TPanel* Panel;
        TCountingLabel* Label;
    };
    TSide Shown, Hidden;
    // Shown first, so every control on this side is made on a shown window.
    Shown.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Shown.Form));
    for (TSide* Side : {&Shown, &Hidden}) {
        Side->Form.SetClientSize(200, 60);
        Side->Panel = new TPanel(&Side->Form);
        Side->Panel->SetBorderLine(true);
        Side->Panel->SetAutoSize(true);
        // A child added to a window already on screen stays hidden until shown; on the hidden side
        // the panel shows along with the form.
        if (Side == &Shown)
            Side->Panel->show();
        Side->Label = new TCountingLabel(Side->Panel);
        Side->Label->SetFont(MakeFont(QStringLiteral("Arial"), 13, true));
        Side->Label->SetBounds(8, 6, 0, 0);
        Side->Label->SetCaption(QStringLiteral("Nejlepší hráči"));
    }
    // The shown label measures at least once per change: font, bounds and caption.
    QVERIFY(Shown.Label->Measured >= 3);
    QCOMPARE(Hidden.Label->Measured, 0);

    // In the "size" row the form stays hidden, and the BoundsRect call below is the first question
    // for the size.
    if (Asked == QLatin1String("show")) {
        Hidden.Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Hidden.Form));
    }
    QCOMPARE(Hidden.Label->BoundsRect(), Shown.Label->BoundsRect());
    // Exactly one measurement, however many changes came before it.
    QCOMPARE(Hidden.Label->Measured, 1);
    QCOMPARE(Hidden.Panel->size(), Shown.Panel->size());
    // The two forms must match pixel for pixel, the hidden one grabbed while still off screen in
    // the "size" row.
    QCOMPARE(Grab(&Hidden.Form), Grab(&Shown.Form));
}
