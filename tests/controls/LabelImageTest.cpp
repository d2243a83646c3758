// Fonts, labels and pictures: sizes that follow text and pictures, "&" marks, fills,
// and stretching by repeated pixels.

#include "ControlsTestSupport.h"

#include "controls/Colors.h"
#include "controls/Form.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "services/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// The one font every fixture label gets; tests measure expected sizes with the same call, so both
// sides use the same font.
QFont LabelFont()
{
    return MakeFont("Arial", 12, true);
}

struct TLabelFixture {
    TForm Form;
    TLabel* Label;

    // The label starts at (40,30) with a 1 by 1 size, which autosizing replaces by the text's size
    // while the position stays, as labelSizeFollowsText checks.
    TLabelFixture()
    {
        Form.SetClientSize(320, 120);
        Label = new TLabel(&Form);
        Label->SetFont(LabelFont());
        Label->SetBounds(40, 30, 1, 1);
    }
    // Cropped to the label's bounds, so coordinates are label-relative.
    QImage Look() { return Grab(&Form).copy(Label->BoundsRect()); }
};

// Rows of the image that hold a pixel other than the background.
QRect Ink(const QImage& Image, QRgb Background)
{
    // Bounding box of every pixel whose colour, alpha ignored, differs from Background; an
    // all-background image leaves it empty, and one stray pixel at (3,5) gives QRect(3,5,1,1).
    QRect Box;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if ((Image.pixel(X, Y) & RGB_MASK) != (Background & RGB_MASK))
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

// Each column (AlongRows) or each row gets one colour from its index: index 1 gives (37,91,53),
// index 2 gives (74,182,106). With 37 odd, the red part repeats only after 256 indexes, so
// neighbouring strips differ at the sizes used here.
QImage Stripes(QSize Size, bool AlongRows)
{
    QImage Picture(Size, QImage::Format_RGB32);
    for (int Y = 0; Y < Size.height(); ++Y)
        for (int X = 0; X < Size.width(); ++X) {
            const int I = AlongRows ? X : Y;
            Picture.setPixel(X, Y, qRgb(I * 37 % 256, I * 91 % 256, I * 53 % 256));
        }
    return Picture;
}

} // namespace

class TLabelImageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitFonts(); }

    void fontsBySubstitute_data();
    void fontsBySubstitute();
    void labelSizeFollowsText_data();
    void labelSizeFollowsText();
    void ampersandUnderlinesNextLetter();
    void doubleAmpersandShowsOne();
    void fixedWidthCentred();
    void wordWrapKeepsWidth();
    void wholeLetters_data();
    void wholeLetters();
    void repaintsFollowTheLetters();
    void fills_data();
    void fills();
    void stretchRepeatsPixels_data();
    void stretchRepeatsPixels();
    void ownSizePicture();
    void pictureMadeAtFirstDrawing();
};

void TLabelImageTest::fontsBySubstitute_data()
{
    QTest::addColumn<QString>("Face");
    QTest::addColumn<QString>("Family");

    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
    // fontconfig alone would give the much wider DejaVu Sans.
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
}

void TLabelImageTest::fontsBySubstitute()
{
    QFETCH(QString, Face);
    QFETCH(QString, Family);

    // The second argument is the pixel size: QFontInfo must report 11 pixels, bold, in the
    // substituted family.
    const QFont Font = MakeFont(Face, 11, true);
    const QFontInfo Info(Font);
    QCOMPARE(Info.family(), Family);
    QCOMPARE(Info.pixelSize(), 11);
    QVERIFY(Info.bold());
}

