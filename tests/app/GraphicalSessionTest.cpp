// Without a display the game says so in one line and exits with status 1, where Qt
// would abort with a core dump; a platform the caller chose is left to Qt.

#include "app/GraphicalSession.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

namespace {

// An X display number that no test session takes.
const int FreeDisplay = 4093;

} // namespace

// Checks the session check twice: the function itself under set environments, and the built game
// run as a child process, whose exit status and standard error are what a user would see.
class TGraphicalSessionTest : public QObject {
    Q_OBJECT
private slots:
    void decision_data();
    void decision();
    void realProgram_data();
    void realProgram();
};

void TGraphicalSessionTest::decision_data()
{
    QTest::addColumn<QByteArray>("Display");
    QTest::addColumn<QByteArray>("Wayland");
    QTest::addColumn<QByteArray>("Platform");
    QTest::addColumn<bool>("Missing");
    // A null QByteArray stands for a variable that is unset; the "empty values" row uses
    // QByteArray(""), which is not null, so those variables are set but empty.
    const QByteArray Unset;
    QTest::newRow("nothing set (su -)") << Unset << Unset << Unset << true;
    QTest::newRow("empty values") << QByteArray("") << QByteArray("") << QByteArray("") << true;
    QTest::newRow("X11") << QByteArray(":0") << Unset << Unset << false;
    QTest::newRow("Wayland") << Unset << QByteArray("wayland-0") << Unset << false;
    QTest::newRow("offscreen chosen") << Unset << Unset << QByteArray("offscreen") << false;
    // WAYLAND_DISPLAY does not help here: xcb was chosen, and only DISPLAY would serve it.
    QTest::newRow("xcb without DISPLAY") << Unset << QByteArray("wayland-0") << QByteArray("xcb") << true;
    QTest::newRow("xcb with DISPLAY") << QByteArray(":0") << Unset << QByteArray("xcb") << false;
    QTest::newRow("wayland without WAYLAND_DISPLAY") << QByteArray(":0") << Unset << QByteArray("wayland") << true;
    QTest::newRow("wayland-egl") << Unset << QByteArray("w") << QByteArray("wayland-egl") << false;
    // In a list, one usable entry is enough: wayland has no WAYLAND_DISPLAY, but xcb has DISPLAY.
    QTest::newRow("list, second usable") << QByteArray(":0") << Unset << QByteArray("wayland;xcb") << false;
    QTest::newRow("list, none usable") << Unset << Unset << QByteArray("wayland;xcb") << true;
}

void TGraphicalSessionTest::decision()
{
    QFETCH(QByteArray, Display);
    QFETCH(QByteArray, Wayland);
    QFETCH(QByteArray, Platform);
    QFETCH(bool, Missing);
    // Each variable is set or unset on every row, so no row inherits what an earlier row left in
    // the environment.
    const auto Set = [](const char* Name, const QByteArray& Value) {
        Value.isNull() ? qunsetenv(Name) : qputenv(Name, Value);
    };
    Set("DISPLAY", Display);
    Set("WAYLAND_DISPLAY", Wayland);
    Set("QT_QPA_PLATFORM", Platform);
    // An empty answer means a session looks usable; any other answer must name the graphical
    // session and fit on one line.
    const std::string Why = MissingGraphicalSession();
    QCOMPARE(!Why.empty(), Missing);
    if (Missing) {
        QVERIFY(Why.find("graphical session") != std::string::npos);
        QVERIFY(Why.find('\n') == std::string::npos);
    }
}

