// The bitmap push button and toggle: which picture each state shows, where the caption
// sits, which pixels take the mouse, and when clicks fire.

#include "ControlsTestSupport.h"

#include "controls/Colors.h"
#include "controls/Form.h"
#include "controls/JetButton.h"
#include "controls/JetCheckbox.h"
#include "controls/Panel.h"
#include "services/Fonts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <optional>

namespace {

// Caption ink colour for every fixture; since the font is drawn without antialiasing, ColourBox
// can find the caption in a grab by this exact colour and compare its box between states.
const QRgb CaptionColour = qRgb(0x00, 0x00, 0xFF);

// Where each fixture puts its control on the form; Look() crops from here, so control-relative
// point (3,3) is form pixel (23,23).
const QPoint ButtonAt(20, 20);
// A control-relative point inside the picture, well clear of its transparent corners, used for
// hovering, pressing and clicking.
const QPoint Inside(10, 12);
// A form point off the control: with ButtonAt (20,20) and the 80 by 25 picture the control covers
// x 20 to 99 and y 20 to 44, and (150,80) lies past both.
const QPoint Away(150, 80);

// Turns a state name from the data tables into the colour its picture was filled with; the
// toggle's names share the button's colours because checkboxLooks fills the unchecked picture with
// UpColour and the over-checked one with DownColour. Any other name, such as "none", gives the
// face colour, meaning no picture was drawn.
QRgb ColourOf(const QString& Name)
{
    if (Name == "up" || Name == "unchecked")
        return UpColour;
    if (Name == "over" || Name == "overUnchecked")
        return OverColour;
    if (Name == "down" || Name == "overChecked")
        return DownColour;
    if (Name == "checked")
        return CheckedColour;
    if (Name == "disabled")
        return DisabledColour;
    return FaceColor.rgb();
}

// Collects the regions the form repaints.
class TPaintRecorder : public QObject {
public:
    // Union of every paint region seen since the filter was installed; empty means nothing was
    // repainted.
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(Event)->region();
        // Returning false lets the form still handle the paint, so recording does not change what
        // is drawn.
        return false;
    }
};

// One control of type TControl on a 200 by 100 form, with a blue caption and a click counter; each
// test sets its pictures before Show(). The 10 by 10 bounds are only a start, since a picture,
// once set, decides the size.
template <typename TControl>
struct TFixture {
    TForm Form;
    TControl* Control;
    int Clicks = 0;

    TFixture()
    {
        Form.SetClientSize(200, 100);
        Form.move(100, 100);
        Control = new TControl(&Form);
        Control->SetBounds(ButtonAt.x(), ButtonAt.y(), 10, 10);
        QFont Font = MakeFont("Arial", 11, true);
        // Without antialiasing every caption pixel is exactly CaptionColour, so ColourBox catches
        // the whole caption and no blended edges.
        Font.setStyleStrategy(QFont::NoAntialias);
        Control->SetFont(Font);
        Control->SetFontColor(QColor(CaptionColour));
        // sameValueChangesNothing sets this same caption again and expects no repaint.
        Control->SetCaption("Pauza");
        // The lambda keeps this fixture's address, so a fixture must stay where it was built;
        // tests that read the flag during a click replace this handler.
        Control->OnClick = [this] { ++Clicks; };
    }

    bool Show()
    {
        Form.show();
        // Callers QVERIFY the result, so a window that never gets exposed fails the case before
        // any grab.
        return QTest::qWaitForWindowExposed(&Form);
    }

    // Cropped to the control's bounds, so coordinates are control-relative; where no picture is
    // drawn the form's face colour shows.
    QImage Look() { return Grab(&Form).copy(QRect(ButtonAt, Control->BoundsRect().size())); }

    // Every state moves the pointer to its spot first, so the control sees hovering before any
    // press; "pressedAway" leaves with the button still held, and cleanup() releases it. An
    // unknown name does nothing.
    void Mouse(const QString& How)
    {
        if (How == "rest") {
            MouseMove(&Form, Away);
        } else if (How == "over") {
            MouseMove(&Form, ButtonAt + Inside);
        } else if (How == "pressed") {
            MouseMove(&Form, ButtonAt + Inside);
            MousePress(&Form, ButtonAt + Inside);
        } else if (How == "pressedAway") {
            MouseMove(&Form, ButtonAt + Inside);
            MousePress(&Form, ButtonAt + Inside);
            MouseMove(&Form, Away);
        }
    }
};

} // namespace

class TJetControlsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitFonts(); }
    void cleanup();

    void buttonLooks_data();
    void buttonLooks();
    void checkboxLooks_data();
    void checkboxLooks();
    void transparentOnlyExactColour();
    void changedPictureShowsItsOwnPixels();
    void mouseTakesOnlyOpaquePixels_data();
    void mouseTakesOnlyOpaquePixels();
    void fractionalPositionsFallInTheirPixel_data();
    void fractionalPositionsFallInTheirPixel();
    void sizeFollowsBasePicture_data();
    void sizeFollowsBasePicture();
    void buttonClicks_data();
    void buttonClicks();
    void toggleClickInvertsFirst_data();
    void toggleClickInvertsFirst();
    void enablingUnchecks();
    void wholeCaptionLetters_data();
    void wholeCaptionLetters();
    void sameValueChangesNothing();
    void changeRepaintsOnlyTheControl();
    void inkLearntWhenDrawnIsTheMeasuredInk_data();
    void inkLearntWhenDrawnIsTheMeasuredInk();
    void togglesOnABorderedPanel();
};

// QList::value(0) gives a null pointer when there is no top-level window, so the release is then
// skipped.
void TJetControlsTest::cleanup()
{
    // Leave no button held for the next case.
    if (QWindow* Window = QGuiApplication::topLevelWindows().value(0))
        QTest::mouseRelease(Window, Qt::LeftButton);
}

// Missing holds one letter per picture left unset: U up, O over, D down, X disabled. Shown names
// the expected picture for ColourOf, "none" meaning face colour only; Moved means the caption sits
// one pixel right and one down from its rest place.
void TJetControlsTest::buttonLooks_data()
{
    QTest::addColumn<QString>("Mouse");
    QTest::addColumn<bool>("Enabled");
    QTest::addColumn<QString>("Missing");
    QTest::addColumn<QString>("Shown");
    QTest::addColumn<bool>("Moved");

    QTest::newRow("at rest") << "rest" << true << ""
                             << "up" << false;
    QTest::newRow("pointer over") << "over" << true << ""
                                  << "over" << false;
    QTest::newRow("pointer over, no over picture") << "over" << true << "O"
                                                   << "up" << false;
    QTest::newRow("pressed") << "pressed" << true << ""
                             << "down" << true;
    QTest::newRow("pressed, pointer gone: still held") << "pressedAway" << true << ""
                                                       << "down" << true;
    QTest::newRow("pressed, no down picture") << "pressed" << true << "D"
                                              << "up" << true;
    QTest::newRow("disabled") << "rest" << false << ""
                              << "disabled" << false;
    QTest::newRow("disabled, pointer over") << "over" << false << ""
                                            << "disabled" << false;
    QTest::newRow("disabled, pressed") << "pressed" << false << ""
                                       << "disabled" << false;
    QTest::newRow("disabled, no disabled picture") << "rest" << false << "X"
                                                   << "up" << false;
    QTest::newRow("no up picture at rest: nothing") << "rest" << true << "U"
                                                    << "none" << false;
    // Without an up picture the over picture's opaque pixels still take the pointer, so hovering
    // shows it.
    QTest::newRow("no up picture, pointer over") << "over" << true << "U"
                                                 << "over" << false;
}

