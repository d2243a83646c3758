// The program's windows at a higher pixel density (ZORVAK_TEST_SCALE, 2 unless given):
// every picture, frame and line a clean enlargement of its look at 96 dpi, never smoothed;
// text drawn at the density itself; sizes and the mouse in logical pixels; a partial repaint
// leaving what a full one would. Each look is also saved to screens/ for the eye.

#include "AppTestSupport.h"

#include "art/Art.h"
#include "controls/Bitmap.h"
#include "controls/Edit.h"
#include "controls/JetControl.h"
#include "scores/ZadejUnit.h"

#include <QBackingStore>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The scale of this run, 2 where none is given; what is no number reads as 0.
qreal ScaleOfRun()
{
    if (!qEnvironmentVariableIsSet("ZORVAK_TEST_SCALE"))
        return 2;
    return qEnvironmentVariable("ZORVAK_TEST_SCALE").toDouble();
}

// Read once, at static initialisation, before main sets QT_SCALE_FACTOR from it.
const qreal Scale = ScaleOfRun();

QString ScaleName()
{
    // A dot becomes an underscore, so 1.5 gives "1_5" and a file name keeps a single dot before
    // "png".
    return QString::number(Scale).replace(QLatin1Char('.'), QLatin1Char('_'));
}

void Save(const QImage& Image, const QString& Name)
{
    // Relative to the working directory the test runs in.
    QDir().mkpath(QStringLiteral("screens"));
    Image.save(QStringLiteral("screens/hidpi-x%1-%2.png").arg(ScaleName(), Name));
}

// The window painted afresh at one device pixel per logical pixel: the look to enlarge.
QImage Reference(QWidget* Window)
{
    // An image with ratio 1 makes render paint one device pixel per logical pixel, whatever the
    // application's ratio.
    QImage Image(Window->size(), QImage::Format_RGB32);
    Image.setDevicePixelRatio(1);
    Window->render(&Image);
    return Image;
}

// The logical pixels that device pixel D overlaps, first and last.
int FirstLogical(int D)
{
    // At scale 1.5, device pixel 1 spans logical 0.667 to 1.333: FirstLogical gives floor(0.667) =
    // 0 and LastLogical gives ceil(2 / 1.5) - 1 = 1, so both logical pixels count. At scale 2,
    // device pixel 3 gives 1 and 1.
    return int(std::floor(D / Scale));
}

int LastLogical(int D)
{
    return int(std::ceil((D + 1) / Scale)) - 1;
}

// The first device pixel over the logical area, but for those touching Skip, whose colour is
// not that of a logical pixel it overlaps in the reference: a blended, smoothed, shifted or
// thinned pixel. At scale 2 that asks for exact 2 x 2 blocks.
std::optional<QPoint> Unlike(const QImage& Shot, const QImage& Reference, const QRect& Area,
                             const QRegion& Skip = {})
{
    // The area's device extent, clamped to the shot. At scale 2, an area from 0 to 332 gives
    // device columns 0 through 665.
    const int Left = int(std::floor(Area.left() * Scale));
    const int Top = int(std::floor(Area.top() * Scale));
    const int Right = std::min(int(std::ceil((Area.right() + 1) * Scale)), Shot.width()) - 1;
    const int Bottom = std::min(int(std::ceil((Area.bottom() + 1) * Scale)), Shot.height()) - 1;
    for (int Y = Top; Y <= Bottom; ++Y)
        for (int X = Left; X <= Right; ++X) {
            // Clamped to the reference, because a last partial device pixel can reach past the
            // last logical pixel.
            const QRect Overlap(QPoint(FirstLogical(X), FirstLogical(Y)),
                                QPoint(std::min(LastLogical(X), Reference.width() - 1),
                                       std::min(LastLogical(Y), Reference.height() - 1)));
            if (Skip.intersects(Overlap))
                continue;
            bool Found = false;
            for (int LY = Overlap.top(); LY <= Overlap.bottom() && !Found; ++LY)
                for (int LX = Overlap.left(); LX <= Overlap.right() && !Found; ++LX)
                    Found = (Shot.pixel(X, Y) & RGB_MASK) == (Reference.pixel(LX, LY) & RGB_MASK);
            // The first failure in row order is returned, and the scan stops there.
            if (!Found)
                return QPoint(X, Y);
        }
    return std::nullopt;
}

