// The Windows build of the game, from its zip, under Wine on a private X display: its main
// window as the Linux build draws it, a difficulty chosen through the drop-down and found in
// the registry, a game whose shuffle the frozen clock makes known played to the record
// dialog, and "Konec" storing the window's place. The steps build on each other.

#include "art/Art.h"

#include "GameLooks.h"
#include "KnownShuffle.h"
#include "XSession.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Points of the main window, from its top-left corner.
const QPoint NovaButon(56, 52);
const QPoint PauzaButon(56, 84);
const QPoint ObtizButon(56, 116);
const QPoint KonecButon(56, 244);
const QPoint LehkaToggle(96 + 1 + 40, 105 + 1 + 12);
const QRect BoardArea(112, 56, 200, 200);
const QRect PictureArea(112, 64, 200, 187);
const QSize MainSize(333, 281);
// The record dialog's fixed place and the middle of its OK button.
const QRect ZadejPlace(290, 193, 289, 145);
const QPoint OkButton(1 + 160 + 40, 1 + 104 + 12);
const QPoint NameBox(1 + 24 + 80, 1 + 108 + 9);
// Bare face below the name box, where the name box's menu opens over it.
const QRect BelowNameBox(1 + 96, 1 + 130, 60, 12);

int DifferentPixels(const QImage& One, const QImage& Other)
{
    int Count = 0;
    for (int Y = 0; Y < One.height(); ++Y)
        for (int X = 0; X < One.width(); ++X)
            Count += (One.pixel(X, Y) & RGB_MASK) != (Other.pixel(X, Y) & RGB_MASK);
    return Count;
}

bool IsFace(QRgb Pixel) { return (Pixel & RGB_MASK) == (qRgb(0xDD, 0xDD, 0xDD) & RGB_MASK); }
bool IsBlack(QRgb Pixel) { return (Pixel & RGB_MASK) == (qRgb(0, 0, 0) & RGB_MASK); }

} // namespace

class TWindowsTest : public QObject {
    Q_OBJECT

    TXSession Session;
    QTemporaryDir Folder;
    QString Game; // zorvak.exe, unpacked
    quint64 Main = 0;
    QPoint At;

    QProcessEnvironment Wine() const;
    // What `reg query` says of a value of the store, the whole line; empty when missing.
    QString Registry(const QString& Section, const QString& Name) const;
    quint64 StartWindow(const QString& Program, const QProcessEnvironment& Extra);
    // The main window once it stays the same for half a second, the pointer away from it.
    QImage SettledLook();

private slots:
    void initTestCase();
    void mainWindowLooksAsOnLinux();
    void difficultyReachesTheRegistry();
    void knownShuffleEndsInTheRecordDialog();
    void pausePictureIsLibjpegs();
    void konecStoresThePlace();
    void cleanup() { Session.NoteTestEnd(); }
    void cleanupTestCase() { Session.Finish(); }
};

QProcessEnvironment TWindowsTest::Wine() const
{
    QProcessEnvironment Environment;
    Environment.insert(QStringLiteral("WINEPREFIX"), Folder.filePath(QStringLiteral("prefix")));
    return Environment;
}