void TJetControlsTest::buttonLooks()
{
    QFETCH(QString, Mouse);
    QFETCH(bool, Enabled);
    QFETCH(QString, Missing);
    QFETCH(QString, Shown);
    QFETCH(bool, Moved);

    TFixture<TJetButton> F;
    // Each picture is set only when its letter is absent from Missing.
    if (!Missing.contains('U'))
        F.Control->SetBitmapUp(CornerPicture(ButtonSize, UpColour));
    if (!Missing.contains('O'))
        F.Control->SetBitmapOver(CornerPicture(ButtonSize, OverColour));
    if (!Missing.contains('D'))
        F.Control->SetBitmapDown(CornerPicture(ButtonSize, DownColour));
    if (!Missing.contains('X'))
        F.Control->SetBitmapDisabled(CornerPicture(ButtonSize, DisabledColour));
    QVERIFY(F.Show());
    // The caption's box is measured at rest, before the enabled state or the mouse change, as the
    // reference for every state.
    const QRect RestCaption = ColourBox(F.Look(), CaptionColour);
    // Keeps the last comparison from passing with no caption drawn at all.
    QVERIFY(!RestCaption.isEmpty());

    // The enabled state is set before the mouse moves, so disabled rows see hover and press while
    // already disabled.
    F.Control->SetEnabled(Enabled);
    F.Mouse(Mouse);
    const QImage Look = F.Look();
    // (3,3) is inside the picture next to its corner, so it shows the state's picture colour, or
    // the face when nothing is drawn.
    QCOMPARE(QColor(Look.pixel(3, 3)), QColor(ColourOf(Shown)));
    // Pixel (0,0) is a transparent corner, so it shows the face in every row, with or without a
    // picture.
    QCOMPARE(QColor(Look.pixel(0, 0)), FaceColor);
    // For Moved rows a rest box at, say, (20,8) to (60,17) must come out at (21,9) to (61,18).
    QCOMPARE(ColourBox(Look, CaptionColour), RestCaption.translated(Moved ? 1 : 0, Moved ? 1 : 0));
}

// Missing is a string list, not a string, because a substring search for U or C would also match
// the two-letter codes "OU" and "OC".
void TJetControlsTest::checkboxLooks_data()
{
    QTest::addColumn<QString>("Mouse");
    QTest::addColumn<bool>("Enabled");
    QTest::addColumn<bool>("Checked");
    QTest::addColumn<QStringList>("Missing");
    QTest::addColumn<QString>("Shown");
    QTest::addColumn<bool>("Moved");

    const QStringList All;
    QTest::newRow("unchecked") << "rest" << true << false << All << "unchecked" << false;
    QTest::newRow("unchecked, over") << "over" << true << false << All << "overUnchecked" << false;
    QTest::newRow("unchecked, over, no over picture")
        << "over" << true << false << QStringList{"OU"} << "unchecked" << false;
    // A toggle has no pressed picture: pressing keeps the over look and does not move the caption.
    QTest::newRow("unchecked, pressed: no pressed look") << "pressed" << true << false << All << "overUnchecked" << false;
    // Checked rows move the caption one pixel right and down, as a pressed button does; the
    // disabled rows do not, even when checked.
    QTest::newRow("checked") << "rest" << true << true << All << "checked" << true;
    QTest::newRow("checked, no checked picture: nothing")
        << "rest" << true << true << QStringList{"C"} << "none" << true;
    QTest::newRow("checked, over") << "over" << true << true << All << "overChecked" << true;
    QTest::newRow("checked, over, no over-checked picture")
        << "over" << true << true << QStringList{"OC"} << "checked" << true;
    QTest::newRow("disabled") << "rest" << false << false << All << "disabled" << false;
    QTest::newRow("disabled and checked") << "over" << false << true << All << "disabled" << false;
    // With no disabled picture a disabled toggle falls back to the unchecked picture though its
    // flag is set.
    QTest::newRow("disabled, no disabled picture") << "rest" << false << true << QStringList{"X"} << "unchecked" << false;
}

void TJetControlsTest::checkboxLooks()
{
    QFETCH(QString, Mouse);
    QFETCH(bool, Enabled);
    QFETCH(bool, Checked);
    QFETCH(QStringList, Missing);
    QFETCH(QString, Shown);
    QFETCH(bool, Moved);

    TFixture<TJetCheckbox> F;
    if (!Missing.contains("U"))
        F.Control->SetBitmapUnchecked(CornerPicture(ButtonSize, UpColour));
    if (!Missing.contains("C"))
        F.Control->SetBitmapChecked(CornerPicture(ButtonSize, CheckedColour));
    if (!Missing.contains("OU"))
        F.Control->SetBitmapOverUnchecked(CornerPicture(ButtonSize, OverColour));
    if (!Missing.contains("OC"))
        F.Control->SetBitmapOverChecked(CornerPicture(ButtonSize, DownColour));
    if (!Missing.contains("X"))
        F.Control->SetBitmapDisabled(CornerPicture(ButtonSize, DisabledColour));
    QVERIFY(F.Show());
    const QRect RestCaption = ColourBox(F.Look(), CaptionColour);

    // The flag is set before the enabled state: per enablingUnchecks, enabling an already enabled
    // toggle and disabling one both keep the flag, so each row's Checked value stands.
    F.Control->SetChecked(Checked);
    F.Control->SetEnabled(Enabled);
    F.Mouse(Mouse);
    const QImage Look = F.Look();
    QCOMPARE(QColor(Look.pixel(3, 3)), QColor(ColourOf(Shown)));
    QCOMPARE(ColourBox(Look, CaptionColour), RestCaption.translated(Moved ? 1 : 0, Moved ? 1 : 0));
}

