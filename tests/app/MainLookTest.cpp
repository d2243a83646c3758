// The main window's pixels: the frame, the title strip and its label, the button column, the
// clock, the pause cover and the drop-down. Each look is also saved to screens/ for the eye.

#include "AppTestSupport.h"

#include "art/Art.h"
#include "controls/Colors.h"

#include <optional>

namespace {

const QRgb Black = qRgb(0x00, 0x00, 0x00);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Light = qRgb(0xCC, 0xCC, 0xCC);
const QRgb Shadow = qRgb(0x9C, 0x9C, 0x9C);
const QRgb Stripe = qRgb(0x8C, 0x8C, 0x8C);
const QRgb Face = FaceColor.rgb();

bool Same(QRgb A, QRgb B)
{
    return (A & RGB_MASK) == (B & RGB_MASK);
}

// The first pixel in the area that is not of the colour, or none; Skip is left out.
std::optional<QPoint> Stray(const QImage& Image, const QRect& Area, QRgb Colour, const QRegion& Skip = {})
{
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (!Skip.contains(QPoint(X, Y)) && !Same(Image.pixel(X, Y), Colour))
                return QPoint(X, Y);
    return std::nullopt;
}

QString Describe(const QImage& Image, const std::optional<QPoint>& At)
{
    return At ? QStringLiteral("%1 at %2,%3").arg(Image.pixelColor(*At).name()).arg(At->x()).arg(At->y())
              : QString();
}

// From corner to corner, both included.
QRect Span(int Left, int Top, int Right, int Bottom)
{
    return QRect(QPoint(Left, Top), QPoint(Right, Bottom));
}

// The window as the player sees it, with the pointer resting on the bare face.
QImage Look(TRun& Run, const QString& SaveAs)
{
    MouseMove(Run.Main, QPoint(60, 30));
    QApplication::processEvents();
    const QImage Shot = Grab(Run.Main);
    QDir().mkpath(QStringLiteral("screens"));
    Shot.save(QStringLiteral("screens/") + SaveAs + QStringLiteral(".png"));
    return Shot;
}

// The smallest rectangle of pixels in the area that differ from Ground.
QRect Ink(const QImage& Image, const QRect& Area, QRgb Ground)
{
    QRect Box;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (!Same(Image.pixel(X, Y), Ground))
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

} // namespace

class TMainLookTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitFonts(); }

    void sizeFromVisibleControls();
    void frame_data();
    void frame();
    void titleLabelBox();
    void buttonColumn_data();
    void buttonColumn();
    void clockLabelGrowsAndShrinks();
    void clockCaptionWholeLetters();
    void pauseCover();
    void dropDown();
};

void TMainLookTest::sizeFromVisibleControls()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    QCOMPARE(Run.Main->size(), QSize(333, 281));
    QCOMPARE(Run.Main->minimumSize(), QSize(333, 281));
    QCOMPARE(Run.Main->maximumSize(), QSize(333, 281));
    // Shown, the drop-down's panel lies in a window of its own and the size stays.
    QVERIFY(Run.During([&] { Run.Click(Run.Main->ObtizButon); }, [&] { return Run.Main->ObtizPopup->IsOpen(); },
                       [&] { Run.Main->ObtizPopup->CloseUp(); }));
    QCOMPARE(Run.Main->size(), QSize(333, 281));
}

