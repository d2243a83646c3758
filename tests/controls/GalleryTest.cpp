// Renders every control in every look with the game's own pictures to PNG files in
// gallery/ (each also four times enlarged), for the eye; checks the skin's frame on the way.

#include "ControlsTestSupport.h"

#include "art/Art.h"
#include "controls/Colors.h"
#include "controls/Edit.h"
#include "controls/Fonts.h"
#include "controls/Form.h"
#include "controls/Image.h"
#include "controls/JetButton.h"
#include "controls/JetCheckbox.h"
#include "controls/Label.h"
#include "controls/Panel.h"

#include <QDir>
#include <QPainter>

namespace {

// The font for every rendered caption here and for the title label in skinAndColumn.
QFont ButtonFont()
{
    return MakeFont("Arial", 11, true);
}

void Save(const QImage& Image, const QString& Name)
{
    // mkpath creates gallery under the working directory and also succeeds when it already exists.
    QDir().mkpath("gallery");
    QVERIFY(Image.save("gallery/" + Name + ".png"));
    // FastTransformation repeats each pixel as a 4 by 4 block instead of blending, so single
    // pixels stay sharp in the enlarged copy.
    QVERIFY(Image.scaled(Image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save("gallery/" + Name + "_x4.png"));
}

void SetButtonPictures(TJetButton* Button, bool Disabled)
{
    Button->SetBitmapUp(ArtPicture(TArtPicture::ButtonUp));
    Button->SetBitmapOver(ArtPicture(TArtPicture::ButtonOver));
    Button->SetBitmapDown(ArtPicture(TArtPicture::ButtonDown));
    // With Disabled false the button gets no disabled picture, as for ok_button.
    if (Disabled)
        Button->SetBitmapDisabled(ArtPicture(TArtPicture::ButtonDisabled));
}

void SetTogglePictures(TJetCheckbox* Toggle, bool Disabled)
{
    Toggle->SetBitmapUnchecked(ArtPicture(TArtPicture::ButtonUp));
    Toggle->SetBitmapOverUnchecked(ArtPicture(TArtPicture::ButtonOver));
    // Hovering over a checked toggle uses the down picture.
    Toggle->SetBitmapOverChecked(ArtPicture(TArtPicture::ButtonDown));
    Toggle->SetBitmapChecked(ArtPicture(TArtPicture::ButtonChecked));
    if (Disabled)
        Toggle->SetBitmapDisabled(ArtPicture(TArtPicture::ButtonDisabled));
}

// Enabled and Checked are set on the control. Mouse selects the pointer steps that Render takes
// before grabbing.
struct TLook {
    QString Name;
    bool Enabled;
    bool Checked;
    QString Mouse; // "rest", "over" or "pressed"
};

// One control on a small piece of window face, in one look.
template <typename TControl>
QImage Render(const TLook& Look, const QString& Caption, const std::function<void(TControl*)>& Pictures)
{
    TForm Form;
    // 92 by 33 matches the cell size that Strip assumes.
    Form.SetClientSize(92, 33);
    auto* Control = new TControl(&Form);
    Pictures(Control);
    Control->SetBounds(6, 4, 0, 0);
    Control->SetFont(ButtonFont());
    Control->SetCaption(Caption);
    if constexpr (std::is_same_v<TControl, TJetCheckbox>)
        Control->SetChecked(Look.Checked);
    Control->SetEnabled(Look.Enabled);
    Form.move(50, 50);
    Form.show();
    // The look is an empty image if the window never appears, and Strip then draws nothing in that
    // cell.
    if (!QTest::qWaitForWindowExposed(&Form))
        return {};
    // The pointer starts at 85,30, off the control at 6,4, so each look begins without hover. A
    // rest look grabs from there.
    MouseMove(&Form, QPoint(85, 30));
    // 40,16 lies on the control.
    if (Look.Mouse != "rest")
        MouseMove(&Form, QPoint(40, 16));
    if (Look.Mouse == "pressed")
        MousePress(&Form, QPoint(40, 16));
    // For the pressed look the grab is taken while the button is still held.
    const QImage Shot = Grab(&Form);
    if (Look.Mouse == "pressed") {
        // The press ends away from the control, before the form is destroyed.
        MouseMove(&Form, QPoint(85, 30));
        MouseRelease(&Form, QPoint(85, 30));
    }
    return Shot;
}

// Looks side by side, each named beneath.
QImage Strip(const std::vector<std::pair<QString, QImage>>& Looks)
{
    const int W = 92;
    const int H = 33;
    // Each cell is 92 wide plus a 4-pixel gap, with 16 rows below for the name. Five looks give a
    // sheet of 480 by 49.
    QImage Sheet(int(Looks.size()) * (W + 4), H + 16, QImage::Format_RGB32);
    Sheet.fill(Qt::white);
    QPainter Painter(&Sheet);
    Painter.setFont(MakeFont("Arial", 9));
    for (size_t I = 0; I < Looks.size(); ++I) {
        const int X = int(I) * (W + 4);
        Painter.drawImage(X, 0, Looks[I].second);
        Painter.drawText(QRect(X, H + 2, W, 14), Qt::AlignHCenter, Looks[I].first);
    }
    return Sheet;
}

TImage* AddSkin(TSurface* Form, TArtPicture Which, QRect Bounds, bool Stretch)
{
    // Parented to Form, so the image is deleted with it. In skinAndColumn the edges are stretched
    // and the corners and title ends are not.
    auto* Image = new TImage(Form);
    Image->SetStretch(Stretch);
    Image->SetPicture(ArtPicture(Which));
    Image->SetBounds(Bounds.x(), Bounds.y(), Bounds.width(), Bounds.height());
    return Image;
}

} // namespace

class TGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitFonts(); }
    void pushButtonLooks();
    void toggleLooks();
    void dropDownPanel();
    void skinAndColumn();
    void labelsAndEdit();
};

