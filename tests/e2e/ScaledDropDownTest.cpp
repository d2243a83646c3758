// The real program on a Wayland compositor nested in the X display (sway), enlarged by
// QT_SCALE_FACTOR: the drop-down still opens with its corner at (96, 105) of the main window,
// just right of "Obtížnost", in the enlarged window. Where the compositor puts the windows is
// read from screenshots, as what each start and each click changes on the screen.

#include "GameLooks.h"
#include "XSession.h"

#include <QElapsedTimer>
#include <QTest>

#include <cmath>

class TScaledDropDownTest : public QObject {
    Q_OBJECT

    TXSession Session{QSize(1024, 768), TDesktop::Sway};
    // Points on the screen where the pointer touches no window of the game.
    const QPoint Away{1010, 10};

private slots:
    void initTestCase();
    void dropDownBesideItsButton_data();
    void dropDownBesideItsButton();
    void cleanup()
    {
        Session.NoteTestEnd();
        Session.StopProgram();
    }
    void cleanupTestCase() { Session.Finish(); }
};

namespace {

// A length of ours in the compositor's pixels. Qt may round either way at a half, and an edge
// found on the screen may be a pixel off: the faults this is about are tens of pixels.
bool Near(int Shown, qreal Ours, qreal Scale)
{
    return std::abs(Shown - Ours * Scale) <= 2;
}

QString Describe(const QRect& Rect)
{
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(Rect.width()).arg(Rect.height()).arg(Rect.x()).arg(Rect.y());
}

} // namespace

void TScaledDropDownTest::initTestCase()
{
    qInfo().noquote() << "desktop:" << TXSession::DesktopName(Session.Desktop());
    const QStringList Missing = TXSession::MissingTools(Session.Desktop());
    if (!Missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing: ") + Missing.join(QLatin1Char(' '))));
    QVERIFY2(Session.StartDisplay(), qPrintable(Session.Error()));
}

void TScaledDropDownTest::dropDownBesideItsButton_data()
{
    QTest::addColumn<qreal>("Scale");
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void TScaledDropDownTest::dropDownBesideItsButton()
{
    QFETCH(qreal, Scale);
    Session.MoveMouse(Away);
    // The compositor's background, once nothing has changed on the screen for a second.
    QImage Empty;
    QElapsedTimer Unchanged;
    QVERIFY2(TXSession::WaitUntil([&] {
                 const QImage Now = Session.Screenshot();
                 if (Now != Empty || !Unchanged.isValid())
                     Unchanged.start();
                 Empty = Now;
                 return Unchanged.elapsed() >= 1000;
             },
                                  20000),
             "the screen does not settle");
    QProcessEnvironment Scaled;
    Scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(Scale));
    QVERIFY2(Session.StartProgram(QStringLiteral(ZORVAK_PROGRAM), Scaled), qPrintable(Session.Error()));

    // The main window: what its start changed, once it is whole.
    // The frame's outermost lines are black, a column left and right, a row on top and two at
    // the bottom: on a black background (sway 1.10's) the change starts inside them.
    const int Edge = qGray(Empty.pixel(0, 0)) == 0 ? qRound(Scale) : 0;
    QRect Main;
    QVERIFY2(TXSession::WaitUntil([&] {
                 Main = ChangedArea(Empty, Session.Screenshot()).adjusted(-Edge, -Edge, Edge, 2 * Edge);
                 return Near(Main.width(), 333, Scale) && Near(Main.height(), 281, Scale);
             },
                                  20000),
             qPrintable(QStringLiteral("no main window of the enlarged size; the screen changed in %1").arg(Describe(Main))));
    const QImage Shown = Session.Screenshot();

    Session.Click(Main.topLeft() + QPoint(qRound(56 * Scale), qRound(116 * Scale)));
    Session.MoveMouse(Away);
    QRect DropDown;
    const bool Opened = TXSession::WaitUntil([&] {
        DropDown = ChangedArea(Shown, Session.Screenshot());
        return Near(DropDown.width(), 82, Scale) && Near(DropDown.height(), 79, Scale);
    });
    Session.Screenshot().save(QStringLiteral("scaled_dropdown_%1.png").arg(Scale));
    QVERIFY2(Opened, qPrintable(QStringLiteral("no drop-down of the enlarged size; the screen changed in %1").arg(Describe(DropDown))));
    const QPoint Corner = DropDown.topLeft() - Main.topLeft();
    QVERIFY2(Near(Corner.x(), 96, Scale) && Near(Corner.y(), 105, Scale),
             qPrintable(QStringLiteral("the drop-down is %1 from the main window's corner, not (96, 105) enlarged %2 times")
                            .arg(Describe(QRect(Corner, DropDown.size())))
                            .arg(Scale)));
}

QTEST_GUILESS_MAIN(TScaledDropDownTest)
#include "ScaledDropDownTest.moc"