void TMainLookTest::frame_data()
{
    QTest::addColumn<QRect>("Area");
    QTest::addColumn<QRgb>("Colour");

    QTest::newRow("outer edge, left") << Span(0, 0, 0, 280) << Black;
    QTest::newRow("outer edge, top") << Span(0, 0, 332, 0) << Black;
    QTest::newRow("outer edge, right") << Span(332, 0, 332, 280) << Black;
    QTest::newRow("outer edge, two bottom rows") << Span(0, 279, 332, 280) << Black;
    QTest::newRow("light edge, top") << Span(1, 1, 331, 1) << White;
    QTest::newRow("light edge, left") << Span(1, 1, 1, 278) << White;
    QTest::newRow("raised band, left") << Span(2, 2, 3, 277) << Light;
    QTest::newRow("raised band, right") << Span(329, 2, 330, 277) << Light;
    QTest::newRow("raised band, bottom") << Span(2, 276, 330, 277) << Light;
    QTest::newRow("dark edge, right") << Span(331, 2, 331, 278) << Shadow;
    QTest::newRow("dark edge, bottom") << Span(2, 278, 331, 278) << Shadow;
    QTest::newRow("title strip, rows 2-4") << Span(2, 2, 330, 4) << Light;
    QTest::newRow("title strip, rows 17-19") << Span(2, 17, 330, 19) << Light;
    for (int Row = 5; Row <= 15; Row += 2) {
        QTest::addRow("white stripe row %d, left of it", Row) << Span(2, Row, 20, Row) << Light;
        QTest::addRow("white stripe row %d", Row) << Span(21, Row, 297, Row) << White;
        QTest::addRow("white stripe row %d, right of it", Row) << Span(298, Row, 330, Row) << Light;
    }
    for (int Row = 6; Row <= 16; Row += 2) {
        QTest::addRow("grey stripe row %d, left of it", Row) << Span(2, Row, 21, Row) << Light;
        QTest::addRow("grey stripe row %d", Row) << Span(22, Row, 298, Row) << Stripe;
        QTest::addRow("grey stripe row %d, right of it", Row) << Span(299, Row, 330, Row) << Light;
    }
    QTest::newRow("sunken well, shadow along the top") << Span(4, 20, 328, 20) << Shadow;
    QTest::newRow("sunken well, shadow down the left") << Span(4, 20, 4, 275) << Shadow;
    QTest::newRow("sunken well, black along the top") << Span(5, 21, 328, 21) << Black;
    QTest::newRow("sunken well, black down the left") << Span(5, 21, 5, 275) << Black;
    QTest::newRow("sunken well, black down the right") << Span(328, 21, 328, 275) << Black;
    QTest::newRow("sunken well, black along the bottom") << Span(5, 275, 328, 275) << Black;
    QTest::newRow("face, left of the buttons") << Span(6, 22, 15, 274) << Face;
    QTest::newRow("face, above the clock") << Span(6, 22, 327, 33) << Face;
    QTest::newRow("face, between buttons and cover") << Span(96, 22, 103, 274) << Face;
    QTest::newRow("face, right of the cover") << Span(313, 22, 327, 274) << Face;
    QTest::newRow("face, below the cover") << Span(6, 265, 327, 274) << Face;
    for (int Gap = 0; Gap < 6; ++Gap)
        QTest::addRow("face, between buttons %d and %d", Gap + 1, Gap + 2)
            << Span(16, 65 + 32 * Gap, 95, 71 + 32 * Gap) << Face;
    // The board covers the pause picture whole; the panel's margins are the face.
    QTest::newRow("cover at rest, left margin") << Span(104, 48, 111, 264) << Face;
    QTest::newRow("cover at rest, top margin") << Span(104, 48, 312, 55) << Face;
    QTest::newRow("cover at rest, right margin") << Span(312, 48, 312, 264) << Face;
    QTest::newRow("cover at rest, bottom margin") << Span(104, 256, 312, 264) << Face;
}

void TMainLookTest::frame()
{
    QFETCH(QRect, Area);
    QFETCH(QRgb, Colour);
    TRun Run;
    QVERIFY(Run.Exposed);
    const QImage Shot = Look(Run, QStringLiteral("main_rest"));
    QCOMPARE(Shot.size(), QSize(333, 281));
    // The title label's box and the letters of "Čas:", whose caron reaches into row 33, have
    // checks of their own.
    const auto Found = Stray(Shot, Area, Colour, QRegion(Run.Main->TitleLabel->BoundsRect()) + Run.Main->CasCaptionLabel->InkRect());
    QVERIFY2(!Found, qPrintable(Describe(Shot, Found)));
}

// The title label covers the stripes from x 128 with a light box as wide as its text, spaces
// included; the stripes go on at both sides of it.
void TMainLookTest::titleLabelBox()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    const QImage Shot = Look(Run, QStringLiteral("main_rest"));
    const QRect Box = Run.Main->TitleLabel->BoundsRect();
    const QFontMetrics Metrics(Run.Main->TitleLabel->Font());
    QCOMPARE(Box.topLeft(), QPoint(128, 4));
    QCOMPARE(Box.width(), Metrics.size(Qt::TextSingleLine, Run.Main->TitleLabel->Caption()).width());
    // Down to row 16 at least, so that no stripe shows through; row 17 is light anyway.
    QVERIFY(Box.bottom() >= 16 && Box.bottom() <= 17);

    const QRect Letters = Ink(Shot, Span(Box.left(), 4, Box.right(), 17), Light);
    QVERIFY(!Letters.isEmpty());
    QCOMPARE(Ink(Shot, Letters, Light), Letters);
    // Four spaces of light box on each side of the name.
    const int Space = Metrics.horizontalAdvance(QLatin1Char(' '));
    QVERIFY2(Letters.left() >= Box.left() + 4 * Space - 1, qPrintable(QString::number(Letters.left())));
    QVERIFY2(Letters.right() <= Box.right() - 4 * Space + 1, qPrintable(QString::number(Letters.right())));
    QVERIFY(!Stray(Shot, Span(Box.left(), 4, Letters.left() - 1, 17), Light));
    QVERIFY(!Stray(Shot, Span(Letters.right() + 1, 4, Box.right(), 17), Light));
    for (int Row = 5; Row <= 15; Row += 2) {
        QVERIFY(Same(Shot.pixel(Box.left() - 1, Row), White));
        QVERIFY(Same(Shot.pixel(Box.right() + 1, Row), White));
    }
}

