// The program's windows on a private Wayland compositor (weston, headless): they show, the
// drop-down opens in a window of its own and takes its clicks, and closing the main window
// leaves the stored position as it was, since Wayland tells no program where its windows are.
// The windows run in this process: a clean close needs the program's own hand on "Konec",
// and a headless compositor has no pointer to lend.

#include "tests/app/AppTestSupport.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A headless weston on a runtime folder of its own, started before the application exists
// (Qt connects to the compositor as the application starts) and stopped after it has gone.
class TWeston {
public:
    TWeston() = default;
    TWeston(const TWeston&) = delete;
    TWeston& operator=(const TWeston&) = delete;
    ~TWeston() { Stop(); }

    // False, with the reason in Error, when the compositor does not come up.
    bool Start()
    {
        if (!FRuntime.isValid() || ::chmod(QFile::encodeName(FRuntime.path()).constData(), 0700) != 0) {
            FError = QStringLiteral("no private runtime folder");
            return false;
        }
        const QByteArray Runtime = QFile::encodeName(FRuntime.path());
        const QByteArray Log = QFile::encodeName(FRuntime.filePath(QStringLiteral("weston.log")));
        const QByteArray SocketArgument = QByteArray("--socket=") + SocketName;
        FPid = ::fork();
        if (FPid < 0) {
            FError = QStringLiteral("cannot fork");
            return false;
        }
        if (FPid == 0) {
            // Should the test be killed, the compositor goes too.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int Out = ::open(Log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (Out >= 0) {
                ::dup2(Out, STDOUT_FILENO);
                ::dup2(Out, STDERR_FILENO);
            }
            ::setenv("XDG_RUNTIME_DIR", Runtime.constData(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("DISPLAY");
            ::execlp("weston", "weston", "--backend=headless-backend.so", SocketArgument.constData(), "--no-config",
                     "--idle-time=0", "--width=1024", "--height=768", static_cast<char*>(nullptr));
            std::perror("weston");
            ::_exit(127);
        }
        const QString Socket = FRuntime.filePath(QString::fromLatin1(SocketName));
        const QDeadlineTimer Deadline(10000);
        while (!QFile::exists(Socket)) {
            int Status = 0;
            if (::waitpid(FPid, &Status, WNOHANG) == FPid) {
                FPid = -1;
                FError = QStringLiteral("weston ended at start: ") + QString::fromLocal8Bit(LogText());
                return false;
            }
            if (Deadline.hasExpired()) {
                FError = QStringLiteral("weston opened no socket: ") + QString::fromLocal8Bit(LogText());
                Stop();
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }

    void Stop()
    {
        if (FPid <= 0)
            return;
        ::kill(FPid, SIGTERM);
        const QDeadlineTimer Deadline(3000);
        while (::waitpid(FPid, nullptr, WNOHANG) == 0) {
            if (Deadline.hasExpired()) {
                ::kill(FPid, SIGKILL);
                ::waitpid(FPid, nullptr, 0);
                break;
            }
            QThread::msleep(20);
        }
        FPid = -1;
    }

    // What a client needs to reach it.
    QByteArray RuntimeFolder() const { return QFile::encodeName(FRuntime.path()); }
    static QByteArray Socket() { return SocketName; }

    const QString& Error() const { return FError; }

private:
    static constexpr const char* SocketName = "zorvak-test";

    QByteArray LogText() const
    {
        QFile File(FRuntime.filePath(QStringLiteral("weston.log")));
        return File.open(QIODevice::ReadOnly) ? File.readAll().right(2000) : QByteArray();
    }

    QTemporaryDir FRuntime;
    pid_t FPid = -1;
    QString FError;
};

} // namespace

class TWaylandTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsShow();
    void pressOutsideClosesTheDropDown();
    void closingKeepsTheStoredPosition_data();
    void closingKeepsTheStoredPosition();
};

void TWaylandTest::initTestCase()
{
    InitFonts();
    QVERIFY2(QGuiApplication::platformName().startsWith(QLatin1String("wayland")),
             qPrintable(QGuiApplication::platformName()));
}

// The main window maps, and so does the drop-down's window of its own: a click in it chooses.
void TWaylandTest::windowsShow()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    bool DropDownShown = false;
    const bool Opened = TRun::During([&] { Run.Click(Run.Main->ObtizButon); },
                                     [&] { return Run.Main->ObtizPopup->IsOpen(); },
                                     [&] {
                                         DropDownShown = QTest::qWaitForWindowExposed(Run.Main->ObtizPopup->PopupWindow());
                                         Run.Click(Run.Main->ObtizLehka);
                                     });
    QVERIFY(Opened);
    QVERIFY(DropDownShown);
    QVERIFY(!Run.Main->ObtizPopup->IsOpen());
    QCOMPARE(Run.Game().Board().Size(), 3);
    QCOMPARE(Run.Stored("options", "obtiz"), 3);
    QVERIFY(Run.Errors.isEmpty());
}

// Screen positions mean nothing here: a press in the main window, wherever its window lies,
// closes the drop-down and still reaches its button.
void TWaylandTest::pressOutsideClosesTheDropDown()
{
    TRun Run;
    QVERIFY(Run.Exposed);
    const bool Opened = TRun::During([&] { Run.Click(Run.Main->ObtizButon); },
                                     [&] { return Run.Main->ObtizPopup->IsOpen(); },
                                     [&] { Run.Click(Run.Main->NovaButon); });
    QVERIFY(Opened);
    QVERIFY(!Run.Main->ObtizPopup->IsOpen());
    QVERIFY(Run.Main->PauzaButon->Enabled());
    QVERIFY(Run.Main->CasTimer->Enabled());
}

void TWaylandTest::closingKeepsTheStoredPosition_data()
{
    QTest::addColumn<QByteArray>("Store");
    QTest::addColumn<int>("Top");
    QTest::addColumn<int>("Left");
    QTest::newRow("a stored position") << QByteArray("[OPTIONS]\ntopa=300\nlefta=250\n") << 300 << 250;
    // Elsewhere the window would have stayed at its built-in top, 126, and stored that.
    QTest::newRow("the default top stored") << QByteArray("[OPTIONS]\ntopa=150\nlefta=40\n") << 150 << 40;
    QTest::newRow("none stored") << QByteArray() << -1 << -1;
}

void TWaylandTest::closingKeepsTheStoredPosition()
{
    QFETCH(QByteArray, Store);
    QFETCH(int, Top);
    QFETCH(int, Left);
    TRun Run(Store);
    QVERIFY(Run.Exposed);

    Run.Click(Run.Main->KonecButon);

    QVERIFY(!Run.Main->isVisible());
    QCOMPARE(Run.Stored("OPTIONS", "topa"), Top);
    QCOMPARE(Run.Stored("OPTIONS", "lefta"), Left);
    QVERIFY(Run.Errors.isEmpty());
}

int main(int argc, char* argv[])
{
    TWeston Compositor;
    if (!Compositor.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(Compositor.Error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("WAYLAND_DISPLAY", TWeston::Socket());
    qputenv("XDG_RUNTIME_DIR", Compositor.RuntimeFolder());
    int Result = 0;
    {
        QApplication Application(argc, argv);
        TWaylandTest Test;
        Result = QTest::qExec(&Test, argc, argv);
    }
    return Result;
}

#include "WaylandTest.moc"
