// The real program on an 800 x 600 display, started on a stored position: kept as long as the
// title strip can be taken hold of on the screen, else the built-in place. One program run per
// case, on one display. (Several screens side by side, which Xvfb cannot lay out, are tried
// offscreen: tests/app/ScreensTest.cpp.)

#include "XSession.h"

#include <QFile>
#include <QTest>

namespace {

const QSize MainSize(333, 281);

} // namespace

class TStoredPositionTest : public QObject {
    Q_OBJECT

    TXSession Session{QSize(800, 600)};

    // Starts the program on a store holding that position; the main window's place on the
    // screen, or (-1, -1) when it never shows at its size.
    QPoint StartAt(QPoint Stored);

private slots:
    void initTestCase();
    void storedPosition_data();
    void storedPosition();
    void cleanup()
    {
        Session.NoteTestEnd();
        Session.StopProgram();
    }
    void cleanupTestCase() { Session.Finish(); }
};

void TStoredPositionTest::initTestCase()
{
    const QStringList Missing = TXSession::MissingTools();
    if (!Missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing: ") + Missing.join(QLatin1Char(' '))));
    QVERIFY2(Session.StartDisplay(), qPrintable(Session.Error()));
}

QPoint TStoredPositionTest::StartAt(QPoint Stored)
{
    QFile Store(Session.StorePath());
    if (!Store.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QPoint(-1, -1);
    Store.write(QStringLiteral("[OPTIONS]\ntopa=%1\nlefta=%2\n").arg(Stored.y()).arg(Stored.x()).toUtf8());
    Store.close();
    if (!Session.StartProgram(QStringLiteral(ZORVAK_PROGRAM)))
        return QPoint(-1, -1);
    const quint64 Window = Session.WaitForWindow(QStringLiteral("Zorvak"));
    if (!Window)
        return QPoint(-1, -1);
    // Mapped, wherever it lies.
    QPoint At(-1, -1);
    const bool Mapped = TXSession::WaitUntil([&] {
        const QRect Geometry = Session.WindowGeometry(Window);
        At = Geometry.topLeft();
        return Geometry.size() == MainSize;
    });
    return Mapped ? At : QPoint(-1, -1);
}

void TStoredPositionTest::storedPosition_data()
{
    QTest::addColumn<QPoint>("Stored");
    QTest::addColumn<QPoint>("Shown");

    QTest::newRow("partly left of the screen") << QPoint(-20, 300) << QPoint(-20, 300);
    QTest::newRow("partly right of the screen") << QPoint(700, 100) << QPoint(700, 100);
    QTest::newRow("only the strip on the screen") << QPoint(300, 580) << QPoint(300, 580);
    QTest::newRow("below the screen") << QPoint(100, 650) << QPoint(200, 126);
    QTest::newRow("strip above the screen") << QPoint(300, -30) << QPoint(200, 126);
    QTest::newRow("far off") << QPoint(5000, 5000) << QPoint(200, 126);
    QTest::newRow("only the bottom-right corner showing") << QPoint(-300, -253) << QPoint(200, 126);
}

void TStoredPositionTest::storedPosition()
{
    QFETCH(QPoint, Stored);
    QFETCH(QPoint, Shown);
    QCOMPARE(StartAt(Stored), Shown);
}

QTEST_GUILESS_MAIN(TStoredPositionTest)
#include "StoredPositionTest.moc"