void TJetControlsTest::transparentOnlyExactColour()
{
    // Green is the see-through colour: (6,5) holds exact Green and must show the face like the
    // corners, while (5,5), one step off in the green channel, is drawn as it is.
    TFixture<TJetButton> F;
    QImage Picture = CornerPicture(ButtonSize, UpColour);
    Picture.setPixel(5, 5, qRgb(0x00, 0xFE, 0x00));
    Picture.setPixel(6, 5, Green);
    F.Control->SetBitmapUp(Picture);
    QVERIFY(F.Show());
    const QImage Look = F.Look();
    // (0,0), (79,0), (0,24) and (79,24) are the corner pixels of the 80 by 25 picture.
    for (const QPoint Corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 24), QPoint(79, 24), QPoint(6, 5)})
        QCOMPARE(QColor(Look.pixel(Corner)), FaceColor);
    QCOMPARE(QColor(Look.pixel(5, 5)), QColor(0x00, 0xFE, 0x00));
}

// Controls showing one picture share its drawn copy; a picture changed since is a picture of
// its own, and each control shows the pixels it was given.
void TJetControlsTest::changedPictureShowsItsOwnPixels()
{
    // Spot lies inside the picture away from its corners, where the picture's fill colour shows.
    const QPoint Spot(8, 4);
    QImage Picture = CornerPicture(ButtonSize, UpColour);
    TFixture<TJetButton> First;
    First.Control->SetBitmapUp(Picture);
    QVERIFY(First.Show());
    QCOMPARE(QColor(First.Look().pixel(Spot)), QColor(UpColour));

    // Changed only after the first control has drawn the picture, so the two controls get pictures
    // that differ in this one pixel.
    Picture.setPixel(Spot, OverColour);
    TFixture<TJetButton> Second;
    Second.Control->SetBitmapUp(Picture);
    QVERIFY(Second.Show());
    QCOMPARE(QColor(Second.Look().pixel(Spot)), QColor(OverColour));
    // The new caption makes First draw again; it must still show its own pixels, not the changed
    // picture the second control was given.
    First.Control->SetCaption(QStringLiteral("Nová hra"));
    QCOMPARE(QColor(First.Look().pixel(Spot)), QColor(UpColour));
}

// Points are control-relative: (0,0) and (79,24) are transparent corners, (1,0) the opaque pixel
// beside one. With UpPicture false only the over picture is set, and its shape decides which
// pixels take the mouse.
void TJetControlsTest::mouseTakesOnlyOpaquePixels_data()
{
    QTest::addColumn<bool>("UpPicture");
    QTest::addColumn<QPoint>("Point");
    QTest::addColumn<bool>("Clicked");

    QTest::newRow("top-left corner") << true << QPoint(0, 0) << false;
    QTest::newRow("bottom-right corner") << true << QPoint(79, 24) << false;
    QTest::newRow("next to a corner") << true << QPoint(1, 0) << true;
    QTest::newRow("middle") << true << QPoint(40, 12) << true;
    QTest::newRow("over picture stands in: corner") << false << QPoint(79, 0) << false;
    QTest::newRow("over picture stands in: middle") << false << QPoint(40, 12) << true;
}

void TJetControlsTest::mouseTakesOnlyOpaquePixels()
{
    QFETCH(bool, UpPicture);
    QFETCH(QPoint, Point);
    QFETCH(bool, Clicked);

    TFixture<TJetButton> F;
    if (UpPicture)
        F.Control->SetBitmapUp(CornerPicture(ButtonSize, UpColour));
    F.Control->SetBitmapOver(CornerPicture(ButtonSize, OverColour));
    QVERIFY(F.Show());
    MouseMove(&F.Form, ButtonAt + Point);
    // Hover is checked before the click: an accepted point shows the over picture, a refused one
    // keeps the up picture, or the face where there is none; the top-left row, for example,
    // expects UpColour at (3,3).
    QCOMPARE(QColor(F.Look().pixel(3, 3)), QColor(Clicked ? OverColour : (UpPicture ? UpColour : FaceColor.rgb())));
    // Press and release must pass the same pixel test for the click to count.
    MouseClick(&F.Form, ButtonAt + Point);
    QCOMPARE(F.Clicks, Clicked ? 1 : 0);
}

