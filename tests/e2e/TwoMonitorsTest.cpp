// The real program on two monitors carved out of one X screen: S0 1024 x 768 at (0, 0) and
// S1 1280 x 1024 at (1024, 0), bare or under the window manager ZORVAK_DESKTOP names, with
// the per-screen factors ZORVAK_SCREEN_FACTORS gives Qt (QT_SCREEN_SCALE_FACTORS), if any.
// The record dialog opens on the main window's monitor; a window dragged from one monitor to
// the other takes its size there and lands where the pointer took it; a stored place is kept
// only where its title strip lands on a monitor of its scale. Places and sizes are the X
// server's pixels.

#include "GameLooks.h"
#include "KnownShuffle.h"
#include "XSession.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace {

const QRect S0(0, 0, 1024, 768);
const QRect S1(1024, 0, 1280, 1024);
const QSize MainSize(333, 281);
const QSize ZadejSize(289, 145);
const QRgb Face = qRgb(0xDD, 0xDD, 0xDD);

QString Describe(const QRect& Rect)
{
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(Rect.width()).arg(Rect.height()).arg(Rect.x()).arg(Rect.y());
}

} // namespace

class TTwoMonitorsTest : public QObject {
    Q_OBJECT

    TXSession Session{QSize(S0.width() + S1.width(), S1.height()), TXSession::DesktopFromEnvironment()};
    const QString Factors = qEnvironmentVariable("ZORVAK_SCREEN_FACTORS");
    std::vector<TArrowDirection> Solution;
    quint64 Main = 0;

    // The scale of a monitor under the factors: "2;1" gives S0 2 and S1 1.
    qreal Scale(int Monitor) const;
    // Starts the program on a store holding that position (and the 3 x 3 board), its clock
    // frozen; the main window's place once it has its size at the scale of the monitor
    // Monitor, or an empty rectangle.
    QRect StartAt(QPoint Stored, int Monitor);
    // Whether the main window at Place shows its face at both ends, drawn whole.
    bool DrawnWhole(const QRect& Place, qreal Scale);

private slots:
    void initTestCase();
    void storedPlace_data();
    void storedPlace();
    void recordDialogOnTheMainWindowsMonitor_data();
    void recordDialogOnTheMainWindowsMonitor();
    void dragToTheOtherMonitorAndBack();
    void cleanup()
    {
        Session.NoteTestEnd();
        Session.StopProgram();
    }
    void cleanupTestCase() { Session.Finish(); }
};

qreal TTwoMonitorsTest::Scale(int Monitor) const
{
    const QStringList Each = Factors.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return Monitor < Each.size() ? Each[Monitor].toDouble() : 1.0;
}

void TTwoMonitorsTest::initTestCase()
{
    qInfo().noquote() << "desktop:" << TXSession::DesktopName(Session.Desktop()) << "factors:" << (Factors.isEmpty() ? QStringLiteral("none") : Factors);
    if (const QString Why = KnownShuffle::Prepare(TXSession::MissingTools(Session.Desktop(), true), Solution); !Why.isEmpty())
        QFAIL(qPrintable(Why));
    Session.SetMonitors({S0, S1});
    QVERIFY2(Session.StartDisplay(), qPrintable(Session.Error()));
}

QRect TTwoMonitorsTest::StartAt(QPoint Stored, int Monitor)
{
    QFile Store(Session.StorePath());
    if (!Store.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    Store.write(QStringLiteral("[OPTIONS]\ntopa=%1\nlefta=%2\nobtiz=3\n").arg(Stored.y()).arg(Stored.x()).toUtf8());
    Store.close();
    QProcessEnvironment Extra = KnownShuffle::FrozenClock();
    if (!Factors.isEmpty())
        Extra.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), Factors);
    if (!Session.StartProgram(QStringLiteral(ZORVAK_PROGRAM), Extra))
        return {};
    Main = Session.WaitForWindow(QStringLiteral("Zorvak"));
    if (!Main)
        return {};
    // What shows when the wait ends, for the message of a check that it is wrong.
    QRect Place;
    TXSession::WaitUntil([&] {
        Place = Session.WindowGeometry(Main);
        return Place.size() == MainSize * Scale(Monitor);
    });
    return Place;
}