QString Describe(const QImage& Shot, const QImage& Reference, const std::optional<QPoint>& At)
{
    // No failure gives an empty message. Otherwise the device pixel is set beside the first
    // logical pixel it overlaps.
    if (!At)
        return QString();
    const QPoint Logical(FirstLogical(At->x()), FirstLogical(At->y()));
    return QStringLiteral("device pixel %1,%2 is %3; logical pixel %4,%5 is %6")
        .arg(At->x())
        .arg(At->y())
        .arg(Shot.pixelColor(*At).name())
        .arg(Logical.x())
        .arg(Logical.y())
        .arg(Reference.pixelColor(Logical).name());
}

// Where the window shows text, in its own logical coordinates: labels, the captions inside
// the bitmap controls' rims, the numbers inside the tiles' frames, the edit box's inside.
QRegion TextAreas(QWidget* Window)
{
    QRegion Text;
    // The window itself is a surface in some scenes, so it is added to its children.
    QList<TSurface*> Surfaces = Window->findChildren<TSurface*>();
    if (auto* Surface = qobject_cast<TSurface*>(Window))
        Surfaces << Surface;
    for (const TSurface* Surface : Surfaces) {
        // Visibility is judged relative to the window, so controls hidden inside it leave no hole
        // in the check.
        if (!Surface->isVisibleTo(Window))
            continue;
        // Control bounds are in the surface's client coordinates; Origin carries them into the
        // window's coordinates.
        const QPoint Origin = Surface->mapTo(Window, Surface->ClientRect().topLeft());
        for (const TGraphicControl* Control : Surface->Controls()) {
            if (!Control->Visible())
                continue;
            // A jet control's rim, 6 logical pixels at the sides and 5 at the top and bottom,
            // stays under the picture check; only the inside is skipped.
            const QRect Bounds = Control->BoundsRect().translated(Origin);
            // A label's letters may reach past its box, as the caron of a capital does.
            if (dynamic_cast<const TLabel*>(Control))
                Text += Control->InkRect().translated(Origin);
            else if (dynamic_cast<const TJetControl*>(Control))
                Text += Bounds.adjusted(6, 5, -6, -5);
        }
    }
    // Each tile gives up only the part 2 pixels inside its frame, so the frame lines are still
    // checked.
    for (const TPuzzleGame* Board : Window->findChildren<TPuzzleGame*>()) {
        if (!Board->isVisibleTo(Window))
            continue;
        const QPoint Origin = Board->mapTo(Window, QPoint(0, 0));
        for (int Row = 0; Row < Board->Board().Size(); ++Row)
            for (int Col = 0; Col < Board->Board().Size(); ++Col)
                Text += Board->CellRect(Col, Row).adjusted(2, 2, -2, -2).translated(Origin);
    }
    // The edit box's one-pixel border stays checked; only its inside is skipped.
    for (const TEdit* Edit : Window->findChildren<TEdit*>())
        if (Edit->isVisibleTo(Window))
            Text += QRect(Edit->mapTo(Window, QPoint(1, 1)), Edit->size() - QSize(2, 2));
    return Text;
}

// What picturesAreCleanEnlargements puts on screen before it compares.
enum class TScene {
    AtRest,
    ButtonHovered,
    ButtonHeld,
    Paused,
    EasyBoard,
    HardBoard,
    DropDown,
    BestPlayers,
    Record,
    Help,
    About,
};

} // namespace

// Declared so QTest data columns and QFETCH can carry these enums.
Q_DECLARE_METATYPE(TScene)
Q_DECLARE_METATYPE(TArtPicture)

class THiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void referenceIsThe96DpiLook();
    void logicalSizes_data();
    void logicalSizes();
    void picturesAreCleanEnlargements_data();
    void picturesAreCleanEnlargements();
    void pictureOnDevicePixels_data();
    void pictureOnDevicePixels();
    void textAtTheDensity_data();
    void textAtTheDensity();
    void dropDownInLogicalPixels();
    void buttonCornersInLogicalPixels_data();
    void buttonCornersInLogicalPixels();
    void titleStripInLogicalPixels_data();
    void titleStripInLogicalPixels();
    void partialRepaintsMatchAFullOne_data();
    void partialRepaintsMatchAFullOne();
};