void TJetControlsTest::fractionalPositionsFallInTheirPixel_data()
{
    QTest::addColumn<QPointF>("Point");
    QTest::addColumn<bool>("Clicked");

    // At higher densities a logical pixel has several device pixels, and positions come in
    // fractions: a position belongs to the pixel it lies in, never the nearest one.
    QTest::newRow("far half of the top-left corner") << QPointF(0.75, 0.75) << false;
    // Lies in the opaque pixel (78,24); rounding would give x 79, whose pixel in row 24 is a
    // transparent corner and whose row 25 is below the 25-row picture. Likewise (0.75,0.75) lies
    // in the corner (0,0), though rounding would reach opaque (1,1).
    QTest::newRow("far half of the pixel before the bottom-right corner") << QPointF(78.75, 24.5) << true;
    // Lies in the corner (79,24), so no click.
    QTest::newRow("far half of the bottom-right corner") << QPointF(79.75, 24.75) << false;
}

void TJetControlsTest::fractionalPositionsFallInTheirPixel()
{
    QFETCH(QPointF, Point);
    QFETCH(bool, Clicked);

    TFixture<TJetButton> F;
    F.Control->SetBitmapUp(CornerPicture(ButtonSize, UpColour));
    QVERIFY(F.Show());
    // Point is control-relative; adding ButtonAt gives the form position, e.g. (20.75,20.75) for
    // the first row.
    const QPointF At = QPointF(ButtonAt) + Point;
    // The events are built by hand and sent straight to the form because the QTest mouse helpers
    // take whole-pixel QPoints and would drop the fraction; press and release share one point.
    for (const QEvent::Type Type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press reports the left button held, the release reports none held.
        const Qt::MouseButtons Held = Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent Event(Type, At, F.Form.mapToGlobal(At), Qt::LeftButton, Held, Qt::NoModifier);
        QApplication::sendEvent(&F.Form, &Event);
    }
    QCOMPARE(F.Clicks, Clicked ? 1 : 0);
}

// Base is the up picture for the button and the unchecked one for the toggle, Over their over
// picture. With none the later 41 by 33 bounds stay; a base picture wins over the over picture;
// with only an over picture, its size is used.
void TJetControlsTest::sizeFollowsBasePicture_data()
{
    QTest::addColumn<QSize>("Base");
    QTest::addColumn<QSize>("Over");
    QTest::addColumn<QSize>("Size");

    QTest::newRow("no pictures: bounds as given") << QSize() << QSize() << QSize(41, 33);
    QTest::newRow("base picture") << QSize(80, 25) << QSize(60, 20) << QSize(80, 25);
    QTest::newRow("only an over picture") << QSize() << QSize(60, 20) << QSize(60, 20);
}

void TJetControlsTest::sizeFollowsBasePicture()
{
    QFETCH(QSize, Base);
    QFETCH(QSize, Over);
    QFETCH(QSize, Size);

    TForm Form;
    TJetButton Button(&Form);
    TJetCheckbox Toggle(&Form);
    // Positions set here are kept: the compared rectangles show only width and height following
    // the picture.
    Button.SetBounds(16, 168, 0, 0);
    Toggle.SetBounds(0, 26, 0, 0);
    if (Base.isValid()) {
        Button.SetBitmapUp(CornerPicture(Base, UpColour));
        Toggle.SetBitmapUnchecked(CornerPicture(Base, UpColour));
    }
    if (Over.isValid()) {
        Button.SetBitmapOver(CornerPicture(Over, OverColour));
        Toggle.SetBitmapOverUnchecked(CornerPicture(Over, OverColour));
    }
    // Whatever bounds it is given afterwards, the picture decides.
    Button.SetBounds(16, 168, 41, 33);
    Toggle.SetBounds(0, 26, 41, 33);
    QCOMPARE(Button.BoundsRect(), QRect(QPoint(16, 168), Size));
    QCOMPARE(Toggle.BoundsRect(), QRect(QPoint(0, 26), Size));
}