void TGalleryTest::pushButtonLooks()
{
    const auto Pictures = [](TJetButton* B) { SetButtonPictures(B, true); };
    std::vector<std::pair<QString, QImage>> Looks;
    for (const TLook& Look : {TLook{"up", true, false, "rest"}, TLook{"over", true, false, "over"},
                              TLook{"down", true, false, "pressed"}, TLook{"disabled", false, false, "rest"},
                              TLook{"disabled, over", false, false, "over"}})
        Looks.emplace_back(Look.Name, Render<TJetButton>(Look, QString::fromUtf8("Nová hra"), Pictures));
    Save(Strip(Looks), "push_button");

    // Without a disabled picture, as the record dialog's OK button.
    const auto NoDisabled = [](TJetButton* B) { SetButtonPictures(B, false); };
    // The look names are empty because Strip takes the names from the pairs.
    Save(Strip({{"OK up", Render<TJetButton>({"", true, false, "rest"}, "OK", NoDisabled)},
                {"OK down", Render<TJetButton>({"", true, false, "pressed"}, "OK", NoDisabled)}}),
         "ok_button");
}

void TGalleryTest::toggleLooks()
{
    const auto Pictures = [](TJetCheckbox* T) { SetTogglePictures(T, true); };
    std::vector<std::pair<QString, QImage>> Looks;
    for (const TLook& Look :
         {TLook{"unchecked", true, false, "rest"}, TLook{"over", true, false, "over"},
          TLook{"pressed", true, false, "pressed"}, TLook{"checked", true, true, "rest"},
          TLook{"checked, over", true, true, "over"}, TLook{"disabled", false, false, "rest"}})
        Looks.emplace_back(Look.Name, Render<TJetCheckbox>(Look, "Pauza", Pictures));
    Save(Strip(Looks), "toggle");
}

void TGalleryTest::dropDownPanel()
{
    TForm Form;
    Form.SetClientSize(82, 79);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    const QStringList Names{QString::fromUtf8("Lehká"), QString::fromUtf8("Střední"), QString::fromUtf8("Těžká")};
    // Three toggles stack 26 rows apart at tops 0, 26 and 52, and only the middle one is checked.
    for (int I = 0; I < 3; ++I) {
        auto* Toggle = new TJetCheckbox(Panel);
        SetTogglePictures(Toggle, false);
        Toggle->SetBounds(0, 26 * I, 0, 0);
        Toggle->SetFont(ButtonFont());
        Toggle->SetCaption(Names[I]);
        Toggle->SetChecked(I == 1);
    }
    Panel->SetAutoSize(true);
    // Auto size fits the panel to its toggles, which the test expects to be 82 by 79.
    QCOMPARE(Panel->size(), QSize(82, 79));
    const QImage Look = Grab(Panel);
    Save(Look, "drop_down");
    // The border line is drawn on the outermost pixel.
    QCOMPARE(Look.pixelColor(0, 0), BorderLineColor);
    // The toggles' green corners show the panel.
    QCOMPARE(Look.pixelColor(1, 1), FaceColor);
    // 1,26 is just inside the border at the second toggle's top-left corner.
    QCOMPARE(Look.pixelColor(1, 26), FaceColor);
}

