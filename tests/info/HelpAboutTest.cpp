// The help and about windows: a click anywhere closes them, keys do nothing, they come up in
// the middle of the desktop and stay there, and their texts and picture stand in their places.

#include "tests/support/WindowTestSupport.h"

#include "art/Art.h"
#include "controls/Colors.h"
#include "controls/GlassButton.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "info/AboutUnit.h"
#include "info/HelpUnit.h"
#include "services/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

#include <map>
#include <memory>

namespace {

// Both windows, made once per case like the program makes them.
struct TInfoWindows {
    // Both windows are built together in every case, so a case that tests one of them still
    // constructs the other; Window and On pick controls from these two members by name.
    THelpForm Help;
    TAboutForm About;

    // Any name other than "help" yields the about window, so data rows must spell "help" exactly.
    // The static_cast gives both branches of the conditional the common base type.
    TInfoForm& Window(const QString& Name) { return Name == "help" ? static_cast<TInfoForm&>(Help) : About; }

    // A point on an element, in its panel's client coordinates.
    QPoint On(const QString& Element)
    {
        // Maps the element names used by clickAnywhereCloses_data to controls of either window.
        // Text block names count from one while TextBlocks counts from zero, so "text block 3" is
        // TextBlocks[2].
        const std::map<QString, const TGraphicControl*> Elements{
            {"heading", Help.Heading}, {"subheading", Help.Subheading}, {"text block 1", Help.TextBlocks[0]}, {"text block 3", Help.TextBlocks[2]}, {"text block 5", Help.TextBlocks[4]}, {"picture", About.Picture}, {"title", About.Title}, {"author", About.Author}};
        // at() throws std::out_of_range for a name missing from the map rather than yielding some
        // point. The centre of the control's bounds is in its panel's client coordinates.
        return Elements.at(Element)->BoundsRect().center();
    }
};

// Counts the paint events a widget gets.
class TPaintCounter : public QObject {
public:
    // Installs itself as the widget's event filter at construction, so only paint events sent
    // after this point are counted.
    explicit TPaintCounter(QWidget* Widget) { Widget->installEventFilter(this); }
    // Public so the cases read it directly. It starts at zero for each counter.
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // The comparison adds 1 for a paint event and 0 for any other event.
        Paints += Event->type() == QEvent::Paint;
        // Returning false passes every event, paints included, on to the widget, so counting never
        // changes what is drawn.
        return false;
    }
};

// The darkest grey level among a rectangle's pixels.
int DarkestGrey(const QImage& Look, QRect Area)
{
    // Starts at white's grey level, so an empty rectangle gives 255.
    int Darkest = 255;
    // Both bounds are inclusive, following QRect's top/bottom and left/right. The rectangle is
    // expected to lie inside the image.
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            Darkest = std::min(Darkest, qGray(Look.pixel(X, Y)));
    return Darkest;
}

} // namespace

class THelpAboutTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first case, ahead of any window being built.
    void initTestCase() { InitFonts(); }

    void clickAnywhereCloses_data();
    void clickAnywhereCloses();
    void keysDoNothing_data();
    void keysDoNothing();
    void centredAtFirstShowingAndStaying_data();
    void centredAtFirstShowingAndStaying();
    void firstShowingPaintsOnce_data();
    void firstShowingPaintsOnce();
    void helpLook();
    void aboutLook();
};

void THelpAboutTest::clickAnywhereCloses_data()
{
    // Which window, what is clicked (an element, or a bare point of the panel's client area),
    // with which button, and whether the window closes.
    QTest::addColumn<QString>("Window");
    QTest::addColumn<QString>("Element");
    // Bare is used only when Element is empty. Rows that name an element pass a null QPoint, which
    // is ignored.
    QTest::addColumn<QPoint>("Bare");
    QTest::addColumn<Qt::MouseButton>("Button");
    QTest::addColumn<bool>("Closes");

    QTest::newRow("help: a word of the text") << "help"
                                              << "text block 1" << QPoint() << Qt::LeftButton << true;
    QTest::newRow("help: black text") << "help"
                                      << "text block 3" << QPoint() << Qt::LeftButton << true;
    QTest::newRow("help: author's address") << "help"
                                            << "text block 5" << QPoint() << Qt::LeftButton << true;
    QTest::newRow("help: heading") << "help"
                                   << "heading" << QPoint() << Qt::LeftButton << true;
    QTest::newRow("help: grey subheading") << "help"
                                           << "subheading" << QPoint() << Qt::LeftButton << true;
    QTest::newRow("help: bare panel") << "help"
                                      << "" << QPoint(250, 20) << Qt::LeftButton << true;
    // (0, 0) and (286, 430) are the first and last client pixels. The 289×433 help window less a
    // one-pixel border line on each side leaves 287×431, whose last pixel is (286, 430).
    QTest::newRow("help: first pixel inside the line") << "help"
                                                       << "" << QPoint(0, 0) << Qt::LeftButton << true;
    QTest::newRow("help: last pixel inside the line") << "help"
                                                      << "" << QPoint(286, 430) << Qt::LeftButton << true;
    // Only the left button closes the window; each right-button row expects it to stay open.
    QTest::newRow("help: right button") << "help"
                                        << "text block 1" << QPoint() << Qt::RightButton << false;
    QTest::newRow("about: picture") << "about"
                                    << "picture" << QPoint() << Qt::LeftButton << true;
    QTest::newRow("about: title") << "about"
                                  << "title" << QPoint() << Qt::LeftButton << true;
    QTest::newRow("about: author") << "about"
                                   << "author" << QPoint() << Qt::LeftButton << true;
    QTest::newRow("about: bare panel") << "about"
                                       << "" << QPoint(200, 100) << Qt::LeftButton << true;
    QTest::newRow("about: right button") << "about"
                                         << "" << QPoint(200, 100) << Qt::RightButton << false;
}