void TMainLookTest::buttonColumn_data()
{
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<int>("Top");
    QTest::addColumn<TArtPicture>("Picture");

    QTest::newRow("Nová hra") << "Nová hra" << 40 << TArtPicture::ButtonUp;
    QTest::newRow("Pauza, disabled at start") << "Pauza" << 72 << TArtPicture::ButtonDisabled;
    QTest::newRow("Obtížnost") << "Obtížnost" << 104 << TArtPicture::ButtonUp;
    QTest::newRow("Nejlepší...") << "Nejlepší..." << 136 << TArtPicture::ButtonUp;
    QTest::newRow("Nápověda") << "Nápověda" << 168 << TArtPicture::ButtonUp;
    QTest::newRow("About...") << "About..." << 200 << TArtPicture::ButtonUp;
    QTest::newRow("Konec") << "Konec" << 232 << TArtPicture::ButtonUp;
}

// Each button at 80 x 25 in the column, its picture drawn with the face in the green corners,
// its caption in black across the middle.
void TMainLookTest::buttonColumn()
{
    QFETCH(QString, Caption);
    QFETCH(int, Top);
    QFETCH(TArtPicture, Picture);
    TRun Run;
    QVERIFY(Run.Exposed);
    const QImage Shot = Look(Run, QStringLiteral("main_rest"));
    TJetControl* Button = nullptr;
    for (TGraphicControl* Control : Run.Main->Controls())
        if (auto* Jet = dynamic_cast<TJetControl*>(Control); Jet && Jet->Caption() == Caption)
            Button = Jet;
    QVERIFY(Button);
    QCOMPARE(Button->BoundsRect(), QRect(16, Top, 80, 25));

    const QImage Expected = ArtPicture(Picture);
    const QImage Shown = Shot.copy(Button->BoundsRect());
    for (int Y : {0, 1, 2, 3, 4, 5, 19, 20, 21, 22, 23, 24})
        for (int X = 0; X < 80; ++X) {
            const bool Corner = (X == 0 || X == 79) && (Y == 0 || Y == 24);
            const QRgb Want = Corner ? Face : Expected.pixel(X, Y);
            QVERIFY2(Same(Shown.pixel(X, Y), Want),
                     qPrintable(QStringLiteral("%1,%2: %3").arg(X).arg(Y).arg(Shown.pixelColor(X, Y).name())));
        }
    // The caption's dark pixels, its edges smoothed or not.
    QRect Letters;
    for (int Y = 6; Y <= 18; ++Y)
        for (int X = 6; X <= 73; ++X)
            if (qGray(Shown.pixel(X, Y)) < 0x80)
                Letters |= QRect(X, Y, 1, 1);
    QVERIFY(!Letters.isEmpty());
    QVERIFY2(qAbs(Letters.center().x() - 40) <= 2, qPrintable(QString::number(Letters.center().x())));
}

// The count grows to the right of x 184 and gives the face back when it gets shorter.
void TMainLookTest::clockLabelGrowsAndShrinks()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    TLabel* Count = Run.Main->CasLabel;
    const QRect Start = Count->BoundsRect();
    QCOMPARE(Start.topLeft(), QPoint(184, 34));

    Count->SetCaption(QStringLiteral("1234567"));
    const QRect Long = Count->BoundsRect();
    QCOMPARE(Long.topLeft(), QPoint(184, 34));
    QVERIFY(Long.width() > Start.width());
    QVERIFY(Long.right() < 313);
    QVERIFY(Ink(Look(Run, QStringLiteral("main_long_count")), Long, Face).right() > Start.right());

    Count->SetCaption(QStringLiteral("7"));
    const QImage Shot = Look(Run, QStringLiteral("main_short_count"));
    const QRect Short = Count->BoundsRect();
    QVERIFY(Short.width() < Start.width());
    const auto Found = Stray(Shot, Span(Short.right() + 1, Long.top(), Long.right(), Long.bottom()), Face);
    QVERIFY2(!Found, qPrintable(Describe(Shot, Found)));
}