void TLabelImageTest::labelSizeFollowsText_data()
{
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QString>("Shown");

    // Shown is the text as drawn: a single "&" takes no room, a doubled one shows as one, and
    // leading and trailing spaces count.
    QTest::newRow("clock") << "000"
                           << "000";
    QTest::newRow("long count") << "123456789"
                                << "123456789";
    QTest::newRow("title with spaces") << "    Zorvak    "
                                       << "    Zorvak    ";
    QTest::newRow("Czech letters") << QString::fromUtf8("Čas:") << QString::fromUtf8("Čas:");
    QTest::newRow("mark takes no room") << "A&B"
                                        << "AB";
    QTest::newRow("double mark is one &") << "A&&B"
                                          << "A&B";
    QTest::newRow("empty") << ""
                           << "";
}

void TLabelImageTest::labelSizeFollowsText()
{
    QFETCH(QString, Caption);
    QFETCH(QString, Shown);

    TLabelFixture F;
    F.Label->SetCaption(Caption);
    const QFontMetricsF Metrics(LabelFont());
    QCOMPARE(F.Label->Left(), 40);
    QCOMPARE(F.Label->Top(), 30);
    // Width is the drawn text's advance rounded up and height the font's height rounded up; an
    // empty caption gives width 0.
    QCOMPARE(F.Label->Width(), int(std::ceil(Metrics.horizontalAdvance(Shown))));
    QCOMPARE(F.Label->Height(), int(std::ceil(Metrics.height())));
}

void TLabelImageTest::ampersandUnderlinesNextLetter()
{
    TLabelFixture Marked;
    Marked.Label->SetCaption("&Nom");
    TLabelFixture Plain;
    Plain.Label->SetCaption("Nom");
    QCOMPARE(Marked.Label->BoundsRect(), Plain.Label->BoundsRect());

    // Both labels have equal bounds, so the two images have one size and compare pixel by pixel.
    const QImage A = Marked.Look();
    const QImage B = Plain.Look();
    QVERIFY(A != B);
    // The two differ only by the line under the N, below the baseline.
    const int Baseline = QFontMetrics(LabelFont()).ascent();
    const int NWidth = QFontMetrics(LabelFont()).horizontalAdvance('N');
    // Labels draw from their top, so the ascent is the baseline's row within the label; every
    // differing pixel must lie at or below it and within the N's advance.
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            if (A.pixel(X, Y) != B.pixel(X, Y))
                QVERIFY2(Y >= Baseline && X <= NWidth, qPrintable(QString("at %1,%2").arg(X).arg(Y)));
}

void TLabelImageTest::doubleAmpersandShowsOne()
{
    TLabelFixture F;
    F.Label->SetCaption("A&&B");
    // Expected: the label's size filled with the face colour and "A&B" drawn in black from the top
    // left; without Qt::TextShowMnemonic QPainter draws the "&" as it is.
    QImage Expected(F.Label->BoundsRect().size(), QImage::Format_RGB32);
    Expected.fill(FaceColor);
    QPainter Painter(&Expected);
    Painter.setFont(LabelFont());
    Painter.setPen(Qt::black);
    Painter.drawText(Expected.rect(), Qt::AlignLeft | Qt::AlignTop, "A&B");
    Painter.end();
    QCOMPARE(F.Look(), Expected);
}

void TLabelImageTest::fixedWidthCentred()
{
    TLabelFixture F;
    // Autosize goes off before the bounds are set, so the 49 by 13 box stays whatever the caption.
    F.Label->SetAutoSize(false);
    F.Label->SetAlignment(Qt::AlignHCenter);
    F.Label->SetColor(Qt::white);
    F.Label->SetBounds(24, 88, 49, 13);
    F.Label->SetCaption(QString::fromUtf8("Lehká"));
    QCOMPARE(F.Label->BoundsRect(), QRect(24, 88, 49, 13));
    // The label's fill is white, so any other pixel is letter ink.
    const QRect Letters = Ink(F.Look(), qRgb(255, 255, 255));
    QVERIFY(!Letters.isEmpty());
    // Left margin against right margin, column 48 being the last: letters spanning 10 to 38 give
    // 10 and 10; up to 2 pixels of difference pass.
    QVERIFY(std::abs(Letters.left() - (48 - Letters.right())) <= 2);

    // Too long a text is cut at the label's edges.
    F.Label->SetCaption("Much too long for it");
    // The strip left of the label, x 0 to 23 over its 13 rows, must stay plain face colour.
    const QImage Around = Grab(&F.Form).copy(QRect(0, 88, 24, 13));
    QCOMPARE(Ink(Around, FaceColor.rgb()), QRect());
}

