/*
 * Runs a test display session and acts on the program under test from outside it. TXSession wraps
 * a TDesktopSession (FSession), which starts the display, supplies the program's environment and
 * the command prefix that runs it as the session's user. Input goes one of two ways: through
 * xdotool on an X display, or, when Headless(), through a D-Bus remote-desktop session whose
 * pointer position is tracked in FPointer. Windows are found and read with xdotool, xprop and
 * xwininfo, and screenshots come from import. The program's merged output is gathered into FOutput
 * on demand, for failure reports and as the Wayland protocol log that Locate reads. StartDisplay
 * must succeed first, since StartProgram and every external tool need FDisplay.
 */
#include "XSession.h"

#include <QColorSpace>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace {

// The tools MissingTools checks on PATH on top of those the desktop session reports for itself.
const QStringList Tools{QStringLiteral("xdotool"), QStringLiteral("import"), QStringLiteral("xprop")};

QStringList ToQt(const std::vector<std::string>& Strings)
{
    QStringList Result;
    for (const std::string& Entry : Strings)
        Result << QString::fromStdString(Entry);
    return Result;
}

// RemoteBus names the private connection to the session's bus: Remote opens it once, reuses it by
// name for each call, and Stop disconnects it.
const QString RemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString RemoteBus = QStringLiteral("zorvak-remote-desktop");
// Far past any screen: a move by it brings the pointer to the top-left corner.
constexpr double Far = 100000;

// The X keysym of a key's name, for the keys the tests press.
quint32 KeySymOf(const QString& Name)
{
    // A named key maps through this table; any other single character maps to its own code, so "W"
    // gives 87, and every other name gives 0.
    static const QMap<QString, quint32> Named{
        {QStringLiteral("Left"), 0xff51}, {QStringLiteral("Up"), 0xff52}, {QStringLiteral("Right"), 0xff53}, {QStringLiteral("Down"), 0xff54}, {QStringLiteral("Return"), 0xff0d}, {QStringLiteral("Escape"), 0xff1b}, {QStringLiteral("super"), 0xffeb}};
    if (Named.contains(Name))
        return Named[Name];
    return Name.size() == 1 ? Name[0].unicode() : 0;
}