// main sets QT_SCALE_FACTOR from Scale, so the application's ratio has to equal it. Otherwise
// every check below would measure against the wrong enlargement.
void THiDpiTest::initTestCase()
{
    InitFonts();
    QCOMPARE(qApp->devicePixelRatio(), Scale);
}

// The checks below measure against this look; it must not take on the density.
void THiDpiTest::referenceIsThe96DpiLook()
{
    // The top-left skin picture sits unchanged in the corner, and a tile's bevel shows its
    // one-pixel lines: Light at the top left, Shadow at the bottom right and Dark just inside it.
    // These single pixels hold only when the look is painted at ratio 1.
    TRun Run;
    QVERIFY(Run.Exposed);
    const QImage Look = Reference(Run.Main);
    QCOMPARE(Look.size(), QSize(333, 281));
    QCOMPARE(Look.copy(0, 0, 6, 24), ArtPicture(TArtPicture::SkinTopLeft).convertToFormat(QImage::Format_RGB32));
    const QPalette Colors = Run.Main->BoardView->palette();
    const QRect Tile = Run.Main->BoardView->CellRect(0, 0).translated(Run.Main->BoardView->pos());
    QCOMPARE(Look.pixel(Tile.topLeft()), Colors.color(QPalette::Light).rgb());
    QCOMPARE(Look.pixel(Tile.bottomRight()), Colors.color(QPalette::Shadow).rgb());
    QCOMPARE(Look.pixel(Tile.bottomRight() - QPoint(1, 1)), Colors.color(QPalette::Dark).rgb());
}

void THiDpiTest::logicalSizes_data()
{
    QTest::addColumn<QString>("Window");
    QTest::addColumn<QSize>("Size");
    QTest::newRow("main window") << "main" << QSize(333, 281);
    QTest::newRow("best players") << "best" << QSize(305, 177);
    QTest::newRow("record dialog") << "record" << QSize(289, 145);
}

// The window's size stays in logical pixels, while its grab carries the scale. At scale 2 the main
// window grabs at 666 x 562 device pixels.
void THiDpiTest::logicalSizes()
{
    QFETCH(QString, Window);
    QFETCH(QSize, Size);
    TRun Run;
    QVERIFY(Run.Exposed);
    QWidget* Shown = Window == "main" ? static_cast<QWidget*>(Run.Main)
        : Window == "best"            ? static_cast<QWidget*>(&Run.Program->BestForm)
                                      : static_cast<QWidget*>(&Run.Program->ZadejForm());
    QCOMPARE(Shown->size(), Size);
    const QPixmap Shot = Shown->grab();
    QCOMPARE(Shot.devicePixelRatio(), Scale);
    QCOMPARE(Shot.size(), (QSizeF(Size) * Scale).toSize());
}

void THiDpiTest::picturesAreCleanEnlargements_data()
{
    QTest::addColumn<TScene>("Scene");
    QTest::newRow("main window at rest") << TScene::AtRest;
    QTest::newRow("a button under the pointer") << TScene::ButtonHovered;
    QTest::newRow("a button held down") << TScene::ButtonHeld;
    QTest::newRow("paused: the pause picture") << TScene::Paused;
    QTest::newRow("3 x 3 board") << TScene::EasyBoard;
    QTest::newRow("5 x 5 board") << TScene::HardBoard;
    QTest::newRow("drop-down") << TScene::DropDown;
    QTest::newRow("best players") << TScene::BestPlayers;
    QTest::newRow("record dialog") << TScene::Record;
    QTest::newRow("help") << TScene::Help;
    QTest::newRow("about") << TScene::About;
}