// A disabled button still counts a press and release on it; a press outside followed by a release
// inside gives none; releasing at ButtonAt, control pixel (0,0), lands on a transparent corner and
// misses.
void TJetControlsTest::buttonClicks_data()
{
    QTest::addColumn<bool>("Enabled");
    QTest::addColumn<QPoint>("PressAt");
    QTest::addColumn<QPoint>("ReleaseAt");
    QTest::addColumn<int>("Clicks");

    const QPoint In = ButtonAt + Inside;
    const QPoint Out = Away;
    QTest::newRow("press and release on it") << true << In << In << 1;
    QTest::newRow("disabled: fires all the same") << false << In << In << 1;
    QTest::newRow("released elsewhere") << true << In << Out << 0;
    QTest::newRow("pressed elsewhere, released on it") << true << Out << In << 0;
    QTest::newRow("released on a corner") << true << In << ButtonAt << 0;
}

void TJetControlsTest::buttonClicks()
{
    QFETCH(bool, Enabled);
    QFETCH(QPoint, PressAt);
    QFETCH(QPoint, ReleaseAt);
    QFETCH(int, Clicks);

    TFixture<TJetButton> F;
    F.Control->SetBitmapUp(CornerPicture(ButtonSize, UpColour));
    F.Control->SetBitmapDown(CornerPicture(ButtonSize, DownColour));
    F.Control->SetEnabled(Enabled);
    QVERIFY(F.Show());
    // Each press and release is preceded by a move, so the control sees the pointer arrive first.
    MouseMove(&F.Form, PressAt);
    MousePress(&F.Form, PressAt);
    MouseMove(&F.Form, ReleaseAt);
    MouseRelease(&F.Form, ReleaseAt);
    QCOMPARE(F.Clicks, Clicks);
    // The pressed look ends with the release.
    QVERIFY(QColor(F.Look().pixel(3, 3)) != QColor(DownColour));
}

// SeenInClick is both the flag read inside the click and the flag left afterwards; the disabled
// row stays true, so a disabled toggle still fires but does not invert.
void TJetControlsTest::toggleClickInvertsFirst_data()
{
    QTest::addColumn<bool>("Enabled");
    QTest::addColumn<bool>("Checked");
    QTest::addColumn<bool>("SeenInClick");

    QTest::newRow("unchecked becomes checked") << true << false << true;
    QTest::newRow("checked becomes unchecked") << true << true << false;
    QTest::newRow("disabled keeps its flag") << false << true << true;
}

void TJetControlsTest::toggleClickInvertsFirst()
{
    QFETCH(bool, Enabled);
    QFETCH(bool, Checked);
    QFETCH(bool, SeenInClick);

    TFixture<TJetCheckbox> F;
    F.Control->SetBitmapUnchecked(CornerPicture(ButtonSize, UpColour));
    F.Control->SetChecked(Checked);
    F.Control->SetEnabled(Enabled);
    std::optional<bool> Seen;
    // Replaces the fixture's counter; reading Checked() here shows the flag is already inverted
    // when OnClick runs.
    F.Control->OnClick = [&] { Seen = F.Control->Checked(); };
    QVERIFY(F.Show());
    MouseMove(&F.Form, ButtonAt + Inside);
    MouseClick(&F.Form, ButtonAt + Inside);
    // A value in Seen proves OnClick ran, the disabled row included.
    QVERIFY(Seen.has_value());
    QCOMPARE(*Seen, SeenInClick);
    QCOMPARE(F.Control->Checked(), SeenInClick);
}

// Only going from disabled to enabled clears the flag; enabling an enabled toggle and disabling
// one both keep it.
void TJetControlsTest::enablingUnchecks()
{
    TForm Form;
    TJetCheckbox Toggle(&Form);
    Toggle.SetChecked(true);
    Toggle.SetEnabled(true);
    QVERIFY(Toggle.Checked()); // already enabled: nothing changes
    Toggle.SetEnabled(false);
    QVERIFY(Toggle.Checked());
    Toggle.SetEnabled(true);
    QVERIFY(!Toggle.Checked());
}