void TLabelImageTest::wordWrapKeepsWidth()
{
    TLabelFixture F;
    F.Label->SetFont(MakeFont("Arial", 11, true));
    F.Label->SetWordWrap(true);
    // Line records the height before any text, which the wrapped caption must exceed.
    F.Label->SetBounds(8, 10, 265, 10);
    const int Line = F.Label->Height();
    F.Label->SetCaption(QString::fromUtf8(
        "Tento program, tedy hra je podle klasické hry, kde se posunují zamíchané kostky, "
        "aby se čísla seřadila od nejmenšího čísla po číslo největší."));
    QCOMPARE(F.Label->Width(), 265);
    QCOMPARE(F.Label->Left(), 8);
    // At least two lines' spacing proves the text wrapped, while width and left stay as set.
    QVERIFY(F.Label->Height() >= 2 * QFontMetrics(F.Label->Font()).lineSpacing());
    QVERIFY(F.Label->Height() > Line);
}

// Whether the row's letters reach past the label's box, so that the row tries what it claims.
constexpr int Inside = 0;
constexpr int Past = 1;
// EitherWay rows skip the reach check.
constexpr int EitherWay = 2;

void TLabelImageTest::wholeLetters_data()
{
    QTest::addColumn<QFont>("Font");
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<bool>("Transparent");
    QTest::addColumn<int>("Reach");

    // Clock is bold Arial 12; Name is bold MS Sans Serif 11, which fontsBySubstitute shows maps to
    // Liberation Sans.
    const QFont Clock = MakeFont("Arial", 12, true);
    const QFont Name = MakeFont("MS Sans Serif", 11, true);
    QTest::newRow("main window's Čas:") << Clock << QString::fromUtf8("Čas:") << false << Past;
    QTest::newRow("every capital, clock font")
        << Clock << QString::fromUtf8("ČŘŠŽĚĎŤŇÁÉÍÓÚŮÝ") << false << Past;
    QTest::newRow("player's name Anonymní") << Name << QString::fromUtf8("Anonymní") << false << Inside;
    // Qt 6.4 and 6.8 keep the caron of this size in the box, Qt 6.11 draws it a row higher.
    QTest::newRow("player's name Řehoř") << Name << QString::fromUtf8("Řehoř") << false << EitherWay;
    QTest::newRow("every capital, name font") << Name << QString::fromUtf8("ČŘŠŽĚĎŤŇÁÉÍÓÚŮÝ") << false << Past;
    QTest::newRow("record dialog") << MakeFont("Arial", 13, true) << QString::fromUtf8("ŮČŘŠŽĚĎŤŇÁÉÍÓÚÝ") << false << Past;
    QTest::newRow("heading, transparent")
        << MakeFont("Arial", 21, true) << QString::fromUtf8("ŮŘ ŠŽ ČĚĎŤŇÁÉÍÓÚÝ") << true << Past;
    // The j's ink reaches left of the box.
    QTest::newRow("left of the first letter") << Clock << QString::fromUtf8("jégy") << false << Past;
    // As some keyboards type them: each capital followed by its combining caron or ring,
    // which Debian 12's fonts keep inside the box and Debian 13's draw past it.
    QTest::newRow("accents typed apart")
        << Name << QString::fromUtf8("C\u030CR\u030CU\u030AZ\u030C") << false << EitherWay;
}

