// One record set in the real program on a private X display: with the wall clock frozen the
// shuffle is known beforehand, so the test solves it and plays the solution with the arrow
// keys; the record dialog takes a name with a Czech capital, OK stores it, and after a restart
// "Nejlepší..." shows it. The steps build on each other and run in order.

#include "KnownShuffle.h"
#include "XSession.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// Points of the main window, from its top-left corner.
const QPoint NovaButon(56, 52);
const QPoint BestButon(56, 148);
const QPoint KonecButon(56, 244);
// The record dialog's fixed place and the middle of its OK button.
const QRect ZadejPlace(290, 193, 289, 145);
const QPoint OkButton(1 + 160 + 40, 1 + 104 + 12);
const QPoint NameBox(1 + 24 + 80, 1 + 108 + 9);
const QRect NameBoxInside(1 + 24 + 2, 1 + 108 + 2, 93, 15);
// Bare face below the name box and left of OK, where the name box's menu opens over it.
const QRect BelowNameBox(1 + 96, 1 + 130, 60, 12);
// The best-players window and, inside it, a bare point and the rows' name and time columns.
const QSize BestSize(305, 177);
const QPoint BestBare(250, 25);
QRect BestRow(int Row) { return QRect(1 + 104, 1 + 88 + 24 * Row, 190, 13); }

// The name typed, as it is stored, and as X key names: a capital with a caron first.
const QString Name = QStringLiteral("Řehoř");
const QStringList NameKeys{QStringLiteral("shift+rcaron"), QStringLiteral("e"), QStringLiteral("h"), QStringLiteral("o"),
                           QStringLiteral("rcaron")};

// Whether a look shows only the window's face colour.
bool BareFace(const QImage& Look)
{
    if (Look.isNull())
        return false;
    for (int Y = 0; Y < Look.height(); ++Y)
        for (int X = 0; X < Look.width(); ++X)
            if ((Look.pixel(X, Y) & RGB_MASK) != (qRgb(0xDD, 0xDD, 0xDD) & RGB_MASK))
                return false;
    return true;
}

// Puts the letters of Keys that the display's keyboard lacks on spare keys, small and capital,
// for the whole session. Left to xdotool, each would be bound only for the moment of its key
// press: a program busy at that moment reads the keymap once the binding is undone, and the
// key is lost. Empty, or why it failed.
QString BindMissingKeys(const QString& DisplayName, const QStringList& Keys)
{
    Display* Server = XOpenDisplay(DisplayName.toLocal8Bit().constData());
    if (!Server)
        return QStringLiteral("cannot open display ") + DisplayName;
    int First = 0;
    int Last = 0;
    XDisplayKeycodes(Server, &First, &Last);
    int PerKey = 0;
    KeySym* Map = XGetKeyboardMapping(Server, static_cast<KeyCode>(First), Last - First + 1, &PerKey);
    const auto Spare = [&](int Code) {
        const KeySym* Syms = Map + static_cast<std::ptrdiff_t>(Code - First) * PerKey;
        return std::all_of(Syms, Syms + PerKey, [](KeySym Sym) { return Sym == NoSymbol; });
    };
    QString Error;
    int Code = Last;
    for (const QString& Key : Keys) {
        const KeySym Sym = XStringToKeysym(Key.section(QLatin1Char('+'), -1).toLatin1().constData());
        if (Sym == NoSymbol || XKeysymToKeycode(Server, Sym) != 0)
            continue;
        while (Code >= First && !Spare(Code))
            --Code;
        if (Code < First) {
            Error = QStringLiteral("no spare key for ") + Key;
            break;
        }
        KeySym Cases[2] = {NoSymbol, NoSymbol};
        XConvertCase(Sym, &Cases[0], &Cases[1]);
        XChangeKeyboardMapping(Server, Code--, 2, Cases, 1);
        XSync(Server, False);
    }
    XFree(Map);
    XCloseDisplay(Server);
    return Error;
}

} // namespace

class TRecordTest : public QObject {
    Q_OBJECT

    TXSession Session;
    quint64 Main = 0;
    QPoint At;
    std::vector<TArrowDirection> Solution;
    QElapsedTimer GameClock;
    QImage BestLook;

    bool StartGame();
    quint64 ShowBestPlayers(QImage& Look);

private slots:
    void initTestCase();
    void playsTheKnownShuffleToTheEnd();
    void recordDialogTakesTheName();
    void bestPlayersShowTheRecord();
    void restartShowsTheRecord();
    void cleanup() { Session.NoteTestEnd(); }
    void cleanupTestCase() { Session.Finish(); }
};

void TRecordTest::initTestCase()
{
    // The shuffle the program will make: a 3 x 3 board seeded with the frozen time of day.
    if (const QString Why = KnownShuffle::Prepare(TXSession::MissingTools(), Solution); !Why.isEmpty())
        QFAIL(qPrintable(Why));

    QVERIFY2(Session.StartDisplay(), qPrintable(Session.Error()));
    const QString Unbound = BindMissingKeys(Session.Display(), NameKeys);
    QVERIFY2(Unbound.isEmpty(), qPrintable(Unbound));
    QFile Store(Session.StorePath());
    QVERIFY(Store.open(QIODevice::WriteOnly));
    Store.write("[options]\nobtiz=3\n");
    Store.close();
    QVERIFY(StartGame());
}

bool TRecordTest::StartGame()
{
    Main = KnownShuffle::StartGame(Session);
    At = Main ? Session.WindowGeometry(Main).topLeft() : QPoint();
    return Main != 0;
}