QString TWindowsTest::Registry(const QString& Section, const QString& Name) const
{
    QProcess Query;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(Wine());
    Query.setProcessEnvironment(Environment);
    Query.start(QStringLiteral(ZORVAK_WINE_RUN),
                {QStringLiteral("reg"), QStringLiteral("query"), QStringLiteral("HKCU\\zorvak.ini\\") + Section,
                 QStringLiteral("/v"), Name});
    Query.waitForFinished(60000);
    for (const QString& Line : QString::fromLocal8Bit(Query.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (Line.trimmed().startsWith(Name, Qt::CaseInsensitive))
            return Line.simplified();
    return {};
}

quint64 TWindowsTest::StartWindow(const QString& Program, const QProcessEnvironment& Extra)
{
    if (!Session.StartProgram(Program, Extra)) {
        qWarning().noquote() << Session.Error();
        return 0;
    }
    quint64 Window = 0;
    TXSession::WaitUntil([&] {
        Window = Session.WaitForWindow(QStringLiteral("Zorvak"), 200);
        return Window || Session.WaitForExit(50);
    },
                         90000);
    if (!Window) {
        qWarning().noquote() << "no main window:" << Session.Output();
        return 0;
    }
    At = Session.WindowGeometry(Window).topLeft();
    // Painted once the face shows beside the buttons.
    const bool Painted = TXSession::WaitUntil([&] {
        const QImage Look = Session.Screenshot(QRect(At + QPoint(10, 30), QSize(1, 1)));
        return !Look.isNull() && IsFace(Look.pixel(0, 0));
    });
    return Painted ? Window : 0;
}

QImage TWindowsTest::SettledLook()
{
    Session.MoveMouse(QPoint(Session.ScreenSize().width() - 1, Session.ScreenSize().height() - 1));
    QImage Look = Session.Screenshot(QRect(At, MainSize));
    TXSession::WaitUntil([&] {
        QTest::qWait(500);
        const QImage Again = Session.Screenshot(QRect(At, MainSize));
        const bool Same = Again == Look;
        Look = Again;
        return Same;
    });
    return Look;
}

void TWindowsTest::initTestCase()
{
    const QStringList Missing = TXSession::MissingTools();
    if (!Missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing: ") + Missing.join(QLatin1Char(' '))));
    if (const QString NoClock = KnownShuffle::Missing(); !NoClock.isEmpty())
        QFAIL(qPrintable(NoClock));
    QVERIFY(Folder.isValid());
    QVERIFY(QFile::setPermissions(Folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess Unpack;
    Unpack.setWorkingDirectory(Folder.path());
    Unpack.start(QStringLiteral("cmake"), {QStringLiteral("-E"), QStringLiteral("tar"), QStringLiteral("xf"), QStringLiteral(ZORVAK_WINDOWS_ZIP)});
    QVERIFY(Unpack.waitForFinished(60000) && Unpack.exitCode() == 0);
    const QStringList Unpacked = QDir(Folder.path()).entryList({QStringLiteral("zorvak-*")}, QDir::Dirs);
    QCOMPARE(Unpacked.size(), 1);
    Game = Folder.filePath(Unpacked.first() + QStringLiteral("/zorvak.exe"));
    QVERIFY2(Session.StartDisplay(), qPrintable(Session.Error()));
}

// The Linux build first, in the same session, for the look to compare with.
void TWindowsTest::mainWindowLooksAsOnLinux()
{
    QVERIFY(StartWindow(QStringLiteral(ZORVAK_PROGRAM), {}));
    const QImage Linux = SettledLook();
    Session.Click(At + KonecButon);
    QVERIFY2(Session.WaitForExit(), "the Linux build still runs after Konec");

    QProcessEnvironment Extra = Wine();
    Extra.insert(KnownShuffle::FrozenClock());
    Extra.insert(QStringLiteral("ZORVAK_WINE_PROGRAM"), Game);
    Main = StartWindow(QStringLiteral(ZORVAK_WINE_RUN), Extra);
    QVERIFY(Main);
    QCOMPARE(Session.WindowGeometry(Main).size(), MainSize);
    const QImage Windows = SettledLook();
    Linux.save(QStringLiteral("linux_main_window.png"));
    Windows.save(QStringLiteral("wine_main_window.png"));
    QCOMPARE(FindMainWindow(Session.Screenshot()), At);
    QCOMPARE(BlankCell(Windows.copy(BoardArea), 4), QPoint(3, 3));
    // The frame, the title strip's stripes and the blank cell, in the palette's colours, are
    // the same pixels; text, drawn by FreeType without the system's font settings, differs
    // only at the glyphs' edges.
    for (const QRect& Area : {QRect(0, 0, 333, 4), QRect(0, 0, 110, 20), QRect(264, 208, 44, 44)})
        QCOMPARE(Windows.copy(Area), Linux.copy(Area));
    const int Different = DifferentPixels(Linux, Windows);
    qInfo("%d of %d pixels differ from the Linux build's", Different, MainSize.width() * MainSize.height());
    QVERIFY2(Different < MainSize.width() * MainSize.height() / 20, qPrintable(QString::number(Different)));
}

void TWindowsTest::difficultyReachesTheRegistry()
{
    Session.Click(At + ObtizButon);
    QVERIFY(TXSession::WaitUntil([&] { return IsBlack(Session.Screenshot(QRect(At + QPoint(96, 105), QSize(1, 1))).pixel(0, 0)); }));
    Session.Screenshot(QRect(At, QSize(400, 300))).save(QStringLiteral("wine_drop_down.png"));
    Session.Click(At + LehkaToggle);
    QVERIFY(TXSession::WaitUntil([&] { return BlankCell(Session.Screenshot(BoardArea.translated(At)), 3) == QPoint(2, 2); }));
    QCOMPARE(Registry(QStringLiteral("options"), QStringLiteral("obtiz")), QStringLiteral("obtiz REG_SZ 3"));
}

void TWindowsTest::knownShuffleEndsInTheRecordDialog()
{
    const std::vector<TArrowDirection> Solution = KnownShuffle::Solution(3);
    QVERIFY2(!Solution.empty(), "the shuffle left the board solved");
    const QImage Solved = Session.Screenshot(BoardArea.translated(At));
    Session.Click(At + NovaButon);
    QVERIFY(TXSession::WaitUntil([&] { return Session.Screenshot(BoardArea.translated(At)) != Solved; }));
    for (TArrowDirection Arrow : Solution)
        Session.Key(KnownShuffle::ArrowKey(Arrow));
    // Found by its look: its border line around the face, in its place.
    QVERIFY2(TXSession::WaitUntil([&] {
                 const QImage Look = Session.Screenshot(ZadejPlace);
                 return IsBlack(Look.pixel(0, 0)) && IsBlack(Look.pixel(ZadejPlace.width() - 1, ZadejPlace.height() - 1))
                     && IsFace(Look.pixel(4, 4));
             }),
             "the record dialog did not open in its place: the board is not solved");
    Session.Screenshot(QRect(At, QSize(700, 500))).save(QStringLiteral("wine_record_dialog.png"));
    // The name box's own menu, in Qt's Czech translation that comes with the game.
    const QRect UnderBox = BelowNameBox.translated(ZadejPlace.topLeft());
    const QImage Bare = Session.Screenshot(UnderBox);
    Session.Click(ZadejPlace.topLeft() + NameBox, 3);
    QVERIFY2(TXSession::WaitUntil([&] { return Session.Screenshot(UnderBox) != Bare; }), "no menu in the name box");
    Session.Screenshot(QRect(ZadejPlace.topLeft(), QSize(400, 300))).save(QStringLiteral("wine_record_menu.png"));
    Session.Key(QStringLiteral("Escape"));
    QVERIFY2(TXSession::WaitUntil([&] { return Session.Screenshot(UnderBox) == Bare; }), "the menu stays open");
    for (const char* Key : {"W", "i", "n", "e"})
        Session.Key(QString::fromLatin1(Key));
    Session.Click(ZadejPlace.topLeft() + OkButton);
    QVERIFY(TXSession::WaitUntil([&] { return !Registry(QStringLiteral("options"), QStringLiteral("BestLi")).isEmpty(); }, 60000));
    QCOMPARE(Registry(QStringLiteral("options"), QStringLiteral("BestL")), QStringLiteral("BestL REG_SZ Wine"));
}

// The pause picture as the Linux build decodes it, pixel for pixel, from the DLL beside the game.
void TWindowsTest::pausePictureIsLibjpegs()
{
    const QImage Picture = PausePicture().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!Picture.isNull());
    const QImage Solved = Session.Screenshot(BoardArea.translated(At));
    Session.Click(At + NovaButon);
    QVERIFY(TXSession::WaitUntil([&] { return Session.Screenshot(BoardArea.translated(At)) != Solved; }));
    const QImage Board = Session.Screenshot(BoardArea.translated(At));
    Session.Click(At + PauzaButon);
    QVERIFY(TXSession::WaitUntil([&] { return Session.Screenshot(PictureArea.translated(At)) == Picture; }));
    Session.Screenshot(QRect(At, MainSize)).save(QStringLiteral("wine_pause.png"));
    Session.Click(At + PauzaButon);
    QVERIFY(TXSession::WaitUntil([&] { return Session.Screenshot(BoardArea.translated(At)) == Board; }));
}

void TWindowsTest::konecStoresThePlace()
{
    Session.Click(At + KonecButon);
    QVERIFY2(Session.WaitForExit(30000), "still running after Konec");
    QCOMPARE(Registry(QStringLiteral("OPTIONS"), QStringLiteral("topa")), QStringLiteral("topa REG_SZ %1").arg(At.y()));
    QCOMPARE(Registry(QStringLiteral("OPTIONS"), QStringLiteral("lefta")), QStringLiteral("lefta REG_SZ %1").arg(At.x()));
}

QTEST_GUILESS_MAIN(TWindowsTest)
#include "WindowsTest.moc"
