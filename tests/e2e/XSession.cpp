#include "XSession.h"

#include <QColorSpace>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QStringList Tools{QStringLiteral("xdotool"), QStringLiteral("import"), QStringLiteral("xprop")};

QStringList ToQt(const std::vector<std::string>& Strings)
{
    QStringList Result;
    for (const std::string& Entry : Strings)
        Result << QString::fromStdString(Entry);
    return Result;
}

// Should the test itself be killed, what it started goes too.
void DieWithParent(QProcess& Process)
{
    Process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

TXSession::TXSession(QSize Screen, TDesktop Desktop)
    : FScreen(Screen)
    , FSession(Desktop, Screen.width(), Screen.height())
{
}

TXSession::~TXSession()
{
    Stop();
}

QStringList TXSession::MissingTools(TDesktop Desktop, bool Monitors)
{
    QStringList Missing = ToQt(TDesktopSession::MissingTools(Desktop, Monitors));
    for (const QString& Tool : Tools)
        if (QStandardPaths::findExecutable(Tool).isEmpty())
            Missing << Tool;
    return Missing;
}

TDesktop TXSession::DesktopFromEnvironment()
{
    return TDesktopSession::DesktopNamed(qEnvironmentVariable("ZORVAK_DESKTOP").toStdString());
}

QString TXSession::DesktopName(TDesktop Desktop)
{
    return QString::fromStdString(TDesktopSession::Describe(Desktop));
}

void TXSession::SetMonitors(const QList<QRect>& Monitors, const QList<qreal>& Scales)
{
    std::vector<TMonitorArea> Areas;
    for (qsizetype I = 0; I < Monitors.size(); ++I)
        Areas.push_back({Monitors[I].x(), Monitors[I].y(), Monitors[I].width(), Monitors[I].height(), Scales.value(I, 1.0)});
    FSession.SetMonitors(Areas);
}

bool TXSession::StartDisplay()
{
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
    for (const QString& Entry : ToQt(FSession.ProgramEnvironment()))
        Environment.insert(Entry.section(QLatin1Char('='), 0, 0), Entry.section(QLatin1Char('='), 1));
    Environment.insert(Extra);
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
    FSession.Stop();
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