// Each setter gets the value the control already has: enabled, unchecked, and the fixture's
// caption "Pauza".
void TJetControlsTest::sameValueChangesNothing()
{
    TFixture<TJetCheckbox> F;
    F.Control->SetBitmapUnchecked(CornerPicture(ButtonSize, UpColour));
    QVERIFY(F.Show());
    // Paints pending from showing are handled before the recorder goes in, so only paints caused
    // by the setters are recorded.
    QCoreApplication::processEvents();
    TPaintRecorder Recorder;
    F.Form.installEventFilter(&Recorder);

    F.Control->SetEnabled(true);
    F.Control->SetChecked(false);
    F.Control->SetCaption("Pauza");
    QCoreApplication::processEvents();
    QVERIFY(Recorder.Painted.isEmpty());
}

// The pressed row shifts the caption one pixel down and right, with the carons still past the top.
void TJetControlsTest::wholeCaptionLetters_data()
{
    QTest::addColumn<QString>("Mouse");
    QTest::addColumn<bool>("Moved");

    QTest::newRow("at rest") << "rest" << false;
    QTest::newRow("pressed") << "pressed" << true;
}

// A caption whose carons reach above the picture is drawn whole, as if nothing cut it; the
// picture stays in the control's box.
void TJetControlsTest::wholeCaptionLetters()
{
    QFETCH(QString, Mouse);
    QFETCH(bool, Moved);

    TFixture<TJetButton> F;
    QFont Font = MakeFont("Arial", 20, true);
    Font.setStyleStrategy(QFont::NoAntialias);
    F.Control->SetFont(Font);
    F.Control->SetCaption(QString::fromUtf8("ŮŘŠŽ"));
    F.Control->SetBitmapUp(CornerPicture(ButtonSize, UpColour));
    // The down picture has the up colour, so rest and pressed differ only in where the caption
    // sits.
    F.Control->SetBitmapDown(CornerPicture(ButtonSize, UpColour));
    QVERIFY(F.Show());
    F.Mouse(Mouse);

    // Expected is the whole form drawn by hand: face, the picture at the control's place with its
    // four corner pixels left as face, and the caption centred in the box without clipping.
    const QRect Box(ButtonAt, ButtonSize);
    QImage Expected(F.Form.size(), QImage::Format_RGB32);
    Expected.fill(FaceColor);
    QPainter Painter(&Expected);
    Painter.drawImage(Box.topLeft(), CornerPicture(ButtonSize, UpColour));
    // QRect's right and bottom are its last pixels inside, so these are the picture's four corner
    // pixels.
    for (const QPoint Corner : {Box.topLeft(), Box.topRight(), Box.bottomLeft(), Box.bottomRight()})
        Expected.setPixel(Corner, FaceColor.rgb());
    Painter.setFont(Font);
    Painter.setPen(QColor(CaptionColour));
    Painter.drawText(Box.translated(Moved ? 1 : 0, Moved ? 1 : 0), Qt::AlignCenter | Qt::TextDontClip,
                     F.Control->Caption());
    Painter.end();
    // Guards the row: the caption's ink must start above the box top, one row lower when pressed,
    // or the case would not test letters reaching past the picture.
    QVERIFY(ColourBox(Expected, CaptionColour).top() < Box.top() + (Moved ? 1 : 0));
    // Comparing the whole form checks both the caron ink above the box and that no picture pixel
    // lies outside it.
    QCOMPARE(Grab(&F.Form), Expected);
}

void TJetControlsTest::changeRepaintsOnlyTheControl()
{
    TFixture<TJetCheckbox> F;
    F.Control->SetBitmapUnchecked(CornerPicture(ButtonSize, UpColour));
    QVERIFY(F.Show());
    QCoreApplication::processEvents();
    TPaintRecorder Recorder;
    F.Form.installEventFilter(&Recorder);

    // Checking moves the caption by a pixel, yet the region repainted must be exactly the
    // control's bounds.
    F.Control->SetChecked(true);
    QCoreApplication::processEvents();
    QCOMPARE(Recorder.Painted, QRegion(F.Control->BoundsRect()));
}

