// The program's windows on two screens side by side, 800 x 600 and 1024 x 768 to its right
// (offscreen, laid out by the platform's configuration): the screen that holds the main window
// is the one help and about centre on and whose edges the drop-down keeps to, and a stored
// position is kept while the title strip lies on either screen; each screen's own scale factor.

#include "tests/app/AppTestSupport.h"

#include "controls/WindowSystem.h"

#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWindow>

namespace {

// Formats a rectangle for failure messages as width x height at its top-left corner; QRect(1167,
// 167, 289, 433) reads "289 x 433 at (1167, 167)".
QString Describe(const QRect& Rect)
{
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(Rect.width()).arg(Rect.height()).arg(Rect.x()).arg(Rect.y());
}

// The screen a window's window-system window was made on.
class TScreenAtMaking : public QObject {
public:
    // Filters the widget's own events, among them the platform surface event sent when its
    // window-system window is made. It must be set up before that window exists, or the creation
    // is already past and Name stays empty.
    explicit TScreenAtMaking(QWidget* Window)
        : FWindow(Window)
    {
        Window->installEventFilter(this);
    }
    // Empty until a SurfaceCreated event has been seen.
    QString Name() const { return FName; }

protected:
    // Notes the screen of the window handle at the moment its surface is created, and returns
    // false so that the widget still gets every event unchanged.
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent*>(Event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
            FName = FWindow->windowHandle()->screen()->name();
        return false;
    }

private:
    // The watched widget; the filter only reads it.
    QWidget* FWindow;
    // Overwritten each time a surface is created again.
    QString FName;
};

// Builds the stored options text handed to TRun, with y under topa and x under lefta; (1000, 300)
// gives topa=300 and lefta=1000.
QByteArray StoreAt(QPoint Stored)
{
    return QStringLiteral("[OPTIONS]\ntopa=%1\nlefta=%2\n").arg(Stored.y()).arg(Stored.x()).toUtf8();
}

} // namespace

class TScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void storedPosition_data();
    void storedPosition();
    void helpAndAboutCentreOnTheMainWindowsScreen_data();
    void helpAndAboutCentreOnTheMainWindowsScreen();
    void dropDownKeepsToTheMainWindowsScreen_data();
    void dropDownKeepsToTheMainWindowsScreen();
    void dialogsAreMadeOnTheMainWindowsScreen_data();
    void dialogsAreMadeOnTheMainWindowsScreen();
    void windowSystemScaleOfEachScreen_data();
    void windowSystemScaleOfEachScreen();
};

// Every expected position in this test rests on this layout, so a platform that made other screens
// fails here first.
void TScreensTest::initTestCase()
{
    InitFonts();
    QList<QRect> Screens;
    for (const QScreen* Screen : QGuiApplication::screens())
        Screens << Screen->geometry();
    QCOMPARE(Screens, (QList<QRect>{QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768)}));
}

// The first screen spans x 0 to 799 and y 0 to 599; the second spans x 800 to 1823 and y 0 to 767.
void TScreensTest::storedPosition_data()
{
    QTest::addColumn<QPoint>("Stored");
    QTest::addColumn<QPoint>("Shown");

    QTest::newRow("on the second screen") << QPoint(1000, 300) << QPoint(1000, 300);
    QTest::newRow("across both") << QPoint(700, 100) << QPoint(700, 100);
    // At y 740 the strip still lies on the second screen, which reaches y 767, though the window
    // below it does not.
    QTest::newRow("only the strip, at the second's bottom") << QPoint(1500, 740) << QPoint(1500, 740);
    // The 333-pixel-wide window reaches x 2032, past 1823, but its left part is on the second
    // screen.
    QTest::newRow("partly right of the second") << QPoint(1700, 300) << QPoint(1700, 300);
    // Where the second screen does not reach down to.
    QTest::newRow("below the first screen") << QPoint(100, 650) << QPoint(200, 126);
    // x 1830 lies beyond the second screen's right edge at 1823.
    QTest::newRow("right of the second") << QPoint(1830, 100) << QPoint(200, 126);
}

void TScreensTest::storedPosition()
{
    QFETCH(QPoint, Stored);
    QFETCH(QPoint, Shown);
    TRun Run(StoreAt(Stored));
    QCOMPARE(Run.Main->pos(), Shown);
}

