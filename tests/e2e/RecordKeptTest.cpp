// A record the player earned is kept however its dialog goes, in the real program on a private
// X display, the shuffle known beforehand (KnownShuffle): closed by the desktop (Alt+F4 under
// openbox) it does what OK does; at the session's end (SIGTERM) the program closes as "Konec"
// would, the record and the window's place stored, with status 0. On bare X, a press held
// while the last move opens the dialog loses its release to it: the press ends there, and
// after OK neither does the window follow the pointer nor does a button stay pressed.

#include "KnownShuffle.h"
#include "XSession.h"

#include <QTest>

#include <csignal>

namespace {

// Points of the main window, from its top-left corner.
const QPoint NovaButon(56, 52);
const QPoint BestButon(56, 148);
const QPoint KonecButon(56, 244);
const QPoint TitleStrip(100, 10);
const QRect BestButonPlace(16, 136, 80, 25);
const QRect Board(112, 56, 200, 200);
// The record dialog's middle of its OK button, from the dialog's top-left corner.
const QPoint OkButton(1 + 160 + 40, 1 + 104 + 12);

// The inside of the record dialog's name box, from the dialog's top-left corner.
const QRect NameBoxInside(1 + 24 + 2, 1 + 108 + 2, 93, 15);

// Types the keys into the record dialog at Place, each once the box shows the one before.
bool TypeName(TXSession& Session, const QRect& Place, const QStringList& Keys)
{
    for (const QString& Key : Keys) {
        const QImage Before = Session.Screenshot(NameBoxInside.translated(Place.topLeft()));
        Session.Key(Key);
        if (!TXSession::WaitUntil([&] { return Session.Screenshot(NameBoxInside.translated(Place.topLeft())) != Before; }))
            return false;
    }
    return true;
}

// A new store that holds no record yet: every game sets one.
bool FreshStore(const TXSession& Session)
{
    QFile Store(Session.StorePath());
    return Store.open(QIODevice::WriteOnly | QIODevice::Truncate) && Store.write("[options]\nobtiz=3\n") > 0;
}

} // namespace

class TRecordKeptTest : public QObject {
    Q_OBJECT

    TXSession Bare;
    std::vector<TArrowDirection> Solution;

    // Starts the program on a fresh store and plays the known game up to its last move, which
    // it makes once Meanwhile has run; the record dialog's id, 0 if it did not open.
    quint64 PlayToTheRecord(TXSession& Session, quint64& Main, const std::function<void()>& Meanwhile = {});

private slots:
    void initTestCase();
    void desktopCloseKeepsTheRecord();
    void sigtermKeepsTheRecordAndThePlace();
    void pressHeldWhileTheDialogOpensEnds_data();
    void pressHeldWhileTheDialogOpensEnds();
    void cleanup() { Bare.NoteTestEnd(); }
    void cleanupTestCase() { Bare.Finish(); }
};

void TRecordKeptTest::initTestCase()
{
    if (const QString Why = KnownShuffle::Prepare(TXSession::MissingTools(TDesktop::Openbox), Solution); !Why.isEmpty())
        QFAIL(qPrintable(Why));
    QVERIFY2(Bare.StartDisplay(), qPrintable(Bare.Error()));
}

quint64 TRecordKeptTest::PlayToTheRecord(TXSession& Session, quint64& Main, const std::function<void()>& Meanwhile)
{
    // What a failed case left running goes first.
    Session.StopProgram();
    if (!FreshStore(Session) || !(Main = KnownShuffle::StartGame(Session)))
        return 0;
    const QPoint At = Session.WindowGeometry(Main).topLeft();
    const QImage Solved = Session.Screenshot(Board.translated(At));
    Session.Click(At + NovaButon);
    if (!TXSession::WaitUntil([&] { return Session.Screenshot(Board.translated(At)) != Solved; }))
        return 0;
    for (size_t Move = 0; Move + 1 < Solution.size(); ++Move)
        Session.Key(KnownShuffle::ArrowKey(Solution[Move]));
    if (Meanwhile)
        Meanwhile();
    Session.Key(KnownShuffle::ArrowKey(Solution.back()));
    return Session.WaitForWindow(QStringLiteral("ZadejForm"));
}