// Rows cover a caption inside the picture, carons above it, a caption wider than it, the one-pixel
// shift of a checked toggle, and no caption.
void TJetControlsTest::inkLearntWhenDrawnIsTheMeasuredInk_data()
{
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<int>("Points");
    QTest::addColumn<bool>("Checked");

    QTest::newRow("inside the picture") << "Pauza" << 11 << false;
    QTest::newRow("carons above it") << QString::fromUtf8("ŮŘŠŽ") << 20 << false;
    QTest::newRow("wider than it") << QString::fromUtf8("Nejlepší hráči") << 16 << false;
    QTest::newRow("moved down by the check") << QString::fromUtf8("ŮŘŠŽ") << 20 << true;
    QTest::newRow("no caption") << QString() << 11 << false;
}

// A toggle's first drawing tells where its caption's ink lies; later repaints rely on it, so
// it must be what measuring the caption gives, or a change would leave letters behind.
void TJetControlsTest::inkLearntWhenDrawnIsTheMeasuredInk()
{
    QFETCH(QString, Caption);
    QFETCH(int, Points);
    QFETCH(bool, Checked);

    TForm Form;
    Form.SetClientSize(200, 100);
    Form.move(100, 100);
    // Builds one toggle at x 40 and the given top with this row's caption, font and flag, so two
    // calls give controls that differ only in position.
    const auto Toggle = [&](int Top) {
        auto* Control = new TJetCheckbox(&Form);
        Control->SetBitmapUnchecked(CornerPicture(ButtonSize, UpColour));
        Control->SetBitmapChecked(CornerPicture(ButtonSize, CheckedColour));
        Control->SetBounds(40, Top, 0, 0);
        Control->SetFont(MakeFont("Arial", Points, true));
        Control->SetCaption(Caption);
        Control->SetChecked(Checked);
        return Control;
    };
    TJetCheckbox* Drawn = Toggle(10);
    TJetCheckbox* Measured = Toggle(60);
    // Measured stays hidden through the first exposure, so it never draws and its InkRect can only
    // come from measuring.
    Measured->SetVisible(false);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    QCoreApplication::processEvents();
    // InkRect is read below without processing events, so Measured has still not drawn when asked.
    Measured->SetVisible(true);

    // Both ink boxes are made control-relative, since the toggles sit at tops 10 and 60.
    QCOMPARE(Drawn->InkRect().translated(-Drawn->BoundsRect().topLeft()),
             Measured->InkRect().translated(-Measured->BoundsRect().topLeft()));
}

// The drop-down's make-up: a bordered panel sized to the toggles stacked on it, whose
// transparent corners show the panel's face.
void TJetControlsTest::togglesOnABorderedPanel()
{
    // Three 25-row toggles with one-row gaps inside a one-pixel border: width 80 + 2 = 82, height
    // 3 × 26 + 1 = 79.
    TForm Form;
    Form.SetClientSize(ButtonSize.width() + 2, 3 * (ButtonSize.height() + 1) + 1);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    for (int I = 0; I < 3; ++I) {
        auto* Toggle = new TJetCheckbox(Panel);
        Toggle->SetBitmapUnchecked(CornerPicture(ButtonSize, UpColour));
        Toggle->SetBitmapChecked(CornerPicture(ButtonSize, CheckedColour));
        // Toggles stack 26 rows apart, leaving one row between each.
        Toggle->SetBounds(0, (ButtonSize.height() + 1) * I, 0, 0);
        Toggle->SetChecked(I == 1);
    }
    // Autosize is turned on after the toggles exist and must fit them plus the border, giving 82
    // by 79.
    Panel->SetAutoSize(true);
    QCOMPARE(Panel->size(), QSize(82, 79));
    const QImage Look = Grab(Panel);
    // The asserted pixels place each toggle one pixel in from the panel's edge: (1,1) is the first
    // toggle's transparent corner, row 26 the gap after it, and (2,28) lies inside the second,
    // checked toggle.
    QCOMPARE(Look.pixelColor(0, 0), BorderLineColor);
    QCOMPARE(Look.pixelColor(1, 1), FaceColor);
    QCOMPARE(Look.pixelColor(1, 26), FaceColor);
    // RGB_MASK drops alpha, so only the colour channels are compared.
    QCOMPARE(Look.pixel(2, 28) & RGB_MASK, CheckedColour & RGB_MASK);
}

QTEST_MAIN(TJetControlsTest)
#include "JetControlsTest.moc"