// Help is 289 x 433 and about 217 x 113, centred with halves rounded down. On the first screen
// (800 - 289) / 2 gives x 255 and (600 - 433) / 2 gives y 83. On the second screen help gets 800 +
// 367 = 1167 and y 167, and about gets 800 + 403 = 1203 and y 327.
void TScreensTest::helpAndAboutCentreOnTheMainWindowsScreen_data()
{
    QTest::addColumn<QPoint>("Stored");
    QTest::addColumn<bool>("Help");
    QTest::addColumn<QRect>("Window");

    QTest::newRow("help, first screen") << QPoint(250, 100) << true << QRect(255, 83, 289, 433);
    QTest::newRow("help, second screen") << QPoint(1000, 100) << true << QRect(1167, 167, 289, 433);
    // With the window at x 650 and 333 wide, its middle is near x 816, past 800.
    QTest::newRow("about, second screen") << QPoint(1000, 100) << false << QRect(1203, 327, 217, 113);
    // Its middle lies on the second screen.
    QTest::newRow("about, across both") << QPoint(650, 100) << false << QRect(1203, 327, 217, 113);
}

void TScreensTest::helpAndAboutCentreOnTheMainWindowsScreen()
{
    QFETCH(QPoint, Stored);
    QFETCH(bool, Help);
    QFETCH(QRect, Window);
    TRun Run(StoreAt(Stored));
    // This first confirms that the stored position was kept, so that the window's screen is the
    // intended one.
    QCOMPARE(Run.Main->pos(), Stored);
    TForm* Form = Help ? static_cast<TForm*>(&Run.Program->HelpForm()) : &Run.Program->AboutForm();
    QRect Shown;
    // The result is not checked: if the form never shows, Shown stays an empty rectangle and the
    // comparison below fails.
    TRun::During([&] { Run.Click(Help ? Run.Main->HelpButon : Run.Main->AboutButon); },
                 [&] { return Form->isVisible(); },
                 [&] {
                     Shown = Form->geometry();
                     Form->Close();
                 });
    QVERIFY2(Shown == Window, qPrintable(QStringLiteral("opened %1, not %2").arg(Describe(Shown), Describe(Window))));
}

// Below the button the panel's corner is the window's position plus (96, 105). At (1000, 600) its
// bottom would be at 784, past 768, so it opens above, with its bottom at y 672. At (1700, 100)
// the right edge would be 1878, so it is moved to 1824 - 82 = 1742. At (630, 100) the right edge
// would be 808, so it is moved to 800 - 82 = 718. At (100, 450) the bottom would be 634, past 600,
// so it opens above at 443.
void TScreensTest::dropDownKeepsToTheMainWindowsScreen_data()
{
    QTest::addColumn<QPoint>("Stored");
    QTest::addColumn<QPoint>("DropDown");

    QTest::newRow("below its button") << QPoint(1000, 300) << QPoint(1096, 405);
    QTest::newRow("above it at the second screen's bottom") << QPoint(1000, 600) << QPoint(1096, 593);
    QTest::newRow("shifted left at the second screen's edge") << QPoint(1700, 100) << QPoint(1742, 205);
    QTest::newRow("shifted left at the first screen's edge") << QPoint(630, 100) << QPoint(718, 205);
    QTest::newRow("above it at the first screen's bottom") << QPoint(100, 450) << QPoint(196, 443);
}

void TScreensTest::dropDownKeepsToTheMainWindowsScreen()
{
    QFETCH(QPoint, Stored);
    QFETCH(QPoint, DropDown);
    TRun Run(StoreAt(Stored));
    QCOMPARE(Run.Main->pos(), Stored);
    QRect Shown;
    const bool Opened = TRun::During([&] { Run.Click(Run.Main->ObtizButon); },
                                     [&] { return Run.Main->ObtizPopup->IsOpen(); },
                                     [&] {
                                         Shown = Run.Main->ObtizPopup->PopupWindow()->geometry();
                                         Run.Main->ObtizPopup->CloseUp();
                                     });
    QVERIFY(Opened);
    const QRect Expected(DropDown, QSize(82, 79));
    QVERIFY2(Shown == Expected, qPrintable(QStringLiteral("opened %1, not %2").arg(Describe(Shown), Describe(Expected))));
}

