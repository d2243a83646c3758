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

const QStringList Tools{QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("import")};

// Should the test itself be killed, what it started goes too.
void DieWithParent(QProcess& Process)
{
    Process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

TXSession::TXSession(QSize Screen)
    : FScreen(Screen)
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

QStringList TXSession::MissingTools()
{
    QStringList Missing;
    for (const QString& Tool : Tools)
        if (QStandardPaths::findExecutable(Tool).isEmpty())
            Missing << Tool;
    return Missing;
}

bool TXSession::StartDisplay()
{
    DieWithParent(FServer);
    FServer.setProcessChannelMode(QProcess::SeparateChannels);
    FServer.setStandardErrorFile(QProcess::nullDevice());
    // The server picks a free display and writes its number to our end of its stdout once
    // it takes clients.
    FServer.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(FScreen.width()).arg(FScreen.height()),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                   // A program started again right after its previous run must find the
                   // server still taking clients.
                   QStringLiteral("-noreset")});
    if (!FServer.waitForStarted(5000)) {
        FError = QStringLiteral("Xvfb did not start: ") + FServer.errorString();
        return false;
    }
    QByteArray Number;
    const QDeadlineTimer Deadline(10000);
    while (!Number.contains('\n') && !Deadline.hasExpired() && FServer.state() == QProcess::Running) {
        FServer.waitForReadyRead(int(std::max<qint64>(1, Deadline.remainingTime())));
        Number += FServer.readAllStandardOutput();
    }
    if (!Number.contains('\n')) {
        FError = QStringLiteral("Xvfb gave no display number");
        StopProcess(FServer);
        return false;
    }
    FDisplay = QLatin1Char(':') + QString::fromLatin1(Number.trimmed());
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
    Environment.insert(QStringLiteral("DISPLAY"), FDisplay);
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigFolder());
    Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FHome.filePath(QStringLiteral("runtime")));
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
        return Found != 0;
    }, TimeoutMs);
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

void TXSession::Drag(QPoint From, QPoint To)
{
    MoveMouse(From);
    MouseDown();
    constexpr int Steps = 4;
    for (int Step = 1; Step <= Steps; ++Step)
        MoveMouse(From + (To - From) * Step / Steps);
    MouseUp();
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