// Should the test itself be killed, what it started goes too.
void DieWithParent(QProcess& Process)
{
    // The modifier runs in the child between fork and exec, so the death signal is tied to this
    // test process.
    Process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

// FScreen keeps the size for clamping headless pointer moves and for Locate's scan of the screen.
TXSession::TXSession(QSize Screen, TDesktop Desktop)
    : FScreen(Screen)
    , FSession(Desktop, Screen.width(), Screen.height())
{
}

TXSession::~TXSession()
{
    // Stop keeps the program's last output, ends it, drops the remote-desktop connection and stops
    // the display session.
    Stop();
}

QStringList TXSession::MissingTools(TDesktop Desktop, bool Monitors)
{
    // The desktop session's own missing needs come first, then any of Tools not found on PATH.
    QStringList Missing = ToQt(TDesktopSession::MissingTools(Desktop, Monitors));
    for (const QString& Tool : Tools)
        if (QStandardPaths::findExecutable(Tool).isEmpty())
            Missing << Tool;
    return Missing;
}

TDesktop TXSession::DesktopFromEnvironment()
{
    // Which desktop an unset or unknown ZORVAK_DESKTOP yields is decided by DesktopNamed.
    return TDesktopSession::DesktopNamed(qEnvironmentVariable("ZORVAK_DESKTOP").toStdString());
}

QString TXSession::DesktopName(TDesktop Desktop)
{
    return QString::fromStdString(TDesktopSession::Describe(Desktop));
}

void TXSession::SetMonitors(const QList<QRect>& Monitors, const QList<qreal>& Scales)
{
    // A monitor without a matching scale gets 1.0: three areas with two scales leave the third at
    // 1.0.
    std::vector<TMonitorArea> Areas;
    for (qsizetype I = 0; I < Monitors.size(); ++I)
        Areas.push_back({Monitors[I].x(), Monitors[I].y(), Monitors[I].width(), Monitors[I].height(), Scales.value(I, 1.0)});
    FSession.SetMonitors(Areas);
}

bool TXSession::StartDisplay()
{
    // On failure FDisplay stays empty, so StartProgram later refuses with "no display".
    if (!FSession.Start()) {
        FError = QString::fromStdString(FSession.Error());
        return false;
    }
    FDisplay = QString::fromStdString(FSession.Display());
    return true;
}

QString TXSession::ConfigFolder() const
{
    return QString::fromStdString(FSession.ConfigFolder());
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
    // The store is read afresh on each call; section headers and keys match case-insensitively and
    // the value is everything after the first '='. With "[OPTIONS]\ntopa=300", ("options", "topa")
    // gives "300"; a missing file, section or key gives an empty string. Keys are not trimmed, so
    // "topa = 3" does not match "topa".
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
    // Not the test's own platform or session: the session's, as the session's user.
    QProcessEnvironment Environment;
    // Each entry splits at its first '=', so a value may itself hold '='; Extra then overrides
    // entries of the same name.
    for (const QString& Entry : ToQt(FSession.ProgramEnvironment()))
        Environment.insert(Entry.section(QLatin1Char('='), 0, 0), Entry.section(QLatin1Char('='), 1));
    Environment.insert(Extra);
    // With WAYLAND_DEBUG the program logs its protocol messages, which land in FOutput through the
    // merged channel and feed ProtocolLog and Locate.
    if (Headless())
        Environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
    // The first word of RunAs becomes the program to start and the rest its arguments, with
    // Program last; an empty prefix starts Program itself.
    QStringList Command = ToQt(FSession.RunAs()) << Program;

    DieWithParent(FProgram);
    FProgram.setProcessEnvironment(Environment);
    FProgram.setProcessChannelMode(QProcess::MergedChannels);
    FProgram.start(Command.takeFirst(), Command);
    if (!FProgram.waitForStarted(5000)) {
        FError = Program + QStringLiteral(" did not start: ") + FProgram.errorString();
        return false;
    }
    return true;
}

// Runs swaymsg with the session's environment as the session's user; true only on a normal exit
// with code 0, and a run past 10 s is stopped and counts as failure.
bool TXSession::SwayCommand(const QString& Command)
{
    QProcess Sway;
    QProcessEnvironment Environment;
    for (const QString& Entry : ToQt(FSession.ProgramEnvironment()))
        Environment.insert(Entry.section(QLatin1Char('='), 0, 0), Entry.section(QLatin1Char('='), 1));
    QStringList Arguments = ToQt(FSession.RunAs()) << QStringLiteral("swaymsg") << Command;
    DieWithParent(Sway);
    Sway.setProcessEnvironment(Environment);
    Sway.start(Arguments.takeFirst(), Arguments);
    if (!Sway.waitForFinished(10000)) {
        StopProcess(Sway);
        return false;
    }
    return Sway.exitStatus() == QProcess::NormalExit && Sway.exitCode() == 0;
}

bool TXSession::ProgramRunning() const
{
    return FProgram.state() != QProcess::NotRunning;
}

void TXSession::StopProgram()
{
    // Output first, so what the program wrote before it is stopped stays in FOutput.
    Output();
    StopProcess(FProgram);
}

bool TXSession::WaitForExit(int TimeoutMs)
{
    // A program that has already ended gives true at once, without waiting.
    return FProgram.state() == QProcess::NotRunning || FProgram.waitForFinished(TimeoutMs);
}

void TXSession::Collect()
{
    // What the program wrote reaches QProcess only when asked for (or in an event loop).
    while (FProgram.state() == QProcess::Running && FProgram.waitForReadyRead(0))
        ;
    // After the program has ended, what QProcess still holds is read too; FOutput only ever grows,
    // which lets Locate look at just the part past a saved length.
    if (FProgram.state() != QProcess::NotRunning || FProgram.bytesAvailable())
        FOutput += FProgram.readAll();
}

QString TXSession::Output()
{
    Collect();
    return QString::fromLocal8Bit(FOutput);
}

// DISPLAY is added to the test's own environment and stderr is dropped. Standard output is
// returned only on a normal exit with code 0; a timeout or failure gives an empty array, which
// callers read as nothing found.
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
    // Anchored and escaped, so the title must match a window's whole name literally.
    const QString Pattern = QLatin1Char('^') + QRegularExpression::escape(Title) + QLatin1Char('$');
    WaitUntil([&] {
        const QByteArray Ids = Run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Pattern});
        // Empty output parses as 0, which sends the search on to the role check.
        Found = Ids.split('\n').value(0).trimmed().toULongLong();
        if (Found)
            return true;
        // The program's windows by their role (WM_WINDOW_ROLE), which xdotool does not search.
        const QByteArray Role = "\"" + Title.toUtf8() + "\"";
        // Each window of class name zorvak is asked for its role with xprop, whose answer ends in
        // the quoted title on a match; blank id lines are skipped.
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
    // The --shell form prints KEY=value lines; without WIDTH, as when the run fails, an empty
    // rectangle comes back.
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
    // The id after '#' is read as hex with its 0x prefix: "0x200005" gives 2097157. Without a '#',
    // when the window has no such property, the result is 0.
    return Hash < 0 ? 0 : Text.mid(Hash + 1).trimmed().toULongLong(nullptr, 16);
}