void THelpAboutTest::clickAnywhereCloses()
{
    QFETCH(QString, Window);
    QFETCH(QString, Element);
    QFETCH(QPoint, Bare);
    QFETCH(Qt::MouseButton, Button);
    QFETCH(bool, Closes);

    // Fresh windows are built for every row, so a window closed by one row cannot carry over to
    // the next.
    TInfoWindows Windows;
    TInfoForm& Form = Windows.Window(Window);
    // An empty Element selects the raw point; a named one selects the centre of that control.
    const QPoint Client = Element.isEmpty() ? Bare : Windows.On(Element);
    // Converts the client point to window coordinates through a one-pixel rectangle and keeps its
    // top-left corner as the click position.
    const QPoint Point = OnWindow(Form.ContentPanel, QRect(Client, QSize(1, 1))).topLeft();
    bool StillOpen = false;
    // The click and the visibility check both run inside WhileShown's callback, so StillOpen holds
    // the state right after the click. It reaches the outer variable through the reference
    // capture.
    QVERIFY(WhileShown(Form, [&] {
        QTest::mouseClick(Form.windowHandle(), Button, {}, Point);
        StillOpen = Form.isVisible();
    }));
    // A closing row expects StillOpen to be false, and a non-closing row expects it to be true.
    QCOMPARE(StillOpen, !Closes);
}

void THelpAboutTest::keysDoNothing_data()
{
    QTest::addColumn<QString>("Window");
    QTest::newRow("help") << "help";
    QTest::newRow("about") << "about";
}