void THiDpiTest::picturesAreCleanEnlargements()
{
    QFETCH(TScene, Scene);
    TRun Run;
    QVERIFY(Run.Exposed);
    TMainForm* Main = Run.Main;
    // Every scene starts with the pointer at the same fixed place, so any hover look comes only
    // from what the scene does next.
    MouseMove(Main, QPoint(60, 30));

    QWidget* Window = Main;
    // Pending repaints are run before the shot. Window is reassigned for the drop-down and modal
    // scenes, so the same check measures whichever window is showing, and text areas are left out.
    auto Check = [&] {
        QApplication::processEvents();
        const QImage Shot = Grab(Window);
        const QImage Look = Reference(Window);
        // Spaces in the data tag become dashes in the file name.
        Save(Shot, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        const std::optional<QPoint> Bad = Unlike(Shot, Look, QRect(QPoint(0, 0), Window->size()), TextAreas(Window));
        QVERIFY2(!Bad, qPrintable(Describe(Shot, Look, Bad)));
    };

    switch (Scene) {
    case TScene::AtRest:
        break;
    case TScene::ButtonHovered:
        MouseMove(Main, Main->NovaButon->BoundsRect().center());
        break;
    case TScene::ButtonHeld:
        MouseMove(Main, Main->NovaButon->BoundsRect().center());
        // Pressed but never released, so the held look is what gets grabbed.
        MousePress(Main, Main->NovaButon->BoundsRect().center());
        break;
    case TScene::Paused:
        // A game has to be running before the pause button brings up the cover.
        Run.Click(Main->NovaButon);
        Run.Click(Main->PauzaButon);
        QVERIFY(Run.CoverInFront());
        break;
    case TScene::EasyBoard:
        QVERIFY(Run.Choose(Main->ObtizLehka));
        break;
    case TScene::HardBoard:
        QVERIFY(Run.Choose(Main->ObtizTezka));
        break;
    case TScene::DropDown: {
        // The drop-down lives only inside the nested loop its click opens. The check runs there
        // and then closes it up, so the run returns early instead of reaching the final check.
        const bool Opened = TRun::During([&] { Run.Click(Main->ObtizButon); },
                                         [&] { return Main->ObtizPopup->IsOpen(); },
                                         [&] {
                                             Window = Main->ObtizPopup->PopupWindow();
                                             Check();
                                             Main->ObtizPopup->CloseUp();
                                         });
        QVERIFY(Opened);
        return;
    }
    case TScene::BestPlayers:
    case TScene::Record:
    case TScene::Help:
    case TScene::About: {
        TForm* Form = Scene == TScene::BestPlayers ? static_cast<TForm*>(&Run.Program->BestForm)
            : Scene == TScene::Record              ? static_cast<TForm*>(&Run.Program->ZadejForm())
            : Scene == TScene::Help                ? static_cast<TForm*>(&Run.Program->HelpForm())
                                                   : static_cast<TForm*>(&Run.Program->AboutForm());
        // WhileModal closes the form once Inside has checked it; Shown confirms it really was
        // shown modally.
        const TRun::TModal Seen = TRun::WhileModal(
            Form, [Form] { Form->ShowModal(); }, [&] {
            Window = Form;
            Check(); });
        QVERIFY(Seen.Shown);
        return;
    }
    }
    Check();
}

void THiDpiTest::pictureOnDevicePixels_data()
{
    QTest::addColumn<qreal>("Density");
    QTest::addColumn<TArtPicture>("Which");
    QTest::addColumn<QRect>("Target");
    // These densities are set per row, apart from the run's own scale, so fractional ratios are
    // covered too.
    for (const qreal Density : {1.25, 1.5, 1.75, 2.0, 2.5}) {
        const QByteArray Name = QByteArray::number(Density);
        QTest::newRow(Name + " bottom frame strip") << Density << TArtPicture::SkinBottom << QRect(0, 275, 329, 6);
        QTest::newRow(Name + " left frame strip") << Density << TArtPicture::SkinLeft << QRect(0, 0, 6, 273);
        QTest::newRow(Name + " title strip") << Density << TArtPicture::SkinTitleMiddle << QRect(17, 0, 280, 22);
        QTest::newRow(Name + " corner") << Density << TArtPicture::SkinBottomRight << QRect(328, 272, 5, 9);
        QTest::newRow(Name + " button") << Density << TArtPicture::ButtonOver << QRect(16, 73, 80, 25);
    }
}

// Whatever the density and wherever a logical pixel begins within a device pixel: each device
// pixel of the target shows a picture pixel it overlaps, and none outside is touched.
void THiDpiTest::pictureOnDevicePixels()
{
    QFETCH(qreal, Density);
    QFETCH(TArtPicture, Which);
    QFETCH(QRect, Target);
    // Converted to RGB32 so its pixels compare in the same format as the device image.
    const QImage Picture = ArtPicture(Which).convertToFormat(QImage::Format_RGB32);
    const QRgb Ground = qRgb(0xFF, 0x00, 0xFF);
    // Large enough to hold a 340 x 290 logical area at this density; with the ratio set, the
    // painter and the target work in logical pixels.
    QImage Device(QSize(int(std::ceil(340 * Density)), int(std::ceil(290 * Density))), QImage::Format_RGB32);
    Device.fill(Ground);
    Device.setDevicePixelRatio(Density);
    {
        QPainter Painter(&Device);
        DrawPicture(Painter, Target, Picture);
    }
    // Each picture pixel covers Each device pixels from Origin. With density 1.5, a target
    // starting at 0 that is 6 wide, and a 6-pixel picture, Each is 1.5, so device pixel 1, which
    // spans 1 to 2, meets picture pixels floor(0.667) = 0 through ceil(1.333) - 1 = 1.
    const auto PictureSpan = [&](qreal From, qreal To, int Start, int Length, int Pixels) {
        // The picture pixels whose device extent meets [From, To).
        const qreal Each = Length * Density / Pixels;
        const qreal Origin = Start * Density;
        return std::pair(std::max(0, int(std::floor((From - Origin) / Each))),
                         std::min(Pixels - 1, int(std::ceil((To - Origin) / Each)) - 1));
    };
    // The target in device pixels, usually with fractional edges.
    const QRectF Covered(Target.left() * Density, Target.top() * Density, Target.width() * Density,
                         Target.height() * Density);
    for (int Y = 0; Y < Device.height(); ++Y)
        for (int X = 0; X < Device.width(); ++X) {
            const QRgb Got = Device.pixel(X, Y) & RGB_MASK;
            const QRectF Pixel(X, Y, 1, 1);
            const QString Where = QStringLiteral("device pixel %1,%2").arg(X).arg(Y);
            // Any painting outside the target counts as a failure, even a blended edge.
            if (!Covered.intersects(Pixel)) {
                QVERIFY2(Got == (Ground & RGB_MASK), qPrintable(Where + QStringLiteral(" outside the picture is painted")));
                continue;
            }
            // Pixels the target's edge cuts may show either side.
            if (!Covered.contains(Pixel) && Got == (Ground & RGB_MASK))
                continue;
            const auto [Left, Right] = PictureSpan(X, X + 1, Target.left(), Target.width(), Picture.width());
            const auto [Top, Bottom] = PictureSpan(Y, Y + 1, Target.top(), Target.height(), Picture.height());
            bool Found = false;
            for (int PY = Top; PY <= Bottom && !Found; ++PY)
                for (int PX = Left; PX <= Right && !Found; ++PX)
                    Found = Got == (Picture.pixel(PX, PY) & RGB_MASK);
            // The colour has to equal some picture pixel that the device pixel overlaps, so blends
            // and smoothing fail.
            QVERIFY2(Found, qPrintable(Where + QStringLiteral(" is %1, no picture pixel under it").arg(QColor(Got).name())));
        }
}

void THiDpiTest::textAtTheDensity_data()
{
    QTest::addColumn<QString>("Text");
    QTest::newRow("title label") << "title";
    QTest::newRow("button caption") << "caption";
    QTest::newRow("tile number") << "tile";
}

void THiDpiTest::textAtTheDensity()
{
    QFETCH(QString, Text);
    TRun Run;
    QVERIFY(Run.Exposed);
    TMainForm* Main = Run.Main;
    MouseMove(Main, QPoint(60, 30));
    QApplication::processEvents();
    // Each area is taken in window coordinates: the caption with the same rim inset that TextAreas
    // uses, and the first tile moved by the board's position.
    const QRect Area = Text == "title" ? Main->TitleLabel->BoundsRect()
        : Text == "caption"            ? Main->NovaButon->BoundsRect().adjusted(6, 5, -6, -5)
                                       : Main->BoardView->CellRect(0, 0).translated(Main->BoardView->pos());
    const QImage Shot = Grab(Main);
    // Letters enlarged from 96 dpi would pass the picture check; letters drawn at the density
    // have edges finer than a logical pixel.
    QVERIFY(Unlike(Shot, Reference(Main), Area));
}

// Below "Obtížnost"'s anchor, whatever the density. The window goes to the screen's corner
// first: the screen is smaller in logical pixels, and the drop-down must not need to turn up.
void THiDpiTest::dropDownInLogicalPixels()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    TMainForm* Main = Run.Main;
    Main->move(0, 0);
    QRect Placed;
    QVERIFY(TRun::During([&] { Run.Click(Main->ObtizButon); }, [&] { return Main->ObtizPopup->IsOpen(); },
                         [&] {
                             Placed = Main->ObtizPopup->PopupWindow()->geometry();
                             Main->ObtizPopup->CloseUp();
                         }));
    // The expected geometry is built with mapToGlobal, in logical pixels; a placement worked out
    // in device pixels would miss it by the scale.
    QCOMPARE(Placed, QRect(Main->mapToGlobal(QPoint(96, 72 + 33)), QSize(82, 79)));
}