void TGraphicalSessionTest::realProgram_data()
{
    QTest::addColumn<QStringList>("Environment");
    QTest::addColumn<bool>("Refused");
    // A text standard error must contain; left empty where the game is expected to keep running.
    QTest::addColumn<QString>("Said");
    const QString NoSession = QStringLiteral("graphical session");
    QTest::newRow("empty environment") << QStringList() << true << NoSession;
    QTest::newRow("xcb without DISPLAY") << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb")} << true << NoSession;
    QTest::newRow("offscreen") << QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << false << QString();
    // No X server listens there (checked below).
    QTest::newRow("DISPLAY naming no server")
        << QStringList{QStringLiteral("DISPLAY=:%1").arg(FreeDisplay)} << true
        << QStringLiteral("cannot reach the display \":%1\" named by DISPLAY").arg(FreeDisplay);
    QTest::newRow("xcb chosen, DISPLAY naming no server")
        << QStringList{QStringLiteral("DISPLAY=:%1").arg(FreeDisplay), QStringLiteral("QT_QPA_PLATFORM=xcb")} << true
        << QStringLiteral("cannot reach the display \":%1\" named by DISPLAY").arg(FreeDisplay);
    // Any other failure is Qt's to tell, with the messages held back until then, and its abort.
    QTest::newRow("a platform Qt cannot load")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=zorvak-no-platform")} << true
        << QStringLiteral("Could not find the Qt platform plugin \"zorvak-no-platform\"");
    QTest::newRow("WAYLAND_DISPLAY naming no compositor")
        << QStringList{QStringLiteral("WAYLAND_DISPLAY=zorvak-no-compositor"), QStringLiteral("QT_QPA_PLATFORM=wayland")} << true
        << QStringLiteral("cannot reach the display \"zorvak-no-compositor\" named by WAYLAND_DISPLAY");
}

void TGraphicalSessionTest::realProgram()
{
    QFETCH(QStringList, Environment);
    QFETCH(bool, Refused);
    QFETCH(QString, Said);
    QTemporaryDir Config;
    QVERIFY(Config.isValid());
    // Starts from an empty environment, so the child sees only the row's variables and the two
    // added below. Each entry splits at its first '=': "QT_QPA_PLATFORM=xcb" gives the name
    // QT_QPA_PLATFORM and the value xcb.
    QProcessEnvironment Env;
    for (const QString& Entry : Environment)
        Env.insert(Entry.section(QLatin1Char('='), 0, 0), Entry.section(QLatin1Char('='), 1));
    if (Env.contains(QStringLiteral("DISPLAY")) && QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(FreeDisplay)))
        QSKIP("an X server listens on the display meant to have none");
    // A private runtime folder, where no compositor listens.
    Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Config.path());
    // Only where the game would start: it must not touch the real settings.
    if (!Refused)
        Env.insert(QStringLiteral("XDG_CONFIG_HOME"), Config.path());
    QProcess Program;
    Program.setProcessEnvironment(Env);
    // Qt's abort leaves no core file behind.
    Program.setChildProcessModifier([] {
        const rlimit NoCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &NoCore);
    });
    Program.start(QStringLiteral(ZORVAK_PROGRAM), {});
    QVERIFY2(Program.waitForStarted(), qPrintable(Program.errorString()));
    // A game that starts must still be running after 1.5 s; it is then killed, and its standard
    // error becomes the failure message if it exited early.
    if (!Refused) {
        QVERIFY2(!Program.waitForFinished(1500), Program.readAllStandardError().constData());
        Program.kill();
        Program.waitForFinished();
        return;
    }
    QVERIFY(Program.waitForFinished(10000));
    const QByteArray Error = Program.readAllStandardError();
    // Only the unknown-plugin row ends in Qt's abort, seen as a crash exit, with the plugin
    // message and Qt's closing line both present.
    if (Env.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("zorvak-no-platform")) {
        QCOMPARE(Program.exitStatus(), QProcess::CrashExit);
        QVERIFY2(Error.contains(Said.toUtf8()) && Error.contains("no Qt platform plugin could be initialized"), Error.constData());
        return;
    }
    // Every other refusal is a normal exit with status 1 and exactly one line on standard error,
    // ending in a newline, with nothing on standard output.
    QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(Program.exitCode(), 1);
    QCOMPARE(Error.count('\n'), 1);
    QVERIFY2(Error.endsWith('\n') && Error.contains(Said.toUtf8()), Error.constData());
    QVERIFY(Program.readAllStandardOutput().isEmpty());
}

// The test itself opens no windows, so it runs without a display; only the child program needs
// one.
QTEST_GUILESS_MAIN(TGraphicalSessionTest)
#include "GraphicalSessionTest.moc"