bool TTwoMonitorsTest::DrawnWhole(const QRect& Place, qreal Scale)
{
    // The bare face beside the title strip's left end and right of the board's last row.
    const QImage Shot = Session.Screenshot();
    const auto FaceAt = [&](QPoint Ours) {
        const QPoint At = Place.topLeft() + Ours * Scale;
        return Shot.rect().contains(At) && (Shot.pixel(At) & RGB_MASK) == (Face & RGB_MASK);
    };
    return !Shot.isNull() && FaceAt(QPoint(10, 30)) && FaceAt(QPoint(320, 265));
}

void TTwoMonitorsTest::storedPlace_data()
{
    QTest::addColumn<QPoint>("Stored");
    QTest::addColumn<QRect>("Shown");
    QTest::addColumn<QRect>("ShownAtTwoAndOne");

    // With "2;1" Qt's pixels are S0's halved from its corner, S1's as they are: 512 .. 1023 is
    // a gap, and the built-in place (200, 126) lies at (400, 252).
    QTest::newRow("on S0") << QPoint(300, 100) << QRect(300, 100, 333, 281) << QRect(600, 200, 666, 562);
    QTest::newRow("on S1") << QPoint(1100, 100) << QRect(1100, 100, 333, 281) << QRect(1100, 100, 333, 281);
    QTest::newRow("across both, corner in the gap at 2;1") << QPoint(700, 100) << QRect(700, 100, 333, 281)
                                                           << QRect(400, 252, 666, 562);
    QTest::newRow("partly below S1") << QPoint(1500, 900) << QRect(1500, 900, 333, 281) << QRect(1500, 900, 333, 281);
    QTest::newRow("below S0") << QPoint(100, 800) << QRect(200, 126, 333, 281) << QRect(400, 252, 666, 562);
}