// Dialog indexes the Forms array below: 0 is help, 1 is about, 2 is the record dialog.
void TScreensTest::dialogsAreMadeOnTheMainWindowsScreen_data()
{
    QTest::addColumn<QPoint>("Stored");
    QTest::addColumn<int>("Dialog");

    // Made on another screen than the one it shows on, a window is moved there only once it
    // exists: with screens of different scales it may keep the former one's size and pixels.
    for (const auto& [Name, Dialog] : {std::pair{"help", 0}, {"about", 1}, {"record dialog", 2}})
        QTest::newRow(Name) << QPoint(1000, 100) << Dialog;
    QTest::newRow("record dialog, first screen") << QPoint(250, 100) << 2;
}

void TScreensTest::dialogsAreMadeOnTheMainWindowsScreen()
{
    QFETCH(QPoint, Stored);
    QFETCH(int, Dialog);
    TRun Run(StoreAt(Stored));
    TForm* const Forms[] = {&Run.Program->HelpForm(), &Run.Program->AboutForm(), &Run.Program->ZadejForm()};
    TForm* Form = Forms[Dialog];
    // Made before ShowModal, so the filter is in place when the window is created.
    const TScreenAtMaking Made(Form);
    // A form that already had a handle would have been made earlier, out of the filter's sight.
    QVERIFY(!Form->windowHandle());
    const bool Shown = TRun::During([&] { Form->ShowModal(); }, [&] { return Form->isVisible(); }, [&] { Form->hide(); });
    QVERIFY(Shown);
    const QString MainScreen = Run.Main->windowHandle()->screen()->name();
    QCOMPARE(Made.Name(), MainScreen);
}

// The names first and second are those given in main's configuration, so named factors apply in
// any order. In the row for all screens, 1.5 times 2 gives 3.0. A factor that is not a number, or
// zero, leaves 1.0 in these rows.
void TScreensTest::windowSystemScaleOfEachScreen_data()
{
    QTest::addColumn<QByteArray>("ScaleFactor");
    QTest::addColumn<QByteArray>("ScreenFactors");
    QTest::addColumn<qreal>("First");
    QTest::addColumn<qreal>("Second");

    QTest::newRow("none") << QByteArray() << QByteArray() << 1.0 << 1.0;
    QTest::newRow("one a screen, in order") << QByteArray() << QByteArray("1;2") << 1.0 << 2.0;
    QTest::newRow("by name") << QByteArray() << QByteArray("second=2") << 1.0 << 2.0;
    QTest::newRow("by name, out of order") << QByteArray() << QByteArray("second=1.5;first=2") << 2.0 << 1.5;
    QTest::newRow("times the factor of all") << QByteArray("1.5") << QByteArray("1;2") << 1.5 << 3.0;
    QTest::newRow("no numbers") << QByteArray("x") << QByteArray("x;0") << 1.0 << 1.0;
}

// What the drop-down's anchor is scaled by where the compositor places it: the factor set for
// all screens times the one set for the screen asked about, not for the first.
void TScreensTest::windowSystemScaleOfEachScreen()
{
    QFETCH(QByteArray, ScaleFactor);
    QFETCH(QByteArray, ScreenFactors);
    QFETCH(qreal, First);
    QFETCH(qreal, Second);
    // The application was started without these variables, so the rows expect WindowSystemScale to
    // read them at the time of each call. They are removed before the comparisons, because a
    // failing QCOMPARE returns and would otherwise leave them set for later tests.
    qputenv("QT_SCALE_FACTOR", ScaleFactor);
    qputenv("QT_SCREEN_SCALE_FACTORS", ScreenFactors);
    const QList<QScreen*> Screens = QGuiApplication::screens();
    const qreal FirstSeen = WindowSystemScale(Screens[0]);
    const qreal SecondSeen = WindowSystemScale(Screens[1]);
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QCOMPARE(FirstSeen, First);
    QCOMPARE(SecondSeen, Second);
}

// The platform is chosen and its screens are made when QApplication is built, so the file and the
// variable must be ready before that. Folder is declared first and therefore outlives the
// application.
int main(int argc, char* argv[])
{
    // The two screens, through the offscreen platform's configuration file.
    QTemporaryDir Folder;
    const QString Config = Folder.filePath(QStringLiteral("screens.json"));
    QFile File(Config);
    if (!File.open(QIODevice::WriteOnly))
        return 1;
    // The screen names given here are what TScreenAtMaking reports and what the named scale
    // factors refer to.
    File.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "second", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    File.close();
    // encodeName gives the path in the local 8-bit encoding that the variable needs.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(Config));
    QApplication Application(argc, argv);
    TScreensTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "ScreensTest.moc"