// "Čas:" at (144, 34) shows its whole "Č": the caron above the label's box is drawn, in row 33.
void TMainLookTest::clockCaptionWholeLetters()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    const QImage Shot = Look(Run, QStringLiteral("main_rest"));
    const TLabel* Label = Run.Main->CasCaptionLabel;
    const QRect Box = Label->BoundsRect();
    QCOMPARE(Box.topLeft(), QPoint(144, 34));
    const QRect Around = Box.adjusted(-3, -3, 3, 3);
    QCOMPARE(Shot.copy(Around), UncutText(Around, FaceColor, Box, Label->Font(), Label->FontColor(), Label->Caption()));
    QVERIFY(!Ink(Shot, Span(Box.left(), 33, Box.left() + 10, 33), Face).isEmpty());
}

// At rest the board covers the pause picture, which is not even decoded; paused, the panel
// hides the board and shows the picture; resumed, the board is back as it was.
void TMainLookTest::pauseCover()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    const QRect Panel = Span(104, 48, 312, 264);
    const QRect Picture(112, 64, 200, 187);
    const QRect Board(112, 56, 200, 200);
    Run.Click(Run.Main->NovaButon);
    Run.Tick(12);
    const QImage Running = Look(Run, QStringLiteral("main_running"));
    QCOMPARE(Running.copy(Board), Grab(Run.Main->BoardView));
    QVERIFY(Run.Main->PauzaImage->Picture().isNull());

    Run.Click(Run.Main->PauzaButon);
    const QImage Paused = Look(Run, QStringLiteral("main_paused"));
    const QImage Cup = PausePicture();
    QVERIFY(!Cup.isNull());
    QCOMPARE(Paused.copy(Picture), Cup.convertToFormat(QImage::Format_RGB32));
    const auto Found = Stray(Paused, Panel, Face, Picture);
    QVERIFY2(!Found, qPrintable(Describe(Paused, Found)));

    Run.Click(Run.Main->PauzaButon);
    const QImage Resumed = Look(Run, QStringLiteral("main_resumed"));
    QCOMPARE(Resumed.copy(Board), Running.copy(Board));
    QCOMPARE(Resumed.copy(Panel), Running.copy(Panel));
}

// The drop-down opens at (96, 105) of the window: its framed panel with the three toggles,
// the current difficulty checked.
void TMainLookTest::dropDown()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    QPoint At;
    QImage Shot;
    QVERIFY(Run.During([&] { Run.Click(Run.Main->ObtizButon); }, [&] { return Run.Main->ObtizPopup->IsOpen(); },
                       [&] {
                           QWidget* Window = Run.Main->ObtizPopup->PopupWindow();
                           At = Window->pos() - Run.Main->pos();
                           MouseMove(Run.Main->ObtizPanel, QPoint(81, 78));
                           Shot = Grab(Window);
                           Run.Main->ObtizPopup->CloseUp();
                       }));
    QDir().mkpath(QStringLiteral("screens"));
    Shot.save(QStringLiteral("screens/drop_down.png"));
    QCOMPARE(At, QPoint(96, 105));
    QCOMPARE(Shot.size(), QSize(82, 79));
    QVERIFY(!Stray(Shot, Span(0, 0, 81, 0), Black));
    QVERIFY(!Stray(Shot, Span(0, 78, 81, 78), Black));
    QVERIFY(!Stray(Shot, Span(0, 0, 0, 78), Black));
    QVERIFY(!Stray(Shot, Span(81, 0, 81, 78), Black));
    QVERIFY(!Stray(Shot, Span(1, 26, 80, 26), Face));
    QVERIFY(!Stray(Shot, Span(1, 52, 80, 52), Face));
    // Rows 1-5 of each toggle, above its caption: unchecked, checked, unchecked.
    const QImage Up = ArtPicture(TArtPicture::ButtonUp);
    const QImage Checked = ArtPicture(TArtPicture::ButtonChecked);
    for (int Index = 0; Index < 3; ++Index) {
        const QImage& Expected = Index == 1 ? Checked : Up;
        for (int Y = 1; Y <= 5; ++Y)
            for (int X = 1; X < 79; ++X)
                QVERIFY2(Same(Shot.pixel(1 + X, 1 + 26 * Index + Y), Expected.pixel(X, Y)),
                         qPrintable(QStringLiteral("toggle %1 at %2,%3").arg(Index).arg(X).arg(Y)));
    }
}

QTEST_MAIN(TMainLookTest)
#include "MainLookTest.moc"