// Under openbox, Alt+F4 closes the focused dialog: the record is stored with the name typed.
void TRecordKeptTest::desktopCloseKeepsTheRecord()
{
    TXSession Openbox(QSize(800, 600), TDesktop::Openbox);
    QVERIFY2(Openbox.StartDisplay(), qPrintable(Openbox.Error()));
    quint64 Main = 0;
    const quint64 Zadej = PlayToTheRecord(Openbox, Main);
    QVERIFY2(Zadej, qPrintable(Openbox.Output()));
    const QRect Place = Openbox.WindowGeometry(Zadej);
    // Painted once the OK button's caption shows.
    QVERIFY(TXSession::WaitUntil([&] { return qGray(Openbox.Screenshot(QRect(Place.topLeft() + OkButton, QSize(1, 1))).pixel(0, 0)) != 0xDD; }));
    QVERIFY(TypeName(Openbox, Place, {QStringLiteral("E"), QStringLiteral("v"), QStringLiteral("a")}));
    Openbox.Screenshot().save(QStringLiteral("record_dialog_openbox.png"));
    Openbox.Key(QStringLiteral("alt+F4"));
    QVERIFY2(TXSession::WaitUntil([&] { return !Openbox.StoredValue(QStringLiteral("options"), QStringLiteral("BestLi")).isEmpty(); }),
             Openbox.StoreText().constData());
    QCOMPARE(Openbox.StoredValue(QStringLiteral("options"), QStringLiteral("BestL")), QStringLiteral("Eva"));
    QVERIFY(!Openbox.WaitForWindow(QStringLiteral("ZadejForm"), 500));
    QVERIFY(Openbox.ProgramRunning());
    Openbox.Click(Openbox.WindowGeometry(Main).topLeft() + KonecButon);
    QVERIFY2(Openbox.WaitForExit(), "still running after Konec");
    Openbox.Finish();
}

// The session ends while the dialog is open and the window has been moved: both are kept,
// and the program ends as after "Konec".
void TRecordKeptTest::sigtermKeepsTheRecordAndThePlace()
{
    quint64 Main = 0;
    QPoint Moved;
    const quint64 Zadej = PlayToTheRecord(Bare, Main, [&] {
        const QPoint At = Bare.WindowGeometry(Main).topLeft();
        Bare.Drag(At + TitleStrip, At + TitleStrip + QPoint(-60, 90));
        Moved = At + QPoint(-60, 90);
    });
    QVERIFY2(Zadej, qPrintable(Bare.Output()));
    QCOMPARE(Bare.WindowGeometry(Main).topLeft(), Moved);
    QVERIFY(TypeName(Bare, Bare.WindowGeometry(Zadej), {QStringLiteral("O"), QStringLiteral("t"), QStringLiteral("a")}));
    QVERIFY(::kill(pid_t(Bare.ProgramId()), SIGTERM) == 0);
    QVERIFY2(Bare.WaitForExit(), "still running after SIGTERM");
    QCOMPARE(Bare.ExitStatus(), QProcess::NormalExit);
    QCOMPARE(Bare.ExitCode(), 0);
    QCOMPARE(Bare.StoredValue(QStringLiteral("options"), QStringLiteral("BestL")), QStringLiteral("Ota"));
    QVERIFY(!Bare.StoredValue(QStringLiteral("options"), QStringLiteral("BestLi")).isEmpty());
    QCOMPARE(Bare.StoredValue(QStringLiteral("OPTIONS"), QStringLiteral("lefta")), QString::number(Moved.x()));
    QCOMPARE(Bare.StoredValue(QStringLiteral("OPTIONS"), QStringLiteral("topa")), QString::number(Moved.y()));
}

void TRecordKeptTest::pressHeldWhileTheDialogOpensEnds_data()
{
    QTest::addColumn<QPoint>("Held");
    QTest::addColumn<QString>("Shot");
    QTest::newRow("the title strip") << TitleStrip << "strip";
    QTest::newRow("\"Nejlepší...\"") << BestButon << "best";
}

void TRecordKeptTest::pressHeldWhileTheDialogOpensEnds()
{
    QFETCH(QPoint, Held);
    QFETCH(QString, Shot);
    quint64 Main = 0;
    QPoint At;
    QImage BestUp;
    const quint64 Zadej = PlayToTheRecord(Bare, Main, [&] {
        At = Bare.WindowGeometry(Main).topLeft();
        BestUp = Bare.Screenshot(BestButonPlace.translated(At));
        Bare.MoveMouse(At + Held);
        Bare.MouseDown();
        Bare.MoveMouse(At + Held + QPoint(5, 3));
    });
    QVERIFY2(Zadej, qPrintable(Bare.Output()));
    At = Bare.WindowGeometry(Main).topLeft();
    // The release goes to the main window, which the dialog blocks.
    Bare.MouseUp();
    Bare.Click(Bare.WindowGeometry(Zadej).topLeft() + OkButton);
    QVERIFY(TXSession::WaitUntil([&] { return !Bare.WaitForWindow(QStringLiteral("ZadejForm"), 100); }));

    // No button is held: the window stays where it is while the pointer roams over it.
    for (const QPoint Roam : {QPoint(300, 200), QPoint(330, 260), QPoint(400, 300)})
        Bare.MoveMouse(Roam);
    QTest::qWait(300);
    QCOMPARE(Bare.WindowGeometry(Main).topLeft(), At);
    Bare.Screenshot().save(QStringLiteral("after_held_press_%1.png").arg(Shot));
    QCOMPARE(Bare.Screenshot(BestButonPlace.translated(At)), BestUp);
    Bare.Click(At + KonecButon);
    QVERIFY2(Bare.WaitForExit(), "Konec did not end the program");
}

QTEST_GUILESS_MAIN(TRecordKeptTest)
#include "RecordKeptTest.moc"