void THiDpiTest::buttonCornersInLogicalPixels_data()
{
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<bool>("Clicks");
    QTest::newRow("top-left corner") << QPoint(0, 0) << false;
    QTest::newRow("next to the top-left corner") << QPoint(1, 0) << true;
    QTest::newRow("below the top-left corner") << QPoint(0, 1) << true;
    QTest::newRow("bottom-right corner") << QPoint(79, 24) << false;
    QTest::newRow("next to the bottom-right corner") << QPoint(78, 24) << true;
    QTest::newRow("right of the button") << QPoint(80, 12) << false;
}

// Each point is a logical offset from the button's top left. Only the corner pixel itself must
// miss, while its neighbours hit, however many device pixels the corner covers.
void THiDpiTest::buttonCornersInLogicalPixels()
{
    QFETCH(QPoint, At);
    QFETCH(bool, Clicks);
    TRun Run;
    QVERIFY(Run.Exposed);
    TJetButton* Button = Run.Main->NovaButon;
    int Count = 0;
    // Replaces the button's own action, so the click only counts and starts no game.
    Button->OnClick = [&Count] { ++Count; };
    const QPoint Pos = Button->BoundsRect().topLeft() + At;
    MouseMove(Run.Main, Pos);
    MouseClick(Run.Main, Pos);
    QCOMPARE(Count, Clicks ? 1 : 0);
}

