#include "XSession.h"

#include <QColorSpace>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QStringList Tools{QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("import"),
                        QStringLiteral("xprop")};
// The nested compositor's socket, in the session's own runtime folder.
const QString WaylandSocket = QStringLiteral("zorvak-test");

bool Black(QRgb Colour)
{
    return (Colour & RGB_MASK) == 0;
}

bool Face(QRgb Colour)
{
    return (Colour & RGB_MASK) == (qRgb(0xDD, 0xDD, 0xDD) & RGB_MASK);
}

// Should the test itself be killed, what it started goes too.
void DieWithParent(QProcess& Process)
{
    Process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

TXSession::TXSession(QSize Screen, TDesktop Desktop)
    : FScreen(Screen)
    , FDesktop(Desktop)
{
    QDir(FHome.path()).mkpath(QStringLiteral("config"));
    QDir(FHome.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(FHome.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TXSession::~TXSession()
{
    Stop();
}

QStringList TXSession::MissingTools(TDesktop Desktop)
{
    QStringList Needed = Tools;
    if (Desktop == TDesktop::Openbox)
        Needed << QStringLiteral("openbox");
    if (Desktop == TDesktop::Mutter)
        Needed << QStringLiteral("mutter") << QStringLiteral("dbus-daemon");
    QStringList Missing;
    for (const QString& Tool : Needed)
        if (QStandardPaths::findExecutable(Tool).isEmpty())
            Missing << Tool;
    return Missing;
}

TDesktop TXSession::DesktopFromEnvironment()
{
    const QString Name = qEnvironmentVariable("ZORVAK_DESKTOP");
    if (Name == QStringLiteral("openbox"))
        return TDesktop::Openbox;
    if (Name == QStringLiteral("mutter"))
        return TDesktop::Mutter;
    return TDesktop::Bare;
}

QString TXSession::DesktopName(TDesktop Desktop)
{
    switch (Desktop) {
    case TDesktop::Openbox:
        return QStringLiteral("openbox");
    case TDesktop::Mutter:
        return QStringLiteral("mutter (Wayland, nested)");
    default:
        return QStringLiteral("no window manager");
    }
}

QString TXSession::RuntimeFolder() const
{
    return FHome.filePath(QStringLiteral("runtime"));
}

bool TXSession::StartDisplay()
{
    DieWithParent(FServer);
    FServer.setProcessChannelMode(QProcess::SeparateChannels);
    FServer.setStandardErrorFile(QProcess::nullDevice());
    // The server picks a free display and writes its number to our end of its stdout once
    // it takes clients.
    QStringList Arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(FScreen.width()).arg(FScreen.height())};
    // A program started again right after its previous run must find the server still
    // taking clients.
    Arguments << QStringLiteral("-nolisten") << QStringLiteral("tcp") << QStringLiteral("-noreset");
    FServer.start(QStringLiteral("Xvfb"), Arguments);
    if (!FServer.waitForStarted(5000)) {
        FError = QStringLiteral("Xvfb did not start: ") + FServer.errorString();
        return false;
    }
    QByteArray DisplayNumber;
    const QDeadlineTimer Deadline(10000);
    while (!DisplayNumber.contains('\n') && !Deadline.hasExpired() && FServer.state() == QProcess::Running) {
        FServer.waitForReadyRead(int(std::max<qint64>(1, Deadline.remainingTime())));
        DisplayNumber += FServer.readAllStandardOutput();
    }
    if (!DisplayNumber.contains('\n')) {
        FError = QStringLiteral("Xvfb gave no display number");
        StopProcess(FServer);
        return false;
    }
    FDisplay = QLatin1Char(':') + QString::fromLatin1(DisplayNumber.trimmed());
    return StartDesktop();
}

bool TXSession::StartDesktop()
{
    if (FDesktop == TDesktop::Bare)
        return true;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY", "QT_QPA_PLATFORM"})
        Environment.remove(QString::fromLatin1(Name));
    Environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FHome.filePath(QStringLiteral("desktop-config")));
    Environment.insert(QStringLiteral("HOME"), FHome.path());
    DieWithParent(FDesktopProcess);
    FDesktopProcess.setProcessChannelMode(QProcess::MergedChannels);
    // Generous: a compositor starting its renderer on a busy machine takes its time.
    constexpr int StartMs = 30000;

    if (FDesktop == TDesktop::Openbox) {
        FDesktopProcess.setProcessEnvironment(Environment);
        FDesktopProcess.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        FDesktopProcess.waitForStarted(StartMs);
        // A window manager that runs names itself on the root window.
        const bool Up = WaitUntil([&] {
            return FDesktopProcess.state() == QProcess::Running
                && Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                       .contains("window id");
        },
                                  StartMs);
        if (!Up) {
            FError = QStringLiteral("openbox did not come up: ") + QString::fromLocal8Bit(FDesktopProcess.readAll());
            return false;
        }
        return true;
    }

    // mutter talks to a session bus: a private one, for it alone.
    DieWithParent(FBus);
    FBus.setProcessEnvironment(Environment);
    FBus.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    FBus.waitForStarted(StartMs);
    QByteArray Address;
    const QDeadlineTimer BusDeadline(StartMs);
    while (!Address.contains('\n') && !BusDeadline.hasExpired() && FBus.state() != QProcess::NotRunning) {
        FBus.waitForReadyRead(int(std::max<qint64>(1, BusDeadline.remainingTime())));
        Address += FBus.readAllStandardOutput();
    }
    if (!Address.contains('\n')) {
        FError = QStringLiteral("dbus-daemon gave no address");
        return false;
    }
    FBusAddress = QString::fromLatin1(Address.trimmed());
    Environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FBusAddress);
    FDesktopProcess.setProcessEnvironment(Environment);
    FDesktopProcess.start(QStringLiteral("mutter"), {QStringLiteral("--nested"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"), QStringLiteral("--wayland-display=") + WaylandSocket});
    FDesktopProcess.waitForStarted(StartMs);
    const QString Socket = RuntimeFolder() + QLatin1Char('/') + WaylandSocket;
    const bool Up = WaitUntil([&] { return FDesktopProcess.state() == QProcess::Running && QFile::exists(Socket); },
                              StartMs);
    if (!Up) {
        FError = QStringLiteral("mutter did not come up: ") + QString::fromLocal8Bit(FDesktopProcess.readAll().right(3000));
        return false;
    }
    return true;
}

QString TXSession::ConfigFolder() const
{
    return FHome.filePath(QStringLiteral("config"));
}

QString TXSession::StorePath() const
{
    return ConfigFolder() + QStringLiteral("/zorvak.ini");
}

QByteArray TXSession::StoreText() const
{
    QFile File(StorePath());
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

QString TXSession::StoredValue(const QString& Section, const QString& Name) const
{
    bool InSection = false;
    for (const QString& Line : QString::fromUtf8(StoreText()).split(QLatin1Char('\n'))) {
        if (Line.startsWith(QLatin1Char('['))) {
            InSection = Line.trimmed().compare(QLatin1Char('[') + Section + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype Equals = Line.indexOf(QLatin1Char('='));
        if (InSection && Equals > 0 && Line.left(Equals).compare(Name, Qt::CaseInsensitive) == 0)
            return Line.mid(Equals + 1);
    }
    return {};
}

bool TXSession::StartProgram(const QString& Program, const QProcessEnvironment& Extra)
{
    if (FDisplay.isEmpty()) {
        FError = QStringLiteral("no display");
        return false;
    }
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    // The test itself may run offscreen or inside a desktop session: the program must not.
    for (const char* Name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY"})
        Environment.remove(QString::fromLatin1(Name));
    if (Wayland()) {
        // Only the compositor: no way back to the X display.
        Environment.remove(QStringLiteral("DISPLAY"));
        Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        Environment.insert(QStringLiteral("WAYLAND_DISPLAY"), WaylandSocket);
        Environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FBusAddress);
    } else {
        Environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    }
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
    Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
    Environment.insert(Extra);

    DieWithParent(FProgram);
    FProgram.setProcessEnvironment(Environment);
    FProgram.setProcessChannelMode(QProcess::MergedChannels);
    FProgram.start(Program, {});
    if (!FProgram.waitForStarted(5000)) {
        FError = Program + QStringLiteral(" did not start: ") + FProgram.errorString();
        return false;
    }
    return true;
}

bool TXSession::ProgramRunning() const
{
    return FProgram.state() != QProcess::NotRunning;
}

void TXSession::StopProgram()
{
    Output();
    StopProcess(FProgram);
}

bool TXSession::WaitForExit(int TimeoutMs)
{
    return FProgram.state() == QProcess::NotRunning || FProgram.waitForFinished(TimeoutMs);
}

QString TXSession::Output()
{
    if (FProgram.state() != QProcess::NotRunning || FProgram.bytesAvailable())
        FOutput += FProgram.readAll();
    return QString::fromLocal8Bit(FOutput);
}

QByteArray TXSession::Run(const QString& Tool, const QStringList& Arguments, int TimeoutMs)
{
    QProcess Process;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    Process.setProcessEnvironment(Environment);
    Process.setStandardErrorFile(QProcess::nullDevice());
    Process.start(Tool, Arguments);
    if (!Process.waitForFinished(TimeoutMs)) {
        StopProcess(Process);
        return {};
    }
    return Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0 ? Process.readAllStandardOutput()
                                                                                   : QByteArray();
}

quint64 TXSession::WaitForWindow(const QString& Title, int TimeoutMs)
{
    quint64 Found = 0;
    const QString Pattern = QLatin1Char('^') + QRegularExpression::escape(Title) + QLatin1Char('$');
    WaitUntil([&] {
        const QByteArray Ids = Run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Pattern});
        Found = Ids.split('\n').value(0).trimmed().toULongLong();
        if (Found)
            return true;
        // The program's windows by their role (WM_WINDOW_ROLE), which xdotool does not search.
        const QByteArray Role = "\"" + Title.toUtf8() + "\"";
        for (const QByteArray& Id : Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"), QStringLiteral("^zorvak$")})
                                        .split('\n')) {
            const QByteArray Text = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(Id.trimmed()), QStringLiteral("WM_WINDOW_ROLE")});
            if (!Id.trimmed().isEmpty() && Text.trimmed().endsWith(Role)) {
                Found = Id.trimmed().toULongLong();
                return true;
            }
        }
        return false;
    },
              TimeoutMs);
    return Found;
}

QRect TXSession::WindowGeometry(quint64 Window)
{
    const QByteArray Text = Run(QStringLiteral("xdotool"),
                                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(Window)});
    QMap<QByteArray, int> Values;
    for (const QByteArray& Line : Text.split('\n')) {
        const qsizetype Equals = Line.indexOf('=');
        if (Equals > 0)
            Values[Line.left(Equals)] = Line.mid(Equals + 1).toInt();
    }
    if (!Values.contains("WIDTH"))
        return {};
    return QRect(Values["X"], Values["Y"], Values["WIDTH"], Values["HEIGHT"]);
}

quint64 TXSession::TransientFor(quint64 Window)
{
    // "WM_TRANSIENT_FOR(WINDOW): window id # 0x200005"
    const QByteArray Text = Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window), QStringLiteral("WM_TRANSIENT_FOR")});
    const qsizetype Hash = Text.indexOf('#');
    return Hash < 0 ? 0 : Text.mid(Hash + 1).trimmed().toULongLong(nullptr, 16);
}