// The letters come out as if nothing cut them, the fill stays in the label's box.
void TLabelImageTest::wholeLetters()
{
    QFETCH(QFont, Font);
    QFETCH(QString, Caption);
    QFETCH(bool, Transparent);
    QFETCH(int, Reach);

    TLabelFixture F;
    F.Label->SetFont(Font);
    F.Label->SetColor(QColor(0xCC, 0xCC, 0xCC));
    F.Label->SetTransparent(Transparent);
    F.Label->SetCaption(Caption);
    const QRect Box = F.Label->BoundsRect();
    // Autosize makes the box exactly QFontMetrics' size of the caption, so any letter outside it
    // is outside the label's own box.
    QCOMPARE(Box.size(), QFontMetrics(Font).size(Qt::TextSingleLine, Caption));

    QImage Expected(F.Form.size(), QImage::Format_RGB32);
    Expected.fill(FaceColor);
    QPainter Painter(&Expected);
    if (!Transparent)
        Painter.fillRect(Box, QColor(0xCC, 0xCC, 0xCC));
    Painter.setFont(Font);
    Painter.setPen(Qt::black);
    // TextDontClip lets the expected letters pass the box, the look the label must match.
    Painter.drawText(Box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, Caption);
    Painter.end();
    // Outside is the expected image with the box refilled with face, so any ink left is ink past
    // the box, which must agree with the row's Reach.
    QImage Outside = Expected;
    // The temporary QPainter ends with this statement, so Outside is complete before Ink reads it.
    QPainter(&Outside).fillRect(Box, FaceColor);
    if (Reach != EitherWay)
        QCOMPARE(!Ink(Outside, FaceColor.rgb()).isEmpty(), Reach == Past);

    // The whole form is compared, so the fill must stay in the box while the letters stay uncut.
    QCOMPARE(Grab(&F.Form), Expected);
}

// What the window shows after partial repaints is what a full repaint draws, wherever the
// letters reach past the labels' boxes.
void TLabelImageTest::repaintsFollowTheLetters()
{
    TLabelFixture F;
    F.Label->SetCaption(QString::fromUtf8("ČAS ŘŮŽE"));
    // Above lies directly over the label, rows 20 to 29 against the label's top row 30, where
    // carons reach.
    auto* Above = new TImage(&F.Form);
    QImage Dark(60, 10, QImage::Format_RGB32);
    Dark.fill(qRgb(0x40, 0x40, 0x40));
    Above->SetPicture(Dark);
    Above->SetBounds(40, 20, 60, 10);
    auto* Other = new TLabel(&F.Form);
    Other->SetFont(MakeFont("Arial", 21, true));
    Other->SetTransparent(true);
    // The other label starts with no caption away from the first, then gets one and moves onto it
    // in the steps below.
    Other->SetBounds(200, 60, 0, 0);
    F.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&F.Form));
    QApplication::processEvents();

    // Steps run in order, each starting from the state the previous one left.
    const std::vector<std::pair<const char*, std::function<void()>>> Steps = {
        {"picture above hidden", [&] { Above->SetVisible(false); }},
        {"caption without carons", [&] { F.Label->SetCaption("Anonym"); }},
        {"carons again", [&] { F.Label->SetCaption(QString::fromUtf8("ŽŮŘ")); }},
        {"picture above shown", [&] { Above->SetVisible(true); }},
        {"picture above hidden again", [&] { Above->SetVisible(false); }},
        {"moved", [&] { F.Label->SetBounds(60, 70, 0, 0); }},
        {"other font", [&] { F.Label->SetFont(MakeFont("Arial", 21, true)); }},
        {"transparent one over it", [&] { Other->SetCaption(QString::fromUtf8("ŮŘŠ ŽÁ")); }},
        {"transparent one moved onto it", [&] { Other->SetBounds(55, 58, 0, 0); }},
        {"transparent one gone", [&] { Other->SetVisible(false); }},
        {"hidden", [&] { F.Label->SetVisible(false); }},
    };
    for (const auto& [Name, Step] : Steps) {
        Step();
        QApplication::processEvents();
        // After every step the shown window must equal a full grab; Name tells which step failed.
        QVERIFY2(ShownImage(&F.Form) == Grab(&F.Form), Name);
    }
}