void THiDpiTest::titleStripInLogicalPixels_data()
{
    QTest::addColumn<int>("DeviceRow");
    QTest::addColumn<bool>("Moves");
    // The device row holding the end of logical row 21. At scale 1.5 it is ceil(33) - 1 = 32,
    // since 32 / 1.5 = 21.33, while row 33 begins exactly at logical 22. At scale 2 it is 43.
    const int LastStripRow = int(std::ceil(22 * Scale)) - 1;
    QTest::newRow("first device row") << 0 << true;
    QTest::newRow("last device row of logical row 21") << LastStripRow << true;
    QTest::newRow("first device row of logical row 22") << LastStripRow + 1 << false;
}

// A press at the top of a device row, where the window system puts it in logical pixels, and
// a drag from there. Offscreen the window moves by hand, there being no system move.
void THiDpiTest::titleStripInLogicalPixels()
{
    QFETCH(int, DeviceRow);
    QFETCH(bool, Moves);
    TRun Run;
    QVERIFY(Run.Exposed);
    TMainForm* Main = Run.Main;
    const QPoint Start = Main->pos();
    // The logical position at the top of that device row: at scale 2, device row 43 gives 21.5.
    const QPointF Pressed(60, DeviceRow / Scale);
    const QPointF Shift(40, 30);
    // Sent straight to the window, without going through the window system, with global
    // coordinates mapped from the logical local point.
    auto Send = [Main](QEvent::Type Type, QPointF Local, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
        QMouseEvent Event(Type, Local, Local, Main->mapToGlobal(Local), Button, Buttons, Qt::NoModifier);
        QApplication::sendEvent(Main, &Event);
    };
    Send(QEvent::MouseButtonPress, Pressed, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, Pressed + Shift, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, Pressed + Shift, Qt::LeftButton, Qt::NoButton);
    // The window follows the drag by exactly Shift, or stays where it was.
    QCOMPARE(Main->pos(), Moves ? Start + Shift.toPoint() : Start);
}