QList<QSize> TXSession::IconSizes(quint64 Window)
{
    // "\tIcon (48 x 48):" before each picture.
    const QString Text = QString::fromLatin1(Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window), QStringLiteral("_NET_WM_ICON")}));
    QList<QSize> Sizes;
    static const QRegularExpression Heading(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    for (auto Match = Heading.globalMatch(Text); Match.hasNext();) {
        const auto Found = Match.next();
        Sizes << QSize(Found.captured(1).toInt(), Found.captured(2).toInt());
    }
    return Sizes;
}

bool TXSession::OverrideRedirect(quint64 Window)
{
    return Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(Window)})
        .contains("Override Redirect State: yes");
}

QPoint TXSession::FindMainWindow(const QImage& Shot)
{
    // The frame's outer black edge, its white light edge, the raised band, the dark edge,
    // the sunken well and the face (333 x 281).
    for (int Y = 0; Y + 281 <= Shot.height(); ++Y)
        for (int X = 0; X + 333 <= Shot.width(); ++X) {
            if (!Black(Shot.pixel(X, Y)) || (Shot.pixel(X + 1, Y + 1) & RGB_MASK) != (qRgb(255, 255, 255) & RGB_MASK))
                continue;
            if (Black(Shot.pixel(X + 332, Y)) && Black(Shot.pixel(X, Y + 280)) && Black(Shot.pixel(X + 332, Y + 280))
                && Black(Shot.pixel(X + 5, Y + 21)) && Face(Shot.pixel(X + 6, Y + 22))
                && Face(Shot.pixel(X + 327, Y + 274)) && Black(Shot.pixel(X + 328, Y + 275)))
                return QPoint(X, Y);
        }
    return QPoint(-1, -1);
}