void TGalleryTest::skinAndColumn()
{
    TForm Form;
    Form.SetClientSize(482, 281);
    // The stretched edges are added before the fixed corners and title ends. New Qt children stack
    // above earlier siblings, so the corners are drawn over the edges where they overlap.
    AddSkin(&Form, TArtPicture::SkinRight, {328, 16, 5, 257}, true);
    AddSkin(&Form, TArtPicture::SkinBottom, {0, 275, 329, 6}, true);
    AddSkin(&Form, TArtPicture::SkinTitleMiddle, {17, 0, 280, 22}, true);
    AddSkin(&Form, TArtPicture::SkinLeft, {0, 0, 6, 273}, true);
    AddSkin(&Form, TArtPicture::SkinTopLeft, {0, 0, 6, 24}, false);
    AddSkin(&Form, TArtPicture::SkinBottomLeft, {0, 272, 6, 9}, false);
    AddSkin(&Form, TArtPicture::SkinTitleLeft, {6, 0, 22, 22}, false);
    AddSkin(&Form, TArtPicture::SkinTitleRight, {289, 0, 39, 22}, false);
    AddSkin(&Form, TArtPicture::SkinTopRight, {328, 0, 5, 24}, false);
    AddSkin(&Form, TArtPicture::SkinBottomRight, {328, 272, 5, 9}, false);

    const QStringList Captions{QString::fromUtf8("Nová hra"), "Pauza", QString::fromUtf8("Obtížnost"),
                               QString::fromUtf8("Nejlepší..."), QString::fromUtf8("Nápověda"), "About...", "Konec"};
    for (int I = 0; I < Captions.size(); ++I) {
        TJetControl* Control;
        // The second caption is a disabled toggle. All the others are buttons.
        if (I == 1) {
            auto* Toggle = new TJetCheckbox(&Form);
            SetTogglePictures(Toggle, true);
            Toggle->SetEnabled(false);
            Control = Toggle;
        } else {
            auto* Button = new TJetButton(&Form);
            SetButtonPictures(Button, true);
            Control = Button;
        }
        // The column sits at x 16, with one control every 32 rows from row 40.
        Control->SetBounds(16, 40 + 32 * I, 0, 0);
        Control->SetFont(ButtonFont());
        Control->SetCaption(Captions[I]);
    }
    auto* Title = new TLabel(&Form);
    Title->SetFont(ButtonFont());
    Title->SetColor(QColor(0xCC, 0xCC, 0xCC));
    Title->SetBounds(128, 4, 0, 0);
    Title->SetCaption("    Zorvak    ");
    auto* Cas = new TLabel(&Form);
    Cas->SetFont(MakeFont("Arial", 12, true));
    Cas->SetBounds(144, 34, 0, 0);
    Cas->SetCaption(QString::fromUtf8("Čas:"));
    auto* Count = new TLabel(&Form);
    Count->SetFont(MakeFont("Arial", 12, true));
    Count->SetBounds(184, 34, 0, 0);
    Count->SetCaption("000");
    auto* Pause = new TPanel(&Form);
    Pause->SetBounds(104, 48, 209, 217);
    auto* Cup = new TImage(Pause);
    Cup->SetPicture(PausePicture());
    Cup->SetBounds(8, 16, 0, 0);
    // Stored is hidden at 400,72 with width 82. The expected auto size of 333 by 281 therefore
    // leaves it out, although 400 plus 82 would give 482.
    auto* Stored = new TPanel(&Form);
    Stored->SetBounds(400, 72, 82, 79);
    Stored->hide();
    Form.SetAutoSize(true);
    QCOMPARE(Form.size(), QSize(333, 281));
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    // The pointer is placed inside the form before the grab, so the saved picture shows the column
    // as it looks with the pointer at 50,150.
    MouseMove(&Form, QPoint(50, 150));

    const QImage Look = Grab(&Form);
    Save(Look, "main_window_parts");

    struct TPixel {
        QPoint At;
        QRgb Colour;
    };
    const QRgb Black = qRgb(0, 0, 0), White = qRgb(255, 255, 255), Light = qRgb(0xCC, 0xCC, 0xCC),
               Shadow = qRgb(0x9C, 0x9C, 0x9C), Stripe = qRgb(0x8C, 0x8C, 0x8C);
    // Pixels across the frame run from the outer black line through white, light and shadow to the
    // inner black line. The face shows at 6,22 and 327,274, and the title ends show at x 20 to 22
    // and 297 to 299.
    for (const TPixel& P : std::initializer_list<TPixel>{
             {{0, 0}, Black}, {{332, 100}, Black}, {{100, 279}, Black}, {{100, 280}, Black},
             {{50, 1}, White}, {{1, 100}, White}, {{2, 100}, Light}, {{330, 100}, Light}, {{100, 277}, Light},
             {{331, 100}, Shadow}, {{100, 278}, Shadow}, {{4, 100}, Shadow}, {{100, 20}, Shadow},
             {{5, 100}, Black}, {{328, 100}, Black}, {{100, 21}, Black}, {{100, 275}, Black},
             {{6, 22}, FaceColor.rgb()}, {{327, 274}, FaceColor.rgb()},
             {{21, 5}, White}, {{20, 5}, Light}, {{297, 5}, White}, {{298, 5}, Light},
             {{22, 6}, Stripe}, {{21, 6}, Light}, {{298, 6}, Stripe}, {{299, 6}, Light}})
        QVERIFY2((Look.pixel(P.At) & RGB_MASK) == (P.Colour & RGB_MASK),
                 qPrintable(QString("at %1,%2: %3").arg(P.At.x()).arg(P.At.y()).arg(Look.pixelColor(P.At).name())));
}