void THiDpiTest::partialRepaintsMatchAFullOne_data()
{
    QTest::addColumn<int>("Size");
    // Arrow keys: Left, Up, Right, Down.
    QTest::addColumn<QString>("Moves");
    QTest::addColumn<int>("Ticks");
    QTest::newRow("3 x 3, moves and ticks") << 3 << "LULDRRULD" << 12;
    QTest::newRow("4 x 4, moves") << 4 << "LLULDRRDLUUR" << 0;
    QTest::newRow("5 x 5, moves and a long count") << 5 << "LLLULDDRUURRDL" << 1234;
}

// What the window system got, piece by piece, against the window painted afresh.
void THiDpiTest::partialRepaintsMatchAFullOne()
{
    QFETCH(int, Size);
    QFETCH(QString, Moves);
    QFETCH(int, Ticks);
    TRun Run;
    QVERIFY(Run.Exposed);
    TMainForm* Main = Run.Main;
    // The 4 x 4 row keeps the board the run starts with, so no drop-down is opened for it.
    if (Size != 4)
        QVERIFY(Run.Choose(Run.Toggle(Size)));
    Run.Click(Main->NovaButon);
    QApplication::processEvents();
    // Taken after the shuffle, so the check at 880 shows the moves really changed the board.
    const QList<int> Shuffled = Run.Cells();
    for (const QChar Move : Moves) {
        const Qt::Key Key = Move == 'L' ? Qt::Key_Left : Move == 'U' ? Qt::Key_Up
            : Move == 'R'                                            ? Qt::Key_Right
                                                                     : Qt::Key_Down;
        QTest::keyClick(Main->BoardView, Key);
        QApplication::processEvents();
    }
    QVERIFY(Run.Cells() != Shuffled);
    // Events run only on ticks 0, 97, 194 and so on, so in most rows several clock changes pile up
    // before one repaint. With 12 ticks, only the first tick gets a repaint of its own.
    for (int I = 0; I < Ticks; ++I) {
        Run.Tick();
        if (I % 97 == 0)
            QApplication::processEvents();
    }
    // The pointer crosses the best-players button and leaves it, so that button repaints twice in
    // part.
    MouseMove(Main, Main->BestButon->BoundsRect().center());
    QApplication::processEvents();
    MouseMove(Main, QPoint(60, 30));
    QApplication::processEvents();

    // The backing store's paint device holds what was flushed to the window system, piece by
    // piece. The test needs it to be an image so it can read it.
    const QPaintDevice* Store = Main->backingStore()->paintDevice();
    QVERIFY(Store && Store->devType() == QInternal::Image);
    const QImage Shown = static_cast<const QImage*>(Store)->convertToFormat(QImage::Format_RGB32);
    // A full, fresh repaint of the whole window to compare with.
    const QImage Fresh = Grab(Main);
    Save(Shown, QStringLiteral("partial-%1").arg(Size));
    QCOMPARE(Shown.size(), Fresh.size());
    std::optional<QPoint> Differs;
    for (int Y = 0; Y < Fresh.height() && !Differs; ++Y)
        for (int X = 0; X < Fresh.width() && !Differs; ++X)
            if (Shown.pixel(X, Y) != Fresh.pixel(X, Y))
                Differs = QPoint(X, Y);
    QVERIFY2(!Differs,
             qPrintable(Differs ? QStringLiteral("device pixel %1,%2 shows %3, a full repaint %4")
                                      .arg(Differs->x())
                                      .arg(Differs->y())
                                      .arg(Shown.pixelColor(*Differs).name(), Fresh.pixelColor(*Differs).name())
                                : QString()));
}

int main(int argc, char* argv[])
{
    // Runs before any Qt object exists. An unparsable value, read as 0, or a scale of 1 or less
    // ends the run with status 2.
    if (Scale <= 1) {
        std::fprintf(stderr, "ZORVAK_TEST_SCALE is '%s', not a scale above 1\n", qgetenv("ZORVAK_TEST_SCALE").constData());
        return 2;
    }
    // Before the application: the scale is read once, when it starts.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(Scale));
    QApplication Application(argc, argv);
    THiDpiTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "HiDpiTest.moc"