QRect TXSession::FindPanelWindow(const QImage& Shot, QSize Size)
{
    const int W = Size.width();
    const int H = Size.height();
    for (int Y = 0; Y + H <= Shot.height(); ++Y)
        for (int X = 0; X + W <= Shot.width(); ++X) {
            if (!Black(Shot.pixel(X, Y)) || !Face(Shot.pixel(X + 1, Y + 1)))
                continue;
            if (Black(Shot.pixel(X + W - 1, Y)) && Black(Shot.pixel(X, Y + H - 1)) && Black(Shot.pixel(X + W - 1, Y + H - 1))
                && Black(Shot.pixel(X + W / 2, Y)) && Black(Shot.pixel(X + W / 2, Y + H - 1))
                && Black(Shot.pixel(X, Y + H / 2)) && Black(Shot.pixel(X + W - 1, Y + H / 2))
                && Face(Shot.pixel(X + W - 2, Y + H - 2)) && Face(Shot.pixel(X + 1, Y + H - 2))
                && Face(Shot.pixel(X + W - 2, Y + 1)))
                return QRect(X, Y, W, H);
        }
    return {};
}

QPoint TXSession::BlankCell(const QImage& Board, int Size)
{
    const int Cell = (200 - (Size - 1) * 2) / Size;
    QPoint Blank(-1, -1);
    for (int Row = 0; Row < Size; ++Row)
        for (int Col = 0; Col < Size; ++Col) {
            const QImage Face = Board.copy(Col * (Cell + 2), Row * (Cell + 2), Cell, Cell);
            bool Plain = true;
            for (int Y = 0; Y < Face.height() && Plain; ++Y)
                for (int X = 0; X < Face.width() && Plain; ++X)
                    Plain = Face.pixel(X, Y) == Face.pixel(0, 0);
            if (Plain) {
                if (Blank.x() >= 0)
                    return QPoint(-1, -1);
                Blank = QPoint(Col, Row);
            }
        }
    return Blank;
}