// Opens "Nejlepší..." and takes the window's look; its id, 0 if it did not open in its place
// or never painted there.
quint64 TRecordTest::ShowBestPlayers(QImage& Look)
{
    Session.Click(At + BestButon);
    const quint64 Best = Session.WaitForWindow(QStringLiteral("BestForm"));
    const QRect Place(At + QPoint(10, 45), BestSize);
    if (!Best || Session.WindowGeometry(Best) != Place)
        return 0;
    // Painted once its border line and heading show.
    const bool Painted = TXSession::WaitUntil([&] {
        Look = Session.Screenshot(Place);
        return !Look.isNull() && (Look.pixel(0, 0) & RGB_MASK) == 0 && qGray(Look.pixel(20, 25)) < 0x80;
    });
    return Painted ? Best : 0;
}

void TRecordTest::playsTheKnownShuffleToTheEnd()
{
    const QImage Solved = Session.Screenshot(QRect(At + QPoint(112, 56), QSize(200, 200)));
    Session.Click(At + NovaButon);
    GameClock.start();
    QVERIFY(TXSession::WaitUntil([&] { return Session.Screenshot(QRect(At + QPoint(112, 56), QSize(200, 200))) != Solved; }));
    for (TArrowDirection Arrow : Solution)
        Session.Key(KnownShuffle::ArrowKey(Arrow));
    const quint64 Zadej = Session.WaitForWindow(QStringLiteral("ZadejForm"));
    QVERIFY2(Zadej, "the record dialog did not open: the board is not solved");
    QCOMPARE(Session.WindowGeometry(Zadej), ZadejPlace);
}

void TRecordTest::recordDialogTakesTheName()
{
    const QRect UnderBox = BelowNameBox.translated(ZadejPlace.topLeft());
    const QRect BoxInside = NameBoxInside.translated(ZadejPlace.topLeft());
    QVERIFY2(TXSession::WaitUntil([&] { return BareFace(Session.Screenshot(UnderBox)); }),
             "the record dialog's face does not show below the name box");
    // The name box's own menu, for the eye: Qt's texts in Czech. Escape closes only the menu,
    // and only once it is open; keys typed while it is open would go to it.
    Session.Click(ZadejPlace.topLeft() + NameBox, 3);
    QVERIFY2(TXSession::WaitUntil([&] { return !BareFace(Session.Screenshot(UnderBox)); }),
             "no menu opened over the record dialog on a right click in the name box");
    Session.Screenshot(QRect(ZadejPlace.topLeft(), QSize(400, 300))).save(QStringLiteral("record_dialog_menu.png"));
    Session.Key(QStringLiteral("Escape"));
    QVERIFY2(TXSession::WaitUntil([&] { return BareFace(Session.Screenshot(UnderBox)); }),
             "the name box's menu did not close on Escape");
    // The whole "Anonymní" is selected: the typed name replaces it.
    const QImage Selected = Session.Screenshot(BoxInside);
    for (const QString& Key : NameKeys)
        Session.Key(Key);
    QVERIFY2(TXSession::WaitUntil([&] { return Session.Screenshot(BoxInside) != Selected; }),
             "the name box does not show the typed keys");
    Session.Screenshot(ZadejPlace).save(QStringLiteral("record_dialog.png"));
    Session.Click(ZadejPlace.topLeft() + OkButton);
    const qint64 MostSeconds = GameClock.elapsed() / 1000 + 1;
    QVERIFY(TXSession::WaitUntil([&] { return !Session.StoredValue(QStringLiteral("options"), QStringLiteral("BestLi")).isEmpty(); }));
    QCOMPARE(Session.StoredValue(QStringLiteral("options"), QStringLiteral("BestL")), Name);
    bool IsNumber = false;
    const int Seconds = Session.StoredValue(QStringLiteral("options"), QStringLiteral("BestLi")).toInt(&IsNumber);
    QVERIFY(IsNumber);
    QVERIFY2(Seconds >= 0 && Seconds <= MostSeconds, qPrintable(QString::number(Seconds)));
    // Stored under the spelling of the write.
    QVERIFY(Session.StoreText().contains("\nBestL=" + Name.toUtf8() + "\n"));
}

void TRecordTest::bestPlayersShowTheRecord()
{
    const quint64 Best = ShowBestPlayers(BestLook);
    QVERIFY2(Best, "no best-players window painted below the main window's corner");
    BestLook.save(QStringLiteral("best_players_after_record.png"));
    // "Lehká" shows the new name and time; the two rows still without a record look alike.
    QVERIFY(BestLook.copy(BestRow(0)) != BestLook.copy(BestRow(1)));
    QCOMPARE(BestLook.copy(BestRow(1)), BestLook.copy(BestRow(2)));
    Session.Click(Session.WindowGeometry(Best).topLeft() + BestBare);
    QVERIFY(TXSession::WaitUntil([&] { return !Session.WaitForWindow(QStringLiteral("BestForm"), 200); }));
}

void TRecordTest::restartShowsTheRecord()
{
    Session.Click(At + KonecButon);
    QVERIFY2(Session.WaitForExit(), "still running after Konec");
    Main = 0;
    QVERIFY(StartGame());
    QImage Look;
    const quint64 Best = ShowBestPlayers(Look);
    QVERIFY2(Best, "no best-players window painted below the main window's corner");
    Look.save(QStringLiteral("best_players_after_restart.png"));
    QCOMPARE(Look, BestLook);
    Session.Click(Session.WindowGeometry(Best).topLeft() + BestBare);
    Session.Click(At + KonecButon);
    QVERIFY2(Session.WaitForExit(), "still running after Konec");
    QCOMPARE(Session.StoredValue(QStringLiteral("options"), QStringLiteral("BestL")), Name);
}

QTEST_GUILESS_MAIN(TRecordTest)
#include "RecordTest.moc"