QList<QSize> TXSession::IconSizes(quint64 Window)
{
    // "\tIcon (48 x 48):" before each picture.
    const QString Text = QString::fromLatin1(Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window), QStringLiteral("_NET_WM_ICON")}));
    QList<QSize> Sizes;
    // One size per heading, in the order the pictures appear.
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

TWaylandLog TXSession::ProtocolLog()
{
    Collect();
    // The whole output so far is parsed anew on each call.
    return TWaylandLog(FOutput);
}

bool TXSession::Remote(const QString& Method, const QList<QVariant>& Arguments)
{
    // The first call sets up lazily: a connection to the session's bus, a new remote-desktop
    // session, then Start and a huge leftward and upward move so the real pointer matches FPointer
    // at (0,0). The nested Remote calls come after FRemoteSession is set, so they skip this block.
    if (FRemoteSession.isEmpty()) {
        QDBusConnection Bus = QDBusConnection::connectToBus(QString::fromStdString(FSession.BusAddress()), RemoteBus);
        const QDBusMessage Made = Bus.call(QDBusMessage::createMethodCall(RemoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                                                          RemoteDesktop, QStringLiteral("CreateSession")),
                                           QDBus::Block, 10000);
        if (Made.type() != QDBusMessage::ReplyMessage || Made.arguments().isEmpty()) {
            qWarning().noquote() << "no remote-desktop session:" << Made.errorMessage();
            return false;
        }
        FRemoteSession = Made.arguments().constFirst().value<QDBusObjectPath>().path();
        FPointer = QPoint(0, 0);
        // The session's pointer starts anywhere: into the corner with it.
        if (!Remote(QStringLiteral("Start"), {}) || !Remote(QStringLiteral("NotifyPointerMotionRelative"), {-Far, -Far}))
            return false;
    }
    QDBusMessage Call = QDBusMessage::createMethodCall(RemoteDesktop, FRemoteSession, RemoteDesktop + QStringLiteral(".Session"), Method);
    Call.setArguments(Arguments);
    // The connection opened above, found again by its name.
    const QDBusMessage Reply = QDBusConnection(RemoteBus).call(Call, QDBus::Block, 10000);
    if (Reply.type() != QDBusMessage::ReplyMessage)
        qWarning().noquote() << "remote desktop:" << Method << Reply.errorMessage();
    return Reply.type() == QDBusMessage::ReplyMessage;
}

void TXSession::RemoteKey(const QString& KeySym, bool Pressed)
{
    Remote(QStringLiteral("NotifyKeyboardKeysym"), {KeySymOf(KeySym), Pressed});
}

QPoint TXSession::Locate(int Surface)
{
    // Row by row until the compositor tells the program that the pointer entered the surface;
    // one pixel further, it tells the pointer's place on the surface, which gives the corner.
    const QRegularExpression Entered(QStringLiteral("wl_pointer[@#]\\d+\\.enter\\(\\d+, wl_surface[@#]%1,").arg(Surface));
    // Probes sit at the middle of 30-pixel cells, from (15,15) onward, row by row. Only output
    // written after each move is searched for an enter event on this surface.
    constexpr int Step = 30;
    for (int Y = Step / 2; Y < FScreen.height(); Y += Step)
        for (int X = Step / 2; X < FScreen.width(); X += Step) {
            Collect();
            const qsizetype Seen = FOutput.size();
            MoveMouse(QPoint(X, Y));
            QThread::msleep(15);
            Collect();
            if (!Entered.match(QString::fromUtf8(FOutput.mid(Seen))).hasMatch())
                continue;
            // One pixel further right, the next pointer event carries the surface-local position;
            // it is awaited for up to 3 s. Pointer at (46,15) with local position (6,5) gives the
            // corner (40,10). If the latest event names another surface, the scan goes on; no
            // entry anywhere gives (-1,-1).
            const int Events = ProtocolLog().PointerEvents();
            MoveMouse(QPoint(X + 1, Y));
            TWaylandLog Log = ProtocolLog();
            WaitUntil([&] {
                Log = ProtocolLog();
                return Log.PointerEvents() > Events;
            },
                      3000);
            if (Log.PointerSurface() != Surface)
                continue;
            return FPointer - Log.PointerAt();
        }
    return QPoint(-1, -1);
}