void TXSession::MoveMouse(QPoint At)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(At.x()), QString::number(At.y())});
}

void TXSession::MouseDown(int Button)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QString::number(Button)});
}

void TXSession::MouseUp(int Button)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QString::number(Button)});
}

void TXSession::Click(QPoint At, int Button)
{
    MoveMouse(At);
    Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(Button)});
}

void TXSession::Drag(QPoint From, QPoint To, const QString& HeldKey)
{
    MoveMouse(From);
    if (!HeldKey.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), HeldKey});
    MouseDown();
    constexpr int Steps = 4;
    for (int Step = 1; Step <= Steps; ++Step)
        MoveMouse(From + (To - From) * Step / Steps);
    MouseUp();
    if (!HeldKey.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), HeldKey});
}

void TXSession::Key(const QString& KeySym)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), KeySym});
}

QImage TXSession::Screenshot()
{
    const QByteArray Png = Run(QStringLiteral("import"),
                               {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    QImage Shot = QImage::fromData(Png, "PNG").convertToFormat(QImage::Format_RGB32);
    // The file is tagged sRGB; the tag alone would make it differ from an untagged picture
    // of the very same pixels.
    Shot.setColorSpace(QColorSpace());
    return Shot;
}

bool TXSession::WaitUntil(const std::function<bool()>& Condition, int TimeoutMs)
{
    const QDeadlineTimer Deadline(TimeoutMs);
    for (;;) {
        if (Condition())
            return true;
        if (Deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

void TXSession::StopProcess(QProcess& Process)
{
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.terminate();
    if (!Process.waitForFinished(3000)) {
        Process.kill();
        Process.waitForFinished(3000);
    }
}

void TXSession::Stop()
{
    Output();
    StopProcess(FProgram);
    StopProcess(FDesktopProcess);
    StopProcess(FBus);
    StopProcess(FServer);
}

void TXSession::NoteTestEnd()
{
    if (!QTest::currentTestFailed())
        return;
    FAnyFailed = true;
    Screenshot().save(QStringLiteral("failed_%1.png").arg(QString::fromLatin1(QTest::currentTestFunction())));
}

void TXSession::Finish()
{
    Stop();
    if (FAnyFailed)
        qInfo().noquote() << "program output:" << Output();
}