void TGalleryTest::labelsAndEdit()
{
    TForm Form;
    Form.SetClientSize(305, 177);
    auto* Panel = new TPanel(&Form);
    Panel->SetBorderLine(true);
    Panel->SetBounds(0, 0, 305, 177);
    Panel->setFont(MakeFont("MS Sans Serif", 11));
    auto* Heading = new TLabel(Panel);
    Heading->SetFont(MakeFont("Arial", 21, true));
    Heading->SetBounds(16, 16, 0, 0);
    Heading->SetCaption(QString::fromUtf8("Nejlepší hráči"));
    auto* Centred = new TLabel(Panel);
    // With auto size off, the label keeps its 49 by 13 bounds, and the alignment centres the
    // caption within that width.
    Centred->SetAutoSize(false);
    Centred->SetAlignment(Qt::AlignHCenter);
    Centred->SetBounds(24, 88, 49, 13);
    Centred->SetCaption(QString::fromUtf8("Střední"));
    auto* Marked = new TLabel(Panel);
    Marked->SetFont(MakeFont("MS Sans Serif", 11, true));
    Marked->SetBounds(104, 88, 0, 0);
    Marked->SetCaption("Tom && &Jerry");
    auto* Time = new TLabel(Panel);
    Time->SetBounds(224, 88, 0, 0);
    Time->SetCaption("999");
    auto* Long = new TLabel(Panel);
    Long->SetFont(MakeFont("MS Sans Serif", 11, true));
    Long->SetBounds(104, 112, 0, 0);
    // The caption is longer than the room to the time label at x 224 and to the panel's edge at
    // 305.
    Long->SetCaption("A very long name that runs under the time and off the panel");
    auto* LongTime = new TLabel(Panel);
    LongTime->SetBounds(224, 112, 0, 0);
    LongTime->SetCaption("1500");
    auto* Edit = new TEdit(Panel);
    Edit->setFont(MakeFont("MS Sans Serif", 11));
    Edit->SetColor(QColor(0xBE, 0xBE, 0xBE));
    Edit->SetBounds(24, 140, 97, 19);
    Edit->setText(QString::fromUtf8("Anonymní"));
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    // Only saved for the eye. Nothing here is checked.
    Save(Grab(&Form), "labels_and_edit");
}

QTEST_MAIN(TGalleryTest)
#include "GalleryTest.moc"