void THelpAboutTest::keysDoNothing()
{
    QFETCH(QString, Window);
    TInfoWindows Windows;
    TInfoForm& Form = Windows.Window(Window);
    bool StillOpen = false;
    QVERIFY(WhileShown(Form, [&] {
        // Letters, digits, confirm and cancel keys, Tab and the arrows are all pressed during one
        // showing. If any one of them closed the window, StillOpen would be false.
        for (Qt::Key Key : {Qt::Key_A, Qt::Key_Z, Qt::Key_0, Qt::Key_9, Qt::Key_Return, Qt::Key_Enter,
                            Qt::Key_Escape, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Up,
                            Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(Form.windowHandle(), Key);
        StillOpen = Form.isVisible();
    }));
    QVERIFY(StillOpen);
}

void THelpAboutTest::centredAtFirstShowingAndStaying_data()
{
    QTest::addColumn<QString>("Window");
    QTest::addColumn<QSize>("Size");
    // These are the window sizes that helpLook and aboutLook also expect from their grabs.
    QTest::newRow("help") << "help" << QSize(289, 433);
    QTest::newRow("about") << "about" << QSize(217, 113);
}

void THelpAboutTest::centredAtFirstShowingAndStaying()
{
    QFETCH(QString, Window);
    QFETCH(QSize, Size);
    TInfoWindows Windows;
    TInfoForm& Form = Windows.Window(Window);
    // Centring is measured against the primary screen's full geometry.
    const QRect Desktop = QGuiApplication::primaryScreen()->geometry();
    // Uses integer halves. For example, on a 1920×1080 desktop the 289×433 help window gets left
    // (1920 − 289) / 2 = 815 and top (1080 − 433) / 2 = 323.
    const QRect Centred(Desktop.left() + (Desktop.width() - Size.width()) / 2,
                        Desktop.top() + (Desktop.height() - Size.height()) / 2, Size.width(), Size.height());

    QRect First, Second;
    // The same form is shown twice; the second showing must come back at the same centred place.
    QVERIFY(WhileShown(Form, [&] { First = Form.geometry(); }));
    QVERIFY(WhileShown(Form, [&] { Second = Form.geometry(); }));
    QCOMPARE(First, Centred);
    QCOMPARE(Second, Centred);
}

void THelpAboutTest::firstShowingPaintsOnce_data()
{
    QTest::addColumn<QString>("Window");
    QTest::newRow("help") << "help";
    QTest::newRow("about") << "about";
}

// Everything a window shows is measured before its first paint: no text laid out late, no
// size settled after showing asks for a second one.
void THelpAboutTest::firstShowingPaintsOnce()
{
    QFETCH(QString, Window);
    TInfoWindows Windows;
    TInfoForm& Form = Windows.Window(Window);
    // Both counters are attached before showing, so the very first paint is counted.
    const TPaintCounter Panel(Form.ContentPanel);
    const TPaintCounter Whole(&Form);
    QVERIFY(WhileShown(Form, [&] {
        // QTRY_VERIFY keeps processing events until the panel has painted at least once, or until
        // its timeout runs out.
        QTRY_VERIFY(Panel.Paints > 0);
        // Late repaints would come from the loop by now.
        QTest::qWait(100);
    }));
    // Exactly one panel paint is allowed; a second would mean something was resized or relaid
    // after showing.
    QCOMPARE(Panel.Paints, 1);
    // The panel covers the window; the window itself has nothing left to paint.
    QVERIFY(Whole.Paints <= 1);
}

void THelpAboutTest::helpLook()
{
    THelpForm Help;
    QImage Look;
    QVERIFY(WhileShown(Help, [&] { Look = Grab(&Help); }));
    SaveLook(Look, "help");

    // This is the same 289×433 help size that the centring case expects.
    QCOMPARE(Look.size(), QSize(289, 433));
    QVERIFY(EdgeIs(Look, BorderLineColor));
    // Holds the heading first, the subheading second, then the five text blocks. So Texts[1] is
    // the subheading and Texts[4] is TextBlocks[2], the "black text" of the click data.
    QList<QRect> Texts{OnWindow(Help.ContentPanel, Help.Heading->BoundsRect()),
                       OnWindow(Help.ContentPanel, Help.Subheading->BoundsRect())};
    for (const TLabel* Block : Help.TextBlocks)
        Texts << OnWindow(Help.ContentPanel, Block->BoundsRect());
    // Inside the one-pixel border, every pixel outside the text rectangles must be the face
    // colour. StrayPixels must return an empty list.
    QCOMPARE(StrayPixels(Look, QRect(1, 1, 287, 431), Texts, FaceColor), QStringList());
    for (const QRect& Text : Texts)
        QVERIFY2(!InkBox(Look, Text).isEmpty(), "a text shows nothing");

    // The blocks keep their widths and stand one below the other, the last inside the panel.
    const int Widths[] = {265, 264, 265, 264, 265};
    // Blocks 0 to 3 are bounded by the next block's top; the last block is bounded by the panel's
    // client height.
    for (int I = 0; I < 5; ++I) {
        const QRect Block = Help.TextBlocks[I]->BoundsRect();
        QCOMPARE(Block.left(), 8);
        QCOMPARE(Block.width(), Widths[I]);
        const int Below = I < 4 ? Help.TextBlocks[I + 1]->Top() : Help.ContentPanel->ClientRect().height();
        QVERIFY2(Block.bottom() < Below, qPrintable(QString("block %1 reaches %2").arg(I + 1).arg(Block.bottom())));
    }
    // Only the subheading is grey.
    QCOMPARE(DarkestGrey(Look, Texts[1]), 91);
    // The heading and the "black text" block both reach grey level 0, unlike the subheading's
    // darkest level of 91.
    QCOMPARE(DarkestGrey(Look, Texts[0]), 0);
    QCOMPARE(DarkestGrey(Look, Texts[4]), 0);
    // Nothing shows the glass over it all.
    QCOMPARE(Help.CloseOverlay->geometry(), QRect(1, 1, 287, 431));
}

void THelpAboutTest::aboutLook()
{
    TAboutForm About;
    QImage Look;
    QVERIFY(WhileShown(About, [&] { Look = Grab(&About); }));
    SaveLook(Look, "about");

    // This is the same 217×113 about size that the centring case expects.
    QCOMPARE(Look.size(), QSize(217, 113));
    QVERIFY(EdgeIs(Look, BorderLineColor));
    const QRect Picture = OnWindow(About.ContentPanel, About.Picture->BoundsRect());
    // The picture's 32×32 box lies at (17, 17) in window coordinates.
    QCOMPARE(Picture, QRect(17, 17, 32, 32));
    // Compared pixel for pixel with the stored icon picture, so any scaling, shift or recolouring
    // of the drawn picture fails.
    QCOMPARE(Look.copy(Picture), ArtPicture(TArtPicture::Icon).convertToFormat(QImage::Format_RGB32));

    const QList<QRect> Drawn{Picture, OnWindow(About.ContentPanel, About.Title->BoundsRect()),
                             OnWindow(About.ContentPanel, About.AuthorCaption->BoundsRect()),
                             OnWindow(About.ContentPanel, About.Author->BoundsRect())};
    // Inside the 215×111 client area, only the picture and the three labels may differ from the
    // face colour.
    QCOMPARE(StrayPixels(Look, QRect(1, 1, 215, 111), Drawn, FaceColor), QStringList());
    // mid(1) skips the picture, which was already matched exactly above; only the three labels
    // need ink.
    for (const QRect& Text : Drawn.mid(1))
        QVERIFY2(!InkBox(Look, Text).isEmpty(), "a text shows nothing");
    // The close overlay covers exactly the client rectangle that StrayPixels scanned.
    QCOMPARE(About.CloseOverlay->geometry(), QRect(1, 1, 215, 111));
}

QTEST_MAIN(THelpAboutTest)
#include "HelpAboutTest.moc"