void TLabelImageTest::fills_data()
{
    QTest::addColumn<bool>("Transparent");
    QTest::addColumn<QColor>("Colour");
    QTest::addColumn<QColor>("Seen");

    // Seen is the colour at the label's bottom row: the form's colour when the label has none of
    // its own, its own colour, or the picture under a transparent label.
    QTest::newRow("the parent's colour by default") << false << QColor() << QColor(0x12, 0x34, 0x56);
    QTest::newRow("its own colour") << false << QColor(0xCC, 0xCC, 0xCC) << QColor(0xCC, 0xCC, 0xCC);
    QTest::newRow("transparent over a picture") << true << QColor(0xCC, 0xCC, 0xCC) << QColor(0x80, 0x00, 0x00);
}

void TLabelImageTest::fills()
{
    QFETCH(bool, Transparent);
    QFETCH(QColor, Colour);
    QFETCH(QColor, Seen);

    TForm Form;
    Form.SetClientSize(100, 40);
    Form.SetColor(QColor(0x12, 0x34, 0x56));
    TImage Under(&Form);
    QImage Dark(100, 40, QImage::Format_RGB32);
    Dark.fill(qRgb(0x80, 0x00, 0x00));
    Under.SetPicture(Dark);
    // The picture shows only in the transparent row, so the opaque rows have the form's colour
    // right under the label.
    Under.SetVisible(Transparent);
    TLabel Label(&Form);
    Label.SetBounds(10, 10, 0, 0);
    Label.SetCaption("x");
    Label.SetTransparent(Transparent);
    if (Colour.isValid())
        Label.SetColor(Colour);
    // The last row of a label is below every letter.
    QCOMPARE(Grab(&Form).pixelColor(10, 10 + Label.Height() - 1), Seen);
}

void TLabelImageTest::stretchRepeatsPixels_data()
{
    QTest::addColumn<QImage>("Picture");
    QTest::addColumn<QSize>("Shown");

    QTest::newRow("left frame strip") << Stripes(QSize(6, 2), true) << QSize(6, 273);
    QTest::newRow("bottom frame strip") << Stripes(QSize(2, 6), false) << QSize(329, 6);
    QTest::newRow("title strip middle") << Stripes(QSize(1, 22), false) << QSize(280, 22);
    // A 2 by 1 picture across 7 by 3: source x = X * 2 / 7, so shown columns 0 to 3 take the first
    // colour and 4 to 6 the second.
    QTest::newRow("two colours across seven pixels") << Stripes(QSize(2, 1), true) << QSize(7, 3);
}