void TTwoMonitorsTest::storedPlace()
{
    QFETCH(QPoint, Stored);
    QFETCH(QRect, Shown);
    QFETCH(QRect, ShownAtTwoAndOne);
    if (!Factors.isEmpty() && Factors != QLatin1String("2;1"))
        QSKIP("places measured for no factors and for 2;1");
    const QRect Expected = Factors.isEmpty() ? Shown : ShownAtTwoAndOne;
    const int Monitor = S0.contains(Expected.topLeft()) ? 0 : 1;
    const QRect Place = StartAt(Stored, Monitor);
    Session.Screenshot().save(QStringLiteral("two_monitors_stored_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
    QVERIFY2(Place == Expected, qPrintable(QStringLiteral("the main window shows %1, not %2").arg(Describe(Session.WindowGeometry(Main)), Describe(Expected))));
}

void TTwoMonitorsTest::recordDialogOnTheMainWindowsMonitor_data()
{
    QTest::addColumn<QPoint>("Stored");
    QTest::addColumn<int>("Monitor");

    // Places of Qt's pixels that lie on each monitor with the factors and without.
    QTest::newRow("on S0") << QPoint(100, 100) << 0;
    QTest::newRow("on S1") << QPoint(1300, 300) << 1;
}

void TTwoMonitorsTest::recordDialogOnTheMainWindowsMonitor()
{
    QFETCH(QPoint, Stored);
    QFETCH(int, Monitor);
    const QRect Place = StartAt(Stored, Monitor);
    const qreal F = Scale(Monitor);
    QVERIFY2(!Place.isEmpty() && TXSession::WaitUntil([&] { return DrawnWhole(Place, F); }),
             "the main window did not show whole");
    const QRect Board(Place.topLeft() + QPoint(112, 56) * F, QSize(200, 200) * F);
    const QImage Solved = Session.Screenshot(Board);
    Session.Click(Place.topLeft() + QPoint(56, 52) * F);
    QVERIFY(TXSession::WaitUntil([&] { return Session.Screenshot(Board) != Solved; }));
    for (TArrowDirection Arrow : Solution)
        Session.Key(KnownShuffle::ArrowKey(Arrow));
    const quint64 Zadej = Session.WaitForWindow(QStringLiteral("ZadejForm"));
    QVERIFY2(Zadej, "the record dialog did not open: the board is not solved");

    // (290, 193) from the monitor's corner in Qt's pixels there, moved in where the monitor
    // ends too soon: S0 at 200 % is 512 x 384 of them.
    const QRect Area = Monitor == 0 ? S0 : S1;
    const QPoint Offset(std::min(290, qRound(Area.width() / F) - ZadejSize.width()),
                        std::min(193, qRound(Area.height() / F) - ZadejSize.height()));
    const QRect Expected(Area.topLeft() + Offset * F, ZadejSize * F);
    QRect Shown;
    const bool Placed = TXSession::WaitUntil([&] { return (Shown = Session.WindowGeometry(Zadej)) == Expected; });
    // Painted: its border line black, its face beside the heading.
    const bool Painted = Placed && TXSession::WaitUntil([&] {
                             const QImage Look = Session.Screenshot(Expected);
                             return !Look.isNull() && (Look.pixel(0, 0) & RGB_MASK) == 0
                                 && (Look.pixel(Look.width() - 1, Look.height() - 1) & RGB_MASK) == 0
                                 && (Look.pixel(QPoint(8, 8) * F) & RGB_MASK) == (Face & RGB_MASK);
                         });
    Session.Screenshot().save(QStringLiteral("two_monitors_record_S%1.png").arg(Monitor));
    QVERIFY2(Placed, qPrintable(QStringLiteral("the record dialog is %1, not %2").arg(Describe(Shown), Describe(Expected))));
    QVERIFY2(Painted, "the record dialog is not drawn whole");
}

void TTwoMonitorsTest::dragToTheOtherMonitorAndBack()
{
    QRect Place = StartAt(QPoint(100, 100), 0);
    QVERIFY2(!Place.isEmpty() && TXSession::WaitUntil([&] { return DrawnWhole(Place, Scale(0)); }),
             "the main window did not show whole");
    // By the title strip, 100 of S0's pixels right of the corner, to a place on S1 and back;
    // the pointer's travel in the X server's pixels is the window's.
    const QList<QPoint> Stops{QPoint(1400, 300), QPoint(150, 150)};
    for (int Step = 0; Step < Stops.size(); ++Step) {
        const int Monitor = S1.contains(Stops[Step]) ? 1 : 0;
        const qreal From = Scale(S1.contains(Place.topLeft()) ? 1 : 0);
        const QPoint Grip = Place.topLeft() + QPoint(qRound(100 * From), qRound(8 * From));
        // As a hand does, slowly enough for a window manager to take the move over first.
        Session.MoveMouse(Grip);
        Session.MouseDown();
        QThread::msleep(300);
        for (int Part = 1; Part <= 8; ++Part) {
            Session.MoveMouse(Grip + (Stops[Step] - Grip) * Part / 8);
            QThread::msleep(50);
        }
        QThread::msleep(300);
        Session.MouseUp();
        const QRect Expected(Place.topLeft() + Stops[Step] - Grip, MainSize * Scale(Monitor));
        QRect Shown;
        const bool Moved = TXSession::WaitUntil([&] {
            Shown = Session.WindowGeometry(Main);
            return Shown == Expected && DrawnWhole(Shown, Scale(Monitor));
        });
        Session.Screenshot().save(QStringLiteral("two_monitors_drag_%1.png").arg(Step + 1));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) && QT_VERSION < QT_VERSION_CHECK(6, 11, 0)
        // Qt 6.8 (not 6.11) takes the window for one of the 2x screen as soon as its corner is there, and
        // from then on leaves the game's moves undone while the corner lies where Qt's pixels
        // have no screen.
        if (Session.Desktop() == TDesktop::Bare && Monitor == 0 && Scale(0) != Scale(1))
            QEXPECT_FAIL("", "the game's own drag back onto the 2x screen stops under Qt 6.8", Abort);
#endif
        QVERIFY2(Moved, qPrintable(QStringLiteral("dragged to S%1, the window is %2, not %3 drawn whole").arg(Monitor).arg(Describe(Shown), Describe(Expected))));
        Place = Shown;
    }
}

QTEST_GUILESS_MAIN(TTwoMonitorsTest)
#include "TwoMonitorsTest.moc"