void TXSession::MoveMouse(QPoint At)
{
    // Headless moves are relative to FPointer, which changes only when the call succeeds. From
    // (100,100), a target of (2000,50) on a 1024-wide screen clamps to (1023,50) and sends
    // (923,-50).
    if (Headless()) {
        // The pointer stays on the screen.
        At = QPoint(std::clamp(At.x(), 0, FScreen.width() - 1), std::clamp(At.y(), 0, FScreen.height() - 1));
        if (Remote(QStringLiteral("NotifyPointerMotionRelative"), {double(At.x() - FPointer.x()), double(At.y() - FPointer.y())}))
            FPointer = At;
        return;
    }
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(At.x()), QString::number(At.y())});
}

namespace {

// The kernel's code of a mouse button (BTN_LEFT, BTN_MIDDLE, BTN_RIGHT), by X's number.
int ButtonCode(int Button)
{
    // X's 3 gives the right button, 2 the middle, and any other number, 1 included, the left.
    return Button == 3 ? 0x111 : Button == 2 ? 0x112
                                             : 0x110;
}

} // namespace

void TXSession::MouseDown(int Button)
{
    if (Headless()) {
        Remote(QStringLiteral("NotifyPointerButton"), {ButtonCode(Button), true});
        return;
    }
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QString::number(Button)});
}

void TXSession::MouseUp(int Button)
{
    if (Headless()) {
        Remote(QStringLiteral("NotifyPointerButton"), {ButtonCode(Button), false});
        return;
    }
    Run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QString::number(Button)});
}

void TXSession::Click(QPoint At, int Button)
{
    MoveMouse(At);
    // The remote session has no click, so press and release go separately.
    if (Headless()) {
        MouseDown(Button);
        MouseUp(Button);
        return;
    }
    Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(Button)});
}

void TXSession::Drag(QPoint From, QPoint To, const QString& HeldKey)
{
    MoveMouse(From);
    // The key stays held over the whole drag, from before the press to after the release.
    if (!HeldKey.isEmpty() && Headless())
        RemoteKey(HeldKey, true);
    else if (!HeldKey.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), HeldKey});
    MouseDown();
    // Four moves at quarter steps: from (0,0) to (100,40) they reach (25,10), (50,20), (75,30) and
    // (100,40).
    constexpr int Steps = 4;
    for (int Step = 1; Step <= Steps; ++Step)
        MoveMouse(From + (To - From) * Step / Steps);
    MouseUp();
    if (!HeldKey.isEmpty() && Headless())
        RemoteKey(HeldKey, false);
    else if (!HeldKey.isEmpty())
        Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), HeldKey});
}

void TXSession::Key(const QString& KeySym)
{
    // A key press is a keysym down and then up.
    if (Headless()) {
        RemoteKey(KeySym, true);
        RemoteKey(KeySym, false);
        return;
    }
    Run(QStringLiteral("xdotool"), {QStringLiteral("key"), KeySym});
}

QImage TXSession::Screenshot()
{
    // The whole root window, as PNG on standard output; when the run fails the empty data gives a
    // null image.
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
    // The condition is tried before the deadline is checked, so it runs at least once even with no
    // time, and once more after each 50 ms sleep.
    const QDeadlineTimer Deadline(TimeoutMs);
    for (;;) {
        if (Condition())
            return true;
        if (Deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

// Terminate first, then after 3 s kill, waiting up to 3 s more.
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
    if (!FRemoteSession.isEmpty()) {
        // Clearing FRemoteSession makes a later Remote call build a new session.
        QDBusConnection::disconnectFromBus(RemoteBus);
        FRemoteSession.clear();
    }
    FSession.Stop();
}

void TXSession::NoteTestEnd()
{
    // Only a failed test leaves a screenshot, named after its function, such as
    // failed_konecStoresThePlace.png.
    if (!QTest::currentTestFailed())
        return;
    FAnyFailed = true;
    Screenshot().save(QStringLiteral("failed_%1.png").arg(QString::fromLatin1(QTest::currentTestFunction())));
}

void TXSession::Finish()
{
    Stop();
    // The program's collected output is printed only when some test failed.
    if (FAnyFailed)
        qInfo().noquote() << "program output:" << Output();
}