void TLabelImageTest::stretchRepeatsPixels()
{
    QFETCH(QImage, Picture);
    QFETCH(QSize, Shown);

    TForm Form;
    Form.SetClientSize(340, 300);
    TImage Image(&Form);
    Image.SetStretch(true);
    Image.SetPicture(Picture);
    Image.SetBounds(3, 4, Shown.width(), Shown.height());
    QCOMPARE(Image.BoundsRect(), QRect(QPoint(3, 4), Shown));

    const QImage Look = Grab(&Form).copy(Image.BoundsRect());
    // Every pixel is a copy of the source pixel it stands for: no blending, and the source's
    // pixels appear in order.
    for (int Y = 0; Y < Shown.height(); ++Y)
        for (int X = 0; X < Shown.width(); ++X) {
            // The scaled-down position, rounded down: for 2 stretched to 7, X = 4 gives 8 / 7 = 1.
            const QPoint Source(X * Picture.width() / Shown.width(), Y * Picture.height() / Shown.height());
            // The next source pixel, clamped to the last; accepting it in either direction allows
            // rounding off by one source pixel.
            const QPoint Near(std::min(Source.x() + 1, Picture.width() - 1), std::min(Source.y() + 1, Picture.height() - 1));
            const QRgb Got = Look.pixel(X, Y);
            const bool Ok = Got == Picture.pixel(Source) || Got == Picture.pixel(Near.x(), Source.y())
                || Got == Picture.pixel(Source.x(), Near.y());
            QVERIFY2(Ok, qPrintable(QString("at %1,%2").arg(X).arg(Y)));
        }
    // A picture that is the same all along one direction gives a uniform strip along it.
    const bool SameDown = Picture.copy(0, 0, Picture.width(), 1) == Picture.copy(0, Picture.height() - 1, Picture.width(), 1);
    const bool SameAcross = Picture.copy(0, 0, 1, Picture.height()) == Picture.copy(Picture.width() - 1, 0, 1, Picture.height());
    // SameDown and SameAcross compare only the first and last row or column, which for Stripes
    // decides whether the picture is uniform that way; then every shown pixel must equal the
    // strip's first one in that direction.
    for (int Y = 0; Y < Shown.height(); ++Y)
        for (int X = 0; X < Shown.width(); ++X) {
            if (SameDown)
                QCOMPARE(Look.pixel(X, Y), Look.pixel(X, 0));
            if (SameAcross)
                QCOMPARE(Look.pixel(X, Y), Look.pixel(0, Y));
        }
}

void TLabelImageTest::ownSizePicture()
{
    TForm Form;
    Form.SetClientSize(40, 40);
    TImage Image(&Form);
    // Bounds set before the picture: without stretch the picture's 6 by 24 replaces the 100 by 100
    // size, and is shown pixel for pixel.
    Image.SetBounds(7, 5, 100, 100);
    const QImage Picture = Stripes(QSize(6, 24), false);
    Image.SetPicture(Picture);
    QCOMPARE(Image.BoundsRect(), QRect(7, 5, 6, 24));
    QCOMPARE(Grab(&Form).copy(Image.BoundsRect()), Picture);
}

// The picture is made when it first shows, not when the window first paints: a window over
// it keeps it from being drawn at all.
void TLabelImageTest::pictureMadeAtFirstDrawing()
{
    TForm Form;
    Form.SetClientSize(60, 60);
    auto* Panel = new TPanel(&Form);
    Panel->SetBounds(0, 0, 60, 60);
    auto* Image = new TImage(Panel);
    Image->SetBounds(10, 10, 1, 1);
    int Made = 0;
    const QImage Picture = Stripes(QSize(30, 20), true);
    // The size is given up front, so the bounds are 30 by 20 before anything draws; the lambda
    // counts each time the picture is made.
    Image->SetPictureSource(QSize(30, 20), [&] {
        ++Made;
        return Picture;
    });
    // Created after the panel, the cover stacks above it and hides the image's area, x 10 to 39 by
    // y 10 to 29, inside its own 5 to 44 by 5 to 34.
    auto* Cover = new QWidget(&Form);
    Cover->setAttribute(Qt::WA_OpaquePaintEvent);
    Cover->setGeometry(5, 5, 40, 30);

    QCOMPARE(Image->BoundsRect(), QRect(10, 10, 30, 20));
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    QApplication::processEvents();
    QCOMPARE(Made, 0);
    // Though the window has painted, the covered image has not drawn, so no picture exists yet.
    QVERIFY(Image->Picture().isNull());

    // Raising the panel over the cover exposes the image, whose first drawing makes the picture
    // once.
    Panel->raise();
    QApplication::processEvents();
    QCOMPARE(Made, 1);
    QCOMPARE(Image->Picture(), Picture);
    QCOMPARE(Grab(&Form).copy(Image->BoundsRect()), Picture);
    // The grab draws it again without making it a second time.
    QCOMPARE(Made, 1);
}

QTEST_MAIN(TLabelImageTest)
#include "LabelImageTest.moc"
