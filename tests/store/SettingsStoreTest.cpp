/*
 * Tests the settings store against a real file system. Before each slot, init points
 * XDG_CONFIG_HOME at a folder that does not exist yet inside a fresh temporary directory. The slot
 * then opens one or more TSettingsStore objects on the same name and checks both what they return
 * and the exact bytes left on disk. Helpers in the anonymous namespace fork child writers and lock
 * holders and build tmpfs, loop ext4 and FUSE FAT mounts for cases that need them. When a test
 * cannot set itself up, MISSING skips it, or fails it under CI. Many tests also inspect the
 * store's side files, the file name plus ".lock" and plus ".tmp".
 */
#include "store/SettingsStore.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/support/FileSizeCap.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The one name every store here opens; IniPath and the literal paths in the tests expect the file
// to be called exactly this.
const std::string StoreName = "zorvak.ini";

// Reads the whole file as raw bytes. When the file is missing or cannot be opened, nothing is
// inserted and the result is an empty string, so callers cannot tell an empty file from an absent
// one.
std::string FileBytes(const QString& Path)
{
    std::ifstream In(Path.toStdString(), std::ios::binary);
    std::ostringstream Out;
    Out << In.rdbuf();
    return Out.str();
}

// Truncates or creates the file and writes Bytes in binary mode, so \r and \0 land as given. The
// folder must already exist, which is why SetIni makes it first.
void SetFileBytes(const QString& Path, const std::string& Bytes)
{
    std::ofstream Out(Path.toStdString(), std::ios::binary | std::ios::trunc);
    Out << Bytes;
}

// Keeps QCOMPARE messages short: a text over 80 bytes is shown only by its length, e.g. a 100-byte
// text becomes "<100 bytes>", while shorter ones are shown as they are.
QString Shown(const std::string& Text)
{
    return Text.size() > 80 ? QString("<%1 bytes>").arg(Text.size()) : QString::fromStdString(Text);
}

// Runs Body in a child process and returns its exit status; an exception in the
// child counts as a failure.
pid_t Spawn(const std::function<void()>& Body)
{
    // The child starts with a copy of the parent's memory. Whatever Body captured by reference
    // therefore holds the values it had at the moment of the fork.
    pid_t Child = ::fork();
    if (Child == 0) {
        // The status stays 0 unless Body throws. The child leaves through _exit, so it runs no
        // exit handlers and does not flush its copy of the parent's stdio buffers.
        int Status = 0;
        try {
            Body();
        } catch (...) {
            Status = 1;
        }
        ::_exit(Status);
    }
    // The parent gets the child's pid, or -1 when fork failed. The exit status itself has to be
    // collected with waitpid, as ExitedCleanly does.
    return Child;
}

// Two writers that write without a pause share a lock that is not fair: on a busy
// machine one may wait out its two seconds while the other writes on. Such a write
// changes nothing and is made again; no write may be lost, however long it takes.
void WriteOnceTheLockIsFree(const std::function<void()>& Write)
{
    // Retries last at most two minutes of steady-clock time; after that the last error is thrown
    // on to the caller.
    const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (;;) {
        try {
            Write();
            return;
        } catch (const EStoreError& Error) {
            // Only an error whose message begins with "Failed to set data for '" is retried (rfind
            // at position 0 tests for that prefix). Any other error is thrown at once, and so is
            // this one once GiveUp has passed.
            if (std::string(Error.what()).rfind("Failed to set data for '", 0) != 0
                || std::chrono::steady_clock::now() > GiveUp)
                throw;
        }
    }
}

bool ExitedCleanly(pid_t Child)
{
    int Status = 0;
    // True only when the child was reaped, ended normally and returned 0. A death by signal, a
    // nonzero status or a failed waitpid all give false.
    return ::waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// FollowLinks picks stat, which describes the final target, or lstat, which describes the link
// itself. On failure the struct stays zeroed with st_ino 0, which the tests can compare against.
struct stat StatOf(const QString& Path, bool FollowLinks = true)
{
    struct stat Info = {};
    const QByteArray Name = Path.toLocal8Bit();
    if ((FollowLinks ? ::stat(Name.constData(), &Info) : ::lstat(Name.constData(), &Info)) != 0)
        Info.st_ino = 0;
    return Info;
}

QString LinkText(const QString& Path)
{
    char Target[4096];
    // readlink does not add a terminating zero, so Length gives the text's size. A path that is no
    // link, or that does not exist, yields an empty QString.
    const ssize_t Length = ::readlink(Path.toLocal8Bit().constData(), Target, sizeof Target);
    return Length < 0 ? QString() : QString::fromLocal8Bit(Target, Length);
}

// Bytes this process has read from files so far.
qint64 BytesRead()
{
    // Linux's per-process I/O counters. rchar counts every byte handed out by read-like calls,
    // including those served from the page cache, so it measures what the process asked for rather
    // than disk traffic.
    std::ifstream Io("/proc/self/io");
    std::string Key;
    qint64 Value = -1;
    // Each line is a key with a colon, followed by a number. The result is -1 when the file cannot
    // be read or has no rchar line, and the one caller checks for that.
    while (Io >> Key >> Value)
        if (Key == "rchar:")
            return Value;
    return -1;
}

// Another process that holds the store's write lock until released, or for five
// seconds at most, so that a writer that waits without limit still comes back.
class TLockHolder {
public:
    // Two pipes coordinate parent and child. The child writes one byte on Ready once it holds the
    // lock. The parent keeps the write end of FRelease, and closing it ends the child's wait. If
    // either pipe cannot be made, no child is started and Locked stays false.
    explicit TLockHolder(const QString& LockPath)
    {
        int Ready[2];
        if (::pipe(Ready) != 0 || ::pipe(FRelease) != 0)
            return;
        const QByteArray Path = LockPath.toLocal8Bit();
        // A failed fork leaves FChild at -1, so Release and StillHolding treat the holder as
        // having no child.
        FChild = ::fork();
        if (FChild == 0) {
            ::close(Ready[0]);
            ::close(FRelease[1]);
            // The child creates the lock file if needed and blocks in flock until it holds the
            // lock exclusively. An flock lock belongs to the open file, so it ends when the child
            // exits, including when the child is killed.
            const int Fd = ::open(Path.constData(), O_RDWR | O_CREAT, 0600);
            if (Fd < 0 || ::flock(Fd, LOCK_EX) != 0)
                ::_exit(1);
            // The byte is written only after flock has returned, so the parent's read proves that
            // the lock is already held.
            if (::write(Ready[1], "x", 1) != 1)
                ::_exit(1);
            // poll returns either when the parent's end of FRelease is closed (a hang-up on the
            // pipe) or after 5000 ms, whichever comes first. Exiting then drops the lock.
            pollfd Wait{FRelease[0], POLLIN, 0};
            ::poll(&Wait, 1, 5000);
            ::_exit(0);
        }
        ::close(Ready[1]);
        ::close(FRelease[0]);
        // The parent closed its copy of Ready[1] first. So if the child dies before writing, read
        // sees end of file and returns 0, and FLocked becomes false instead of the read blocking.
        char Byte;
        FLocked = ::read(Ready[0], &Byte, 1) == 1;
        ::close(Ready[0]);
    }
    // Releasing in the destructor means no holder child, and no held lock, outlives the test that
    // made it.
    ~TLockHolder() { Release(); }

    bool Locked() const { return FLocked; }
    // waitpid with WNOHANG returns 0 only while the child is still running, that is, still holding
    // the lock. If the child has already ended, this call reaps it.
    bool StillHolding() const { return FChild > 0 && ::waitpid(FChild, nullptr, WNOHANG) == 0; }
    // Closing the last write end wakes the child. Waiting for it means the lock is really gone
    // when Release returns. FChild is set to -1, so a second call, including the one from the
    // destructor, does nothing.
    void Release()
    {
        if (FChild <= 0)
            return;
        ::close(FRelease[1]);
        ::waitpid(FChild, nullptr, 0);
        FChild = -1;
    }

private:
    // The pid of the holding child; -1 when there is none or it has been released.
    pid_t FChild = -1;
    // FRelease[0] is read by the child, FRelease[1] is kept by the parent; both start at -1.
    int FRelease[2] = {-1, -1};
    bool FLocked = false;
};

// A small tmpfs of its own that can be made read-only; needs the right to mount.
class TScratchMount {
public:
    // The mount point is created first. Mounting needs the right to mount (CAP_SYS_ADMIN), so
    // without it Mounted reports false and the caller skips. The first argument is only the source
    // name that mount tables show for the tmpfs.
    explicit TScratchMount(const QString& Path)
        : FPath(Path.toLocal8Bit())
    {
        QDir().mkpath(Path);
        FMounted = ::mount("zorvak-test", FPath.constData(), "tmpfs", 0, "size=1m") == 0;
    }
    // MNT_DETACH unmounts lazily, which succeeds even while files on the mount are still open.
    ~TScratchMount()
    {
        if (FMounted)
            ::umount2(FPath.constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    // Remounts the same tmpfs read-only with the same size option. Files already there stay
    // readable, and any later create or write on them fails.
    bool MakeReadOnly()
    {
        return ::mount(nullptr, FPath.constData(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
    }

private:
    QByteArray FPath;
    bool FMounted = false;
};

// Runs a system tool to its end; false when it cannot be started or fails, with
// what it said in Output.
bool RunTool(const QString& Tool, const QStringList& Arguments, QString& Output)
{
    // Looks on PATH first. Only if the tool is not found there does it also try /usr/sbin and
    // /sbin, where tools such as losetup and mkfs often live but which an ordinary PATH may lack.
    const QString Program = QStandardPaths::findExecutable(Tool).isEmpty()
        ? QStandardPaths::findExecutable(Tool, {"/usr/sbin", "/sbin"})
        : QStandardPaths::findExecutable(Tool);
    if (Program.isEmpty()) {
        Output = Tool + " is not installed";
        return false;
    }
    QProcess Process;
    Process.start(Program, Arguments);
    // Waits up to 60 seconds. A tool still running after that counts as failed, although whatever
    // it printed is still collected.
    const bool Done = Process.waitForFinished(60000);
    // Standard output then standard error, joined and trimmed. Trimming matters: the trailing
    // newline of losetup --show would otherwise stay in the device name that TCoarseExt4 passes to
    // mount.
    Output = QString::fromLocal8Bit(Process.readAllStandardOutput() + Process.readAllStandardError()).trimmed();
    return Done && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}

// A file system image mounted below a folder for as long as its holder lives; Why
// tells what kept it from being mounted. Needs root.
class TImageMount {
public:
    // Lazily unmounts whatever a subclass managed to mount; nothing happens when mounting failed.
    ~TImageMount()
    {
        if (FMounted)
            ::umount2(FPath.constData(), MNT_DETACH);
    }
    // Copying is forbidden because two copies would each unmount the same folder.
    TImageMount(const TImageMount&) = delete;
    TImageMount& operator=(const TImageMount&) = delete;

    bool Mounted() const { return FMounted; }
    QString Path() const { return QString::fromLocal8Bit(FPath); }
    const QString& Why() const { return FWhy; }

protected:
    // Only subclasses construct this. The mount point is recorded here, while FMounted stays false
    // until a subclass's mount succeeds.
    explicit TImageMount(const QString& MountPoint)
        : FPath(MountPoint.toLocal8Bit())
    {}

    // The image of Bytes made by Mkfs, and the folder to mount it on.
    bool MakeImage(const QString& Image, qint64 Bytes, const QString& Mkfs, const QStringList& Options)
    {
        // Makes the mount folder, creates the image file and resizes it to Bytes. Any failure
        // among the three is reported as the same "cannot make the image" reason.
        QFile File(Image);
        if (!QDir().mkpath(Path()) || !File.open(QIODevice::WriteOnly) || !File.resize(Bytes)) {
            FWhy = "cannot make the image " + Image;
            return false;
        }
        File.close();
        QString Output;
        // The image path comes last, after the tool's options.
        if (!RunTool(Mkfs, Options + QStringList{Image}, Output)) {
            FWhy = Mkfs + ": " + Output;
            return false;
        }
        return true;
    }

    QByteArray FPath;
    // Set only by subclasses, and read by the destructor and by Mounted.
    bool FMounted = false;
    // Stays empty while set-up works; tests pass it to MISSING as the reason for a skip or
    // failure.
    QString FWhy;
};

// An ext4 with one-second timestamps (128-byte inodes) on a loop device of its
// own, mounted below Folder. The device is detached as soon as it is mounted, so
// the unmount frees it.
class TCoarseExt4 : public TImageMount {
public:
    explicit TCoarseExt4(const QString& Folder)
        : TImageMount(Folder + "/ext4")
    {
        QString Output;
        const QString Image = Folder + "/ext4.img";
        // 8 << 20 gives an 8 MiB image. -F lets mkfs.ext4 work on a plain file, -q silences it,
        // and -I 128 asks for 128-byte inodes.
        if (!MakeImage(Image, 8 << 20, "mkfs.ext4", {"-q", "-F", "-I", "128"}))
            return;
        // --find picks a free loop device and attaches the image; --show prints the device's name,
        // which ends up in Output.
        if (!RunTool("losetup", {"--find", "--show", Image}, Output)) {
            FWhy = "no loop device: " + Output;
            return;
        }
        const QByteArray Device = Output.toLocal8Bit();
        // Output now holds the trimmed device path; FPath is the ext4 folder below Folder.
        FMounted = ::mount(Device.constData(), FPath.constData(), "ext4", 0, nullptr) == 0;
        if (!FMounted)
            FWhy = QString("mounting %1: %2").arg(Output, QString::fromLocal8Bit(std::strerror(errno)));
        // The argument list is built from Output before RunTool overwrites it, so the detach names
        // the right device. It also runs when the mount failed, so no loop device stays attached.
        RunTool("losetup", {"--detach", Output}, Output);
    }
};

// A FAT32 of 64 MiB mounted below Folder by the FUSE driver fusefat, as a USB stick
// or a synced folder may be: it keeps neither owners nor modes.
class TFuseFat : public TImageMount {
public:
    explicit TFuseFat(const QString& Folder)
        : TImageMount(Folder + "/fat")
    {
        QString Output;
        const QString Image = Folder + "/fat.img";
        // Checks for a usable /dev/fuse before spending time on a 64 MiB image.
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            FWhy = "no /dev/fuse";
            return;
        }
        // 64 << 20 bytes, with -F 32 asking mkfs.vfat for a FAT32 layout.
        if (!MakeImage(Image, 64 << 20, "mkfs.vfat", {"-F", "32"}))
            return;
        // Whether the folder counts as mounted rests only on fusefat's exit status.
        FMounted = RunTool("fusefat", {"-o", "rw+", Image, Path()}, Output);
        if (!FMounted)
            FWhy = "fusefat: " + Output;
    }
};

// A test that cannot set itself up skips, except under CI, where it fails: there a
// skip would hide that the check never ran. The caller returns when this is true.
bool Missing(bool Ready, const QString& Why, const char* File, int Line)
{
    // A set-up that worked costs nothing: no result is recorded and the test goes on.
    if (Ready)
        return false;
    // The message is kept in a local QByteArray so that the char pointer stays valid during the
    // call.
    const QByteArray Message = Why.toLocal8Bit();
    // Only an environment value of exactly "true" turns the skip into a failure.
    if (qgetenv("CI") == "true")
        QTest::qFail(Message.constData(), File, Line);
    else
        QTest::qSkip(Message.constData(), File, Line);
    return true;
}
// Passes the caller's file and line, so the skip or failure is reported at the test that asked,
// not inside Missing.
#define MISSING(Ready, Why) Missing((Ready), (Why), __FILE__, __LINE__)

} // namespace

// Each private slot is one test. QtTest calls init before each slot and cleanup after it, and does
// so once per data row.
class TSettingsStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FTemp;
    // The environment as it was before the test, put back by cleanup, because the tests change
    // both HOME and XDG_CONFIG_HOME.
    QByteArray FOldConfig, FOldHome;

    // A folder that does not exist yet: opening the store must make it.
    QString Folder() const { return FTemp->path() + "/config/sub"; }
    // The path every test expects the store to use while XDG_CONFIG_HOME is Folder(): the store
    // puts its file directly inside that folder.
    QString IniPath() const { return Folder() + "/zorvak.ini"; }
    // Makes the folder first, because SetFileBytes cannot create one.
    void SetIni(const std::string& Bytes)
    {
        QDir().mkpath(Folder());
        SetFileBytes(IniPath(), Bytes);
    }

private slots:
    void init()
    {
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        FOldHome = qgetenv("HOME");
        // A fresh temporary directory for every test and row, so no file from one test is seen by
        // the next.
        FTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(FTemp->isValid());
        // Points the store at Folder(), which does not exist yet.
        qputenv("XDG_CONFIG_HOME", Folder().toUtf8());
    }

    void cleanup()
    {
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        qputenv("HOME", FOldHome);
        // Dropping the QTemporaryDir deletes it together with everything the test left in it,
        // after the environment has been restored.
        FTemp.reset();
    }

    void openingCreatesAnEmptyStoreThatReadsDoNotTouch()
    {
        TSettingsStore Store(StoreName);
        // FileName gives the full path the store built from XDG_CONFIG_HOME.
        QCOMPARE(QString::fromStdString(Store.FileName()), IniPath());
        QVERIFY(QFileInfo(IniPath()).isFile());
        QCOMPARE(QFileInfo(IniPath()).size(), 0);
        // Whatever other bits the new file has, others may neither read nor write it.
        QCOMPARE(QFileInfo(IniPath()).permissions() & (QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());

        // Each name read here is absent, so every read returns the default it was given.
        QCOMPARE(Store.ReadInteger("OPTIONS", "topa", 150), 150);
        QCOMPARE(Store.ReadInteger("OPTIONS", "lefta", 200), 200);
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 4);
        for (const char* Name : {"bestL", "bestS", "bestT"})
            QCOMPARE(Store.ReadString("options", Name, "Anonymní"), std::string("Anonymní"));
        for (const char* Name : {"bestLi", "bestSi", "bestTi"})
            QCOMPARE(Store.ReadInteger("options", Name, 999), 999);
        // Reads alone leave the new file at zero bytes.
        QCOMPARE(FileBytes(IniPath()), std::string());

        // Opening again keeps what is there.
        Store.WriteInteger("options", "obtiz", 3);
        // A second store opened on a file that already has content leaves that content byte for
        // byte, with the header line followed by name=value.
        TSettingsStore Again(StoreName);
        QCOMPARE(FileBytes(IniPath()), std::string("[options]\nobtiz=3\n"));
    }

    void oneRunLeavesAReadableFile()
    {
        TSettingsStore Store(StoreName);
        Store.WriteInteger("options", "obtiz", 5);
        Store.WriteString("options", "BestT", "Jan Novák");
        Store.WriteInteger("options", "BestTi", 61);
        Store.WriteInteger("OPTIONS", "topa", -20);
        Store.WriteInteger("OPTIONS", "lefta", 300);
        // Writes to "OPTIONS" join the section first made as "options": section names compare
        // without case, and the first spelling is the one kept. No blank line appears within one
        // section.
        QCOMPARE(FileBytes(IniPath()), std::string("[options]\n"
                                                   "obtiz=5\n"
                                                   "BestT=Jan Novák\n"
                                                   "BestTi=61\n"
                                                   "topa=-20\n"
                                                   "lefta=300\n"));
        QCOMPARE(QFileInfo(IniPath()).permissions() & (QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void openingReportsNothing_data()
    {
        QTest::addColumn<QString>("Blocker");
        // Each row blocks opening differently: a regular file where the config folder must go, or
        // a folder where zorvak.ini must go.
        QTest::newRow("folder is a file") << "config";
        QTest::newRow("file is a folder") << "config/sub/zorvak.ini";
    }

    void openingReportsNothing()
    {
        QFETCH(QString, Blocker);
        if (Blocker == "config")
            SetFileBytes(FTemp->path() + "/config", "not a folder");
        else
            QVERIFY(QDir().mkpath(FTemp->path() + "/" + Blocker));

        // Construction must not throw in either case, and reads still return their defaults.
        TSettingsStore Store(StoreName);
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 4);
        QCOMPARE(Store.ReadString("options", "bestL", "Anonymní"), std::string("Anonymní"));
    }

    void folderFollowsTheXdgRule_data()
    {
        QTest::addColumn<bool>("Set");
        QTest::addColumn<QString>("Config");
        QTest::addColumn<QString>("Expected");
        // Rows: an absolute XDG_CONFIG_HOME is used as given, and a trailing slash adds no extra
        // separator. Unset, empty or relative values fall back to HOME/.config.
        QTest::newRow("set") << true << "/elsewhere/cfg"
                             << "/elsewhere/cfg/zorvak.ini";
        QTest::newRow("trailing slash") << true << "/elsewhere/cfg/"
                                        << "/elsewhere/cfg/zorvak.ini";
        QTest::newRow("unset") << false << ""
                               << "HOME/.config/zorvak.ini";
        QTest::newRow("empty") << true << ""
                               << "HOME/.config/zorvak.ini";
        QTest::newRow("relative is ignored") << true << "cfg"
                                             << "HOME/.config/zorvak.ini";
    }

    void folderFollowsTheXdgRule()
    {
        QFETCH(bool, Set);
        QFETCH(QString, Config);
        QFETCH(QString, Expected);
        const QString Home = FTemp->path() + "/home";
        qputenv("HOME", Home.toUtf8());
        // Absolute row values are moved under the temporary directory, e.g. "/elsewhere/cfg"
        // becomes the temporary path followed by /elsewhere/cfg. Relative and empty values are set
        // exactly as written.
        if (Set)
            qputenv("XDG_CONFIG_HOME", Config.startsWith('/') ? (FTemp->path() + Config).toUtf8() : Config.toUtf8());
        else
            qunsetenv("XDG_CONFIG_HOME");
        // "HOME" is a placeholder. mid(4) drops those four letters, so "HOME/.config/zorvak.ini"
        // becomes the test's home folder followed by /.config/zorvak.ini.
        Expected = Expected.startsWith("HOME") ? Home + Expected.mid(4) : FTemp->path() + Expected;

        TSettingsStore Store(StoreName);
        QCOMPARE(QString::fromStdString(Store.FileName()), Expected);
        // The file really exists afterwards, so missing folders such as home/.config were created
        // too.
        QVERIFY(QFileInfo(Expected).isFile());
    }

    void writesIntegersAsDecimal_data()
    {
        QTest::addColumn<int>("Value");
        QTest::addColumn<QString>("Text");
        // The rows cover the sign, zero and both ends of int, e.g. INT_MIN must come out as
        // "-2147483648".
        QTest::newRow("negative") << -5 << "-5";
        QTest::newRow("zero") << 0 << "0";
        QTest::newRow("positive") << 150 << "150";
        QTest::newRow("largest") << INT_MAX << "2147483647";
        QTest::newRow("smallest") << INT_MIN << "-2147483648";
    }

    void writesIntegersAsDecimal()
    {
        QFETCH(int, Value);
        QFETCH(QString, Text);
        TSettingsStore Store(StoreName);
        Store.WriteInteger("OPTIONS", "topa", Value);
        // The header keeps the spelling that created it, and the value is written as plain decimal
        // text.
        QCOMPARE(FileBytes(IniPath()), "[OPTIONS]\ntopa=" + Text.toStdString() + "\n");
        // Read back under other spellings of both section and name: ReadString returns the stored
        // decimal text, and ReadInteger parses it back to Value.
        QCOMPARE(Store.ReadString("options", "TOPA", "?"), Text.toStdString());
        QCOMPARE(Store.ReadInteger("options", "TOPA", 1), Value);
    }

    void namesKeepTheSpellingThatCreatedThem()
    {
        TSettingsStore Store(StoreName);
        Store.WriteInteger("OPTIONS", "topa", 1);
        Store.WriteInteger("options", "TOPA", 2);
        Store.WriteString("options", "BestL", "a");
        Store.WriteString("Options", "bestl", "b");
        // Later writes under other spellings replace the values, topa with 2 and BestL with "b",
        // but keep the section and name spellings of the first write.
        QCOMPARE(FileBytes(IniPath()), std::string("[OPTIONS]\ntopa=2\nBestL=b\n"));
    }

    // An awkward text reaches another copy, and stays whole while that copy rewrites
    // other values (how texts are held: the text layer's tests).
    void textsReachOtherCopies()
    {
        // The value holds a newline, a fake section header, CR, a NUL, a literal backslash-n,
        // non-ASCII letters and '='. The NUL is appended as a char because a string literal would
        // end there.
        const std::string Value = std::string("a\n[options]\nobtiz=5\r\n") + '\0' + "\\n Těžká=";
        TSettingsStore Store(StoreName);
        Store.WriteInteger("options", "obtiz", 4);
        Store.WriteString("options", "BestL", Value);
        Store.WriteInteger("options", "BestLi", 77);

        // Through a fresh object, and after other values have been rewritten.
        TSettingsStore Other(StoreName);
        // A second store opened afterwards reads the text whole, with the name looked up in a
        // different case.
        QCOMPARE(Shown(Other.ReadString("options", "bestL", "default")), Shown(Value));
        // These rewrites happen through Other, so Store must pick them up from disk while keeping
        // the text intact.
        Other.WriteInteger("options", "obtiz", 5);
        Other.WriteInteger("OPTIONS", "topa", 10);
        QCOMPARE(Shown(Store.ReadString("options", "bestL", "default")), Shown(Value));
        QCOMPARE(Store.ReadInteger("options", "obtiz", 0), 5);
        QCOMPARE(Store.ReadInteger("options", "bestLi", 0), 77);

        Store.WriteString("options", "bestL", "Eva");
        // After the awkward text is replaced by "Eva", the file holds exactly one line per name in
        // one section. So the text never spilled into extra lines or headers, and topa joined the
        // existing section.
        QCOMPARE(FileBytes(IniPath()), std::string("[options]\nobtiz=5\nBestL=Eva\nBestLi=77\ntopa=10\n"));
    }

    void emptyTextIsNoNumber()
    {
        TSettingsStore Store(StoreName);
        Store.WriteString("options", "bestLi", "");
        // The name exists, so ReadString returns the empty text and not the default; ReadInteger
        // falls back to 999 because an empty text parses as no number.
        QCOMPARE(Store.ReadString("options", "bestLi", "default"), std::string());
        QCOMPARE(Store.ReadInteger("options", "bestLi", 999), 999);
    }

    void binaryFileIsKeptAndStillUsable()
    {
        std::string Garbage;
        // A fixed seed and a linear recurrence give the same 8192 pseudo-random bytes on every
        // run; each step keeps the top byte of Seed.
        uint32_t Seed = 12345;
        for (int I = 0; I < 8192; ++I) {
            Seed = Seed * 1103515245u + 12345u;
            Garbage += static_cast<char>(Seed >> 24);
        }
        // The tail adds fragments that look like syntax: an unclosed header, a line starting with
        // '=', a lone backslash and an empty header.
        Garbage += "\n[x\n=\n\\\n[]\n";
        SetIni(Garbage);
        TSettingsStore Store(StoreName);
        // Nothing in the garbage counts as options/obtiz, so the default comes back.
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 4);
        Store.WriteInteger("options", "obtiz", 5);
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 5);
        const std::string File = FileBytes(IniPath());
        // The write keeps every garbage byte in place and only appends. The garbage ends in "\n",
        // so the appended "\n[options]" leaves a blank line before the new section.
        QCOMPARE(Shown(File.substr(0, Garbage.size())), Shown(Garbage));
        QCOMPARE(File.substr(Garbage.size()), std::string("\n[options]\nobtiz=5\n"));
    }

    void failedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("Obstacle");
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<QString>("Message");
        // As the rows show, the message names the section when the file has no such section yet
        // (compared without case), and the value's name when it does.
        QTest::newRow("file is a folder")
            << "file is a folder" << QByteArray("options") << QByteArray("obtiz") << "Failed to create key options";
        QTest::newRow("folder is a file")
            << "folder is a file" << QByteArray("OPTIONS") << QByteArray("topa") << "Failed to create key OPTIONS";
        QTest::newRow("no lock, section exists")
            << "lock is a folder" << QByteArray("Options") << QByteArray("BestLi") << "Failed to set data for 'BestLi'";
        QTest::newRow("no lock, new section")
            << "lock is a folder" << QByteArray("colors") << QByteArray("bg") << "Failed to create key colors";
        QTest::newRow("no temporary file")
            << "temporary is a folder" << QByteArray("options") << QByteArray("bestL") << "Failed to set data for 'bestL'";
        QTest::newRow("disk full")
            << "disk full" << QByteArray("OPTIONS") << QByteArray("bestT") << "Failed to set data for 'bestT'";
        QTest::newRow("disk full, new section")
            << "disk full" << QByteArray("Colors") << QByteArray("bg") << "Failed to create key Colors";
    }

    void failedWritesChangeNothing()
    {
        QFETCH(QString, Obstacle);
        QFETCH(QByteArray, Section);
        QFETCH(QByteArray, Name);
        QFETCH(QString, Message);
        // The comment line lets the checks show that a failed write does not rewrite the file's
        // own text either.
        const std::string Existing = "; mine\n[options]\nobtiz=4\n";
        const QString ConfigFile = FTemp->path() + "/config";
        // A regular file named config stands where the folder must be, so neither Folder() nor the
        // ini file can be made.
        if (Obstacle == "folder is a file") {
            SetFileBytes(ConfigFile, Existing);
        } else if (Obstacle == "file is a folder") {
            // The ini path itself is a directory, so the store cannot read or replace it.
            QVERIFY(QDir().mkpath(IniPath()));
        } else {
            SetIni(Existing);
            // A directory under the lock file's name keeps the lock file from being opened.
            if (Obstacle == "lock is a folder")
                QVERIFY(QDir().mkpath(IniPath() + ".lock"));
            // A directory under the temporary file's name keeps the temporary file from being
            // created.
            if (Obstacle == "temporary is a folder")
                QVERIFY(QDir().mkpath(IniPath() + ".tmp"));
        }

        TSettingsStore Store(StoreName);
        std::string Error;
        {
            // The cap allows only Existing plus 100 bytes, far less than the 4096-byte value. It
            // lives in this block, so it is gone before the checks below.
            std::unique_ptr<TFileSizeCap> Limit;
            if (Obstacle == "disk full")
                Limit = std::make_unique<TFileSizeCap>(Existing.size() + 100);
            Error = Thrown([&] {
                Store.WriteString(Section.toStdString(), Name.toStdString(), std::string(4096, 'x'));
            });
        }
        QCOMPARE(QString::fromStdString(Error), Message);

        if (Obstacle == "folder is a file") {
            // The blocking file keeps exactly the bytes it was given.
            QCOMPARE(FileBytes(ConfigFile), Existing);
        } else if (Obstacle == "file is a folder") {
            QVERIFY(QFileInfo(IniPath()).isDir());
            // The directory is still empty: the failed write left nothing inside it.
            QCOMPARE(QDir(IniPath()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
            QCOMPARE(Store.ReadInteger("options", "obtiz", 3), 3);
        } else {
            QCOMPARE(FileBytes(IniPath()), Existing);
            // The store still answers 4, so the failed write did not change what it reads either.
            QCOMPARE(Store.ReadInteger("options", "obtiz", 3), 4);
            // On a full disk the half-written temporary file must not be left behind.
            if (Obstacle == "disk full")
                QVERIFY(!QFileInfo::exists(IniPath() + ".tmp"));
        }
    }

    void writesKeepTheFilesMode()
    {
        SetIni("[options]\nobtiz=4\n");
        // 0640 differs from what the store gives a file it creates, so keeping it proves the
        // rewrite copied the mode.
        QVERIFY(::chmod(IniPath().toLocal8Bit().constData(), 0640) == 0);
        TSettingsStore Store(StoreName);
        Store.WriteInteger("options", "obtiz", 5);
        struct stat Info;
        QVERIFY(::stat(IniPath().toLocal8Bit().constData(), &Info) == 0);
        QCOMPARE(Info.st_mode & 07777, mode_t(0640));
    }

    void writesRecreateAMissingFolder()
    {
        TSettingsStore Store(StoreName);
        // Deletes the whole config tree after the store was opened, file and folders alike.
        QVERIFY(QDir(FTemp->path() + "/config").removeRecursively());
        // With no file, the read falls back to its default instead of failing.
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 4);
        Store.WriteInteger("options", "obtiz", 3);
        // The write recreated both folders and the file, holding only this value.
        QCOMPARE(FileBytes(IniPath()), std::string("[options]\nobtiz=3\n"));
    }

    void twoStoresInThreadsLoseNothing()
    {
        const int Count = 150;
        std::atomic<int> Failures = 0;
        // Each thread opens its own store object, so the two share only the file and its lock. Any
        // exception, including a retry that gave up, adds to the atomic count.
        auto Writer = [&](const std::string& Prefix) {
            try {
                TSettingsStore Store(StoreName);
                for (int I = 0; I < Count; ++I)
                    WriteOnceTheLockIsFree([&] {
                        // Alternating spellings of the section still land in one section. Names
                        // such as "a0" to "a149" never collide between the two threads.
                        Store.WriteInteger(I % 2 ? "options" : "OPTIONS", Prefix + std::to_string(I), I);
                    });
            } catch (...) {
                ++Failures;
            }
        };
        std::thread A(Writer, "a"), B(Writer, "b");
        A.join();
        B.join();
        QCOMPARE(Failures.load(), 0);
        TSettingsStore Store(StoreName);
        for (int I = 0; I < Count; ++I) {
            // Every value from both threads must be present: a rewrite built on an older text
            // would have dropped some of the other thread's values.
            QCOMPARE(Store.ReadInteger("options", "a" + std::to_string(I), -1), I);
            QCOMPARE(Store.ReadInteger("options", "b" + std::to_string(I), -1), I);
        }
    }

    void twoProcessesKeepEachOthersValues()
    {
        const int Count = 150;
        // Used as a start gate: the children block in read until every write end is closed, and
        // then read returns 0 at end of file.
        int Gate[2];
        QVERIFY(::pipe(Gate) == 0);
        auto Writer = [&](const std::string& Prefix) {
            return Spawn([&] {
                ::close(Gate[1]);
                // The child first closed its own copy of Gate[1]; otherwise it would keep the pipe
                // open itself and never see end of file.
                char Byte;
                [[maybe_unused]] const ssize_t Opened = ::read(Gate[0], &Byte, 1); // both start together
                TSettingsStore Store(StoreName);
                for (int I = 0; I < Count; ++I) {
                    WriteOnceTheLockIsFree([&] { Store.WriteInteger("options", Prefix + "last", I); });
                    WriteOnceTheLockIsFree([&] {
                        Store.WriteString("options", Prefix + std::to_string(I), "Těžká " + std::to_string(I));
                    });
                }
            });
        };
        // Once both are forked, the parent closes its ends, which releases both children at the
        // same moment.
        pid_t A = Writer("a"), B = Writer("b");
        ::close(Gate[0]);
        ::close(Gate[1]);
        // Exit status 0 means every write in that child went through, retries included.
        QVERIFY(ExitedCleanly(A));
        QVERIFY(ExitedCleanly(B));

        TSettingsStore Store(StoreName);
        for (const std::string Prefix : {"a", "b"}) {
            // The last value written by each child was Count - 1, that is 149.
            QCOMPARE(Store.ReadInteger("options", Prefix + "last", -1), Count - 1);
            for (int I = 0; I < Count; ++I)
                QCOMPARE(Store.ReadString("options", Prefix + std::to_string(I), ""),
                         "Těžká " + std::to_string(I));
        }
    }

    void readersAndKilledWritersSeeOnlyWholeFiles()
    {
        const int Values = 10;
        // With 64 KiB in the file, every rewrite moves enough bytes for a reader or a kill to land
        // in the middle of one.
        const std::string Pad(64 * 1024, 'p'); // makes each rewrite take a while
        auto Name = [](int J) { return "v" + std::to_string(J); };
        TSettingsStore Store(StoreName);
        Store.WriteString("options", "pad", Pad);
        for (int J = 0; J < Values; ++J)
            Store.WriteInteger("options", Name(J), 0);
        // One look at the file: every value is the old or the new generation,
        // written in order, and nothing else has changed.
        auto Whole = [&] {
            // Valid layout: the header, the pad line, then exactly v0 to v9. The writer writes v0
            // first in each generation, so values may only stay level or drop by one along the
            // list. E.g. 7,7,7,6,6 passes, while 7,6,7 or 7,5 fails.
            std::istringstream File(FileBytes(IniPath()));
            std::string Line;
            if (!std::getline(File, Line) || Line != "[options]" || !std::getline(File, Line)
                || Line != "pad=" + Pad)
                return false;
            int First = 0, Previous = 0;
            for (int J = 0; J < Values; ++J) {
                const std::string Prefix = Name(J) + "=";
                // Each line must start with the expected name in order, so a missing, repeated or
                // reordered line fails.
                if (!std::getline(File, Line) || Line.rfind(Prefix, 0) != 0)
                    return false;
                const int Value = std::stoi(Line.substr(Prefix.size()));
                if (J == 0)
                    First = Previous = Value;
                // The final test compares with the number's own decimal text, so lines such as
                // "v3=7x" or "v3=07" fail even though stoi accepts them.
                if (Value > Previous || Value < First - 1 || Line != Prefix + std::to_string(Value))
                    return false;
                Previous = Value;
            }
            // Nothing may follow v9, not even a second copy of a line.
            return File.peek() == EOF;
        };

        for (int Round = 0; Round < 10; ++Round) {
            // The generation the file is at now; the killed writer of the last round may have left
            // v0 ahead of the others.
            const int Start = Store.ReadInteger("options", Name(0), -1);
            // Brings v1 to v9 level with v0, so the round starts from one uniform generation.
            for (int J = 1; J < Values; ++J)
                Store.WriteInteger("options", Name(J), Start);
            pid_t Child = Spawn([&] {
                // The child writes generation after generation and never stops by itself; only the
                // kill below ends it.
                TSettingsStore Writer(StoreName);
                for (int Generation = Start + 1;; ++Generation)
                    for (int J = 0; J < Values; ++J)
                        Writer.WriteInteger("options", Name(J), Generation);
            });
            // Read along until the writer is well under way, then kill it.
            int TornReads = 0;
            bool WriterDied = false;
            // Each round watches another name (Round % Values) and reads on until it reaches Start
            // + 2, so the writer is well into later generations. Every loop checks one snapshot of
            // the file and counts a broken one.
            while (Store.ReadInteger("options", Name(Round % Values), -1) < Start + 2) {
                TornReads += !Whole();
                int Status;
                // waitpid with WNOHANG returns nonzero only when the writer has already ended, or
                // when waitpid fails. Either way the writer stopped before it was killed, which
                // counts as a failure.
                if (::waitpid(Child, &Status, WNOHANG) != 0) {
                    WriterDied = true;
                    break;
                }
            }
            ::kill(Child, SIGKILL);
            // SIGKILL may land anywhere, also while the writer holds the lock or is halfway
            // through its temporary file; reaping it ensures it is gone before the checks.
            int Status;
            ::waitpid(Child, &Status, 0);
            QVERIFY(!WriterDied);
            QCOMPARE(TornReads, 0);
            // On failure the message shows the file without roughly its first 64 KiB, so the value
            // lines stay readable.
            QVERIFY2(Whole(), qPrintable(QString::fromStdString(FileBytes(IniPath()).substr(Pad.size()))));
        }
        // The lock died with the writer.
        Store.WriteInteger("options", "after", 1);
        // The last writer was killed while it could have held the lock; this write and read
        // succeed only if that lock was freed.
        QCOMPARE(Store.ReadInteger("options", "after", 0), 1);
    }

    void hugeFilesAreNotRead_data()
    {
        QTest::addColumn<qint64>("Size");
        QTest::addColumn<bool>("Readable");
        // 1 << 40 is 1 TiB and 1 << 30 is 1 GiB. The last two rows place the limit exactly: 16 MiB
        // is still read, one byte more is not.
        QTest::newRow("1 TiB, sparse") << (qint64(1) << 40) << false;
        QTest::newRow("1 GiB, sparse") << (qint64(1) << 30) << false;
        QTest::newRow("one byte over 16 MiB") << (qint64(16) << 20) + 1 << false;
        QTest::newRow("16 MiB") << (qint64(16) << 20) << true;
    }

    // Reads give their defaults, writes fail, and the file is never replaced.
    void hugeFilesAreNotRead()
    {
        QFETCH(qint64, Size);
        QFETCH(bool, Readable);
        // The text ends in ';', so the zero bytes that truncate adds come after it on the last
        // line, away from obtiz=5.
        SetIni("[options]\nobtiz=5\n;");
        // Growing a file with truncate allocates no blocks, so even the 1 TiB row needs almost no
        // disk space.
        QVERIFY(::truncate(IniPath().toLocal8Bit().constData(), Size) == 0);
        // The inode before the write; an unreadable file must not be replaced by a new one.
        const ino_t Inode = StatOf(IniPath()).st_ino;

        TSettingsStore Store(StoreName);
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), Readable ? 5 : 4);
        QCOMPARE(Store.ReadString("options", "bestL", "Anonymní"), std::string("Anonymní"));
        const std::string Error = Thrown([&] { Store.WriteInteger("options", "obtiz", 3); });
        if (Readable) {
            QCOMPARE(QString::fromStdString(Error), QString("<nothing thrown>"));
            QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 3);
        } else {
            QCOMPARE(QString::fromStdString(Error), QString("Failed to create key options"));
            QCOMPARE(StatOf(IniPath()).st_ino, Inode);
        }
        // The size stays the same in every row. For the readable row, obtiz=3 replaces obtiz=5 at
        // the same length, so the file stays at exactly 16 MiB.
        QCOMPARE(qint64(StatOf(IniPath()).st_size), Size);
        QVERIFY(!QFileInfo::exists(IniPath() + ".tmp"));
    }

    void writesStopAtTheSizeCap_data()
    {
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<int>("Length");
        QTest::addColumn<QString>("Message");
        // Rows: 100 bytes replacing "Jan" and any new section would grow the file past the cap, so
        // they fail, here both naming the value. One byte replacing three shrinks it and passes.
        // The last row writes a value of 16 MiB.
        QTest::newRow("longer value") << QByteArray("options") << QByteArray("BestL") << 100
                                      << "Failed to set data for 'BestL'";
        QTest::newRow("new section") << QByteArray("colors") << QByteArray("bg") << 1
                                     << "Failed to set data for 'bg'";
        QTest::newRow("shorter value") << QByteArray("options") << QByteArray("BestL") << 1 << "";
        QTest::newRow("a name of 16 MiB") << QByteArray("options") << QByteArray("BestS") << (16 << 20)
                                          << "Failed to set data for 'BestS'";
    }

    void writesStopAtTheSizeCap()
    {
        QFETCH(QByteArray, Section);
        QFETCH(QByteArray, Name);
        QFETCH(int, Length);
        QFETCH(QString, Message);
        // Before is built to exactly 16 MiB: the 'x' run fills whatever is left after the header,
        // BestL=Jan and ';', minus one byte for the final newline.
        std::string Before = "[options]\nBestL=Jan\n;";
        Before += std::string((16 << 20) - Before.size() - 1, 'x') + "\n";
        SetIni(Before);
        TSettingsStore Store(StoreName);
        const std::string Value(Length, 'E');
        const std::string Error = Thrown([&] {
            Store.WriteString(Section.toStdString(), Name.toStdString(), Value);
        });
        if (Message.isEmpty()) {
            QCOMPARE(QString::fromStdString(Error), QString("<nothing thrown>"));
            // The one-byte value "E" replaced "Jan", which is why the file could stay within the
            // cap.
            QCOMPARE(Store.ReadString("options", "bestL", ""), Value);
            return;
        }
        QCOMPARE(QString::fromStdString(Error), Message);
        // The rejected write left every byte of the 16 MiB file.
        QVERIFY(FileBytes(IniPath()) == Before);
        QCOMPARE(Store.ReadString("options", "bestL", ""), std::string("Jan"));
    }

    // Nine start-up reads and a write read a file last changed an hour ago once.
    void theFileIsReadOnceWhileUnchanged()
    {
        std::string Big = "[options]\nobtiz=5\n[other]\n";
        // Grows the text in 67-byte lines (key, number, '=', 60 'v', newline) until it reaches at
        // least 1 MiB.
        for (int Line = 0; Big.size() < (1 << 20); ++Line)
            Big += "key" + std::to_string(Line) + "=" + std::string(60, 'v') + "\n";
        SetIni(Big);
        // Both the access and the modification time of the file are set an hour into the past.
        const timespec HourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        QVERIFY(::utimensat(AT_FDCWD, IniPath().toLocal8Bit().constData(), HourAgo, 0) == 0);
        // Counted just before the store opens, so the difference covers only the store's reads;
        // the test reads no file in between.
        const qint64 Start = BytesRead();
        QVERIFY(Start >= 0);
        TSettingsStore Store(StoreName);
        QCOMPARE(Store.ReadInteger("OPTIONS", "topa", 150), 150);
        QCOMPARE(Store.ReadInteger("OPTIONS", "lefta", 200), 200);
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 5);
        for (const char* Name : {"bestL", "bestS", "bestT"})
            QCOMPARE(Store.ReadString("options", Name, "Anonymní"), std::string("Anonymní"));
        for (const char* Name : {"bestLi", "bestSi", "bestTi"})
            QCOMPARE(Store.ReadInteger("options", Name, 999), 999);
        Store.WriteInteger("options", "obtiz", 3);
        const qint64 Read = BytesRead() - Start;
        // Under two file lengths: one full read of the roughly 1 MiB text fits, but a second full
        // read would already reach the bound.
        QVERIFY2(Read < 2 * qint64(Big.size()), qPrintable(QString::number(Read)));
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 3);
    }

    void changesOnDiskAreSeen_data()
    {
        QTest::addColumn<QString>("Change");
        QTest::newRow("another copy writes") << "another copy";
        QTest::newRow("rewritten in place, one nanosecond later") << "in place";
        QTest::newRow("rewritten in place, times put back") << "in place, same times";
        QTest::newRow("replaced by an editor") << "replaced";
        QTest::newRow("grown") << "grown";
        QTest::newRow("removed") << "removed";
    }

    void changesOnDiskAreSeen()
    {
        QFETCH(QString, Change);
        SetIni("[options]\nobtiz=4\n");
        TSettingsStore Store(StoreName);
        QCOMPARE(Store.ReadInteger("options", "obtiz", 0), 4);
        // The file's inode, size and times as the store last saw them.
        const struct stat Before = StatOf(IniPath());
        int Expected = 5;
        if (Change == "another copy") {
            QVERIFY(ExitedCleanly(Spawn([] { TSettingsStore(StoreName).WriteInteger("options", "obtiz", 5); })));
        } else if (Change.startsWith("in place")) {
            // "[options]\nobtiz=" is 16 bytes long, so offset 16 holds the '4', which becomes '5'.
            // Size and inode stay the same.
            std::fstream(IniPath().toStdString(), std::ios::in | std::ios::out | std::ios::binary)
                    .seekp(16)
                << '5';
            timespec Times[2] = {Before.st_atim, Before.st_mtim};
            // "in place" moves the modification time on by one nanosecond, carrying into the
            // seconds at 1000000000. "in place, same times" restores both old times exactly, so
            // inode, size and times all match the earlier look.
            if (Change == "in place" && ++Times[1].tv_nsec == 1000000000) {
                Times[1].tv_nsec = 0;
                ++Times[1].tv_sec;
            }
            QVERIFY(::utimensat(AT_FDCWD, IniPath().toLocal8Bit().constData(), Times, 0) == 0);
        } else if (Change == "replaced") {
            // Like an editor's save: a new file renamed over the old one gives the name a new
            // inode.
            SetFileBytes(IniPath() + ".new", "[options]\nobtiz=5\n");
            QVERIFY(::rename((IniPath() + ".new").toLocal8Bit().constData(),
                             IniPath().toLocal8Bit().constData())
                    == 0);
        } else if (Change == "grown") {
            // Appends a second section spelled OPTIONS. Its value must be read, while obtiz stays
            // 4.
            std::ofstream(IniPath().toStdString(), std::ios::app | std::ios::binary) << "[OPTIONS]\nbestLi=5\n";
            QCOMPARE(Store.ReadInteger("options", "bestLi", 0), 5);
            Expected = 4;
        } else {
            // With the file removed, reads must fall back to the default 0.
            QVERIFY(QFile::remove(IniPath()));
            Expected = 0;
        }
        QCOMPARE(Store.ReadInteger("options", "obtiz", 0), Expected);
        // The write has to build on what is now on disk, not on the store's earlier copy; the read
        // afterwards still shows Expected.
        Store.WriteString("options", "BestL", "Eva");
        QCOMPARE(Store.ReadInteger("options", "obtiz", 0), Expected);
        // A fresh store sees the write, so it reached the file, which the "removed" row had to
        // create again.
        QCOMPARE(TSettingsStore(StoreName).ReadString("options", "bestL", ""), std::string("Eva"));
    }

    // FAT through FUSE answers every fchmod and fchown with ENOSYS: the writes still
    // go through, and one that fails for want of space still changes nothing.
    void writesWorkWithoutOwnersAndModes()
    {
        if (MISSING(::geteuid() == 0, "a FUSE mount needs root"))
            return;
        TFuseFat Disk(FTemp->path());
        if (MISSING(Disk.Mounted(), Disk.Why()))
            return;
        // The store's folder is moved onto the FAT mount.
        const QString Folder = Disk.Path() + "/config/sub";
        const QString Ini = Folder + "/zorvak.ini";
        qputenv("XDG_CONFIG_HOME", Folder.toUtf8());

        TSettingsStore Store(StoreName);
        QVERIFY(QFileInfo(Ini).isFile());
        Store.WriteInteger("options", "obtiz", 5);
        Store.WriteString("options", "BestL", "Jan Novák");
        // "OPTIONS" changes the existing obtiz to 3, and a new section gets a blank line before
        // its header.
        Store.WriteInteger("OPTIONS", "obtiz", 3);
        Store.WriteInteger("Colors", "bg", 7);
        const std::string Expected = "[options]\nobtiz=3\nBestL=Jan Novák\n\n[Colors]\nbg=7\n";
        QCOMPARE(FileBytes(Ini), Expected);
        const TSettingsStore Other(StoreName);
        // A const store can read; names are again compared without case.
        QCOMPARE(Other.ReadString("options", "bestl", ""), std::string("Jan Novák"));
        QCOMPARE(Other.ReadInteger("options", "obtiz", 4), 3);

        {
            // The cap allows the file plus 100 bytes, well short of the 4096-byte value, so the
            // write must fail for want of room.
            TFileSizeCap Limit(Expected.size() + 100);
            QCOMPARE(Thrown([&] { Store.WriteString("options", "BestT", std::string(4096, 'x')); }),
                     std::string("Failed to set data for 'BestT'"));
        }
        QCOMPARE(FileBytes(Ini), Expected);
        // Only the file and its lock remain: no temporary or other leftover file.
        QCOMPARE(QDir(Folder).entryList(QDir::Files), QStringList({"zorvak.ini", "zorvak.ini.lock"}));
    }

    void aWriterKilledBetweenStepsLosesNothing_data()
    {
        QTest::addColumn<bool>("WhileOpen"); // the store was open before the writer died
        QTest::newRow("found at opening") << false;
        QTest::newRow("found by a write") << true;
    }

    // Where renames cannot replace a file, a writer killed after removing the old file
    // leaves the whole new text under a name of its own: it takes the file's place.
    void aWriterKilledBetweenStepsLosesNothing()
    {
        QFETCH(bool, WhileOpen);
        // A complete text under the name plus ".new", standing for a writer that died after
        // removing the old file and before renaming the new one.
        const QString Ready = IniPath() + ".new";
        std::unique_ptr<TSettingsStore> Store;
        // With WhileOpen the store is opened first, which creates an empty file, and that file is
        // then removed, so the ".new" text turns up only when the store writes.
        if (WhileOpen) {
            Store = std::make_unique<TSettingsStore>(StoreName);
            QVERIFY(QFile::remove(IniPath()));
        }
        QDir().mkpath(Folder());
        SetFileBytes(Ready, "[options]\nobtiz=5\n");
        if (!WhileOpen) {
            Store = std::make_unique<TSettingsStore>(StoreName);
            // Without WhileOpen, opening alone has to take the ".new" text as the file's content.
            QCOMPARE(Store->ReadInteger("options", "obtiz", 4), 5);
        }
        Store->WriteString("options", "BestL", "Eva");
        // The write builds on the ".new" text, adding BestL after obtiz=5.
        QCOMPARE(FileBytes(IniPath()), std::string("[options]\nobtiz=5\nBestL=Eva\n"));
        // Once the text is back under the real name, the ".new" file is gone.
        QVERIFY(!QFileInfo::exists(Ready));
    }

    void anotherCopysWritesInTheSameSecondAreSeen_data()
    {
        QTest::addColumn<bool>("ReadFirst");
        QTest::newRow("by a read") << true;
        QTest::newRow("by a write") << false;
    }

    // On a file system with one-second timestamps another copy replaces the file
    // twice within the second: ext4 gives the second temporary file the inode that
    // the first rename freed, so inode, size and time all match what this copy read.
    void anotherCopysWritesInTheSameSecondAreSeen()
    {
        QFETCH(bool, ReadFirst);
        // Mounting a loop device needs root.
        if (MISSING(::geteuid() == 0, "a loop mount needs root"))
            return;
        TCoarseExt4 Disk(FTemp->path());
        if (MISSING(Disk.Mounted(), Disk.Why()))
            return;
        // Pointing XDG_CONFIG_HOME here puts the store's file on the coarse ext4.
        qputenv("XDG_CONFIG_HOME", (Disk.Path() + "/config").toUtf8());

        bool SetUp = false;
        for (int Attempt = 0; Attempt < 5 && !SetUp; ++Attempt) {
            // Start just after a second begins, so that all of it falls in one.
            timespec Now;
            ::clock_gettime(CLOCK_REALTIME, &Now);
            // Sleeps to just past the next whole second plus 10 ms. E.g. at tv_nsec 300000000 the
            // pause is 710000000 ns, ending 10 ms into the next second.
            const timespec Pause{0, 1000000000 - Now.tv_nsec + 10000000};
            ::nanosleep(&Pause, nullptr);

            // Two store objects on the same file, standing for two copies of the program.
            TSettingsStore This(StoreName), Other(StoreName);
            This.WriteString("options", "BestL", "Jan");
            // Alternating 3 and 4 makes each attempt really change the file, even after an earlier
            // attempt.
            This.WriteInteger("options", "obtiz", 3 + Attempt % 2);
            QCOMPARE(This.ReadString("options", "bestL", ""), std::string("Jan"));
            // The file's state right after This has read it.
            const struct stat Read = StatOf(QString::fromStdString(This.FileName()));
            // "Eva" and "Ivo" have the same length as "Jan", so the size cannot show the change.
            Other.WriteString("options", "BestL", "Eva");
            Other.WriteString("options", "BestL", "Ivo");
            const struct stat Replaced = StatOf(QString::fromStdString(This.FileName()));
            // The case counts only when inode, size and second all match and the nanoseconds are
            // 0, meaning the file system keeps whole seconds. Otherwise the attempt is repeated,
            // at most five times.
            SetUp = Replaced.st_ino == Read.st_ino && Replaced.st_size == Read.st_size
                && Replaced.st_mtim.tv_sec == Read.st_mtim.tv_sec && Replaced.st_mtim.tv_nsec == 0;
            if (!SetUp)
                continue;
            // The read row expects This to notice the change on a read; in both rows This must not
            // write over "Ivo".
            if (ReadFirst)
                QCOMPARE(This.ReadString("options", "bestL", ""), std::string("Ivo"));
            This.WriteInteger("options", "obtiz", 5);
            // A fresh store shows that This's write kept Other's "Ivo".
            QCOMPARE(TSettingsStore(StoreName).ReadString("options", "bestL", ""), std::string("Ivo"));
        }
        QVERIFY2(SetUp, "the other copy's file never took the same inode within the same second");
    }

    void writesGoThroughSymlinks_data()
    {
        QTest::addColumn<QStringList>("Links"); // link name, its text; the last one is the file
        QTest::addColumn<bool>("TargetExists");
        // Rows list pairs of link name and link text. "ABS" becomes the temporary path. Relative
        // texts start from config/sub, so "../../dots" means the dots folder beside config.
        QTest::newRow("absolute") << QStringList{"zorvak.ini", "ABS/dots/zorvak.ini"} << true;
        QTest::newRow("relative") << QStringList{"zorvak.ini", "../../dots/zorvak.ini"} << true;
        QTest::newRow("chain of two") << QStringList{"zorvak.ini", "mid.ini", "mid.ini", "../../dots/zorvak.ini"} << true;
        QTest::newRow("dangling") << QStringList{"zorvak.ini", "../../dots/zorvak.ini"} << false;
    }

    // The link stays and its final target gets the new text.
    void writesGoThroughSymlinks()
    {
        QFETCH(QStringList, Links);
        QFETCH(bool, TargetExists);
        const QString Dots = FTemp->path() + "/dots";
        QVERIFY(QDir().mkpath(Dots) && QDir().mkpath(Folder()));
        const QString Target = Dots + "/zorvak.ini";
        if (TargetExists)
            SetFileBytes(Target, "[options]\nobtiz=4\n");
        // Creates the links in pairs; in the chain row zorvak.ini points at mid.ini, which points
        // at the real file.
        for (int I = 0; I < Links.size(); I += 2) {
            QString Text = Links[I + 1];
            // Only the absolute row contains "ABS"; for other rows the replace changes nothing.
            Text.replace("ABS", FTemp->path());
            QVERIFY(::symlink(Text.toLocal8Bit().constData(),
                              (Folder() + "/" + Links[I]).toLocal8Bit().constData())
                    == 0);
        }
        const QString LinkBefore = LinkText(IniPath());

        TSettingsStore Store(StoreName);
        // In the dangling row nothing exists at the end of the link, so the default 3 is read.
        QCOMPARE(Store.ReadInteger("options", "obtiz", 3), TargetExists ? 4 : 3);
        Store.WriteInteger("options", "obtiz", 5);
        Store.WriteString("options", "BestL", "Eva");

        // The name is still a link (lstat), with the same text as before.
        QVERIFY(S_ISLNK(StatOf(IniPath(), false).st_mode));
        QCOMPARE(LinkText(IniPath()), LinkBefore);
        QCOMPARE(FileBytes(Target), std::string("[options]\nobtiz=5\nBestL=Eva\n"));
        QCOMPARE(TSettingsStore(StoreName).ReadString("options", "bestL", ""), std::string("Eva"));
        // The temporary file, if any, is gone from beside the target, and none is left beside the
        // link either.
        QCOMPARE(QDir(Dots).entryList(QDir::Files), QStringList{"zorvak.ini"});
        QVERIFY(!QFileInfo::exists(IniPath() + ".tmp"));
    }

    void symlinkLoopStaysUnreadable()
    {
        QVERIFY(QDir().mkpath(Folder()));
        // Two links pointing at each other, so every path through them fails to resolve.
        QVERIFY(::symlink("loop.ini", IniPath().toLocal8Bit().constData()) == 0);
        QVERIFY(::symlink("zorvak.ini", (Folder() + "/loop.ini").toLocal8Bit().constData()) == 0);
        TSettingsStore Store(StoreName);
        QCOMPARE(Store.ReadInteger("options", "obtiz", 4), 4);
        QCOMPARE(QString::fromStdString(Thrown([&] { Store.WriteInteger("options", "obtiz", 5); })),
                 QString("Failed to create key options"));
        QCOMPARE(LinkText(IniPath()), QString("loop.ini"));
        QCOMPARE(LinkText(Folder() + "/loop.ini"), QString("zorvak.ini"));
    }

    void writesKeepOwnerGroupAndMode_data()
    {
        QTest::addColumn<uint>("Owner");
        QTest::addColumn<uint>("Group");
        QTest::addColumn<uint>("Mode");
        // Rows pair an owner and group other than the test's own with modes that differ in group
        // access, one with the set-group-id bit.
        QTest::newRow("another user's private file") << 12345u << 12345u << 0600u;
        QTest::newRow("another user, group may read") << 12345u << 100u << 0640u;
        QTest::newRow("root's, shared group may write") << 0u << 12345u << 0664u;
        QTest::newRow("another user, set-group-id") << 12345u << 12345u << 02660u;
    }

    void writesKeepOwnerGroupAndMode()
    {
        if (MISSING(::geteuid() == 0, "giving a file to another user needs root"))
            return;
        QFETCH(uint, Owner);
        QFETCH(uint, Group);
        QFETCH(uint, Mode);
        SetIni("[options]\nobtiz=4\n");
        const QByteArray Path = IniPath().toLocal8Bit();
        // The test runs as root, so it can give the file any owner and group.
        QVERIFY(::chown(Path.constData(), Owner, Group) == 0);
        QVERIFY(::chmod(Path.constData(), Mode) == 0);
        TSettingsStore Store(StoreName);
        Store.WriteInteger("options", "obtiz", 5);
        Store.WriteString("colors", "bg", "#fff");
        const struct stat Info = StatOf(IniPath());
        QCOMPARE(uint(Info.st_uid), Owner);
        QCOMPARE(uint(Info.st_gid), Group);
        // The mask keeps special bits such as set-group-id, so the last row checks those too.
        QCOMPARE(uint(Info.st_mode & 07777), Mode);
        // Both writes went through, and the new section follows a blank line.
        QCOMPARE(FileBytes(IniPath()), std::string("[options]\nobtiz=5\n\n[colors]\nbg=#fff\n"));
    }

    void heldLockFailsTheWriteInTime_data()
    {
        QTest::addColumn<QByteArray>("Section");
        QTest::addColumn<QByteArray>("Name");
        QTest::newRow("existing section") << QByteArray("options") << QByteArray("obtiz");
        QTest::newRow("new section") << QByteArray("colors") << QByteArray("bg");
    }

    // Another process keeps the lock: the write gives up well before it does.
    void heldLockFailsTheWriteInTime()
    {
        // Rows: an existing section and a new one; both must give up the same way.
        QFETCH(QByteArray, Section);
        QFETCH(QByteArray, Name);
        const std::string Before = "[options]\nobtiz=4\n";
        SetIni(Before);
        TSettingsStore Store(StoreName);
        // The holder keeps the lock for up to five seconds.
        TLockHolder Holder(IniPath() + ".lock");
        QVERIFY(Holder.Locked());
        const std::string Error = Thrown([&] { Store.WriteInteger(Section.toStdString(), Name.toStdString(), 5); });
        // The holder is still alive, so the write gave up before the holder's five seconds ran
        // out.
        QVERIFY(Holder.StillHolding());
        // Unlike the earlier "lock is a folder" case, a held lock gives the set-data message even
        // for a new section.
        QCOMPARE(QString::fromStdString(Error), "Failed to set data for '" + QString(Name) + "'");
        QCOMPARE(FileBytes(IniPath()), Before);
        // The options row reads the old 4; the new section still does not exist, so its read
        // returns the default 3.
        QCOMPARE(Store.ReadInteger(Section.toStdString(), Name.toStdString(), 3), Section == "options" ? 4 : 3);

        Holder.Release();
        // With the lock free, the same write succeeds.
        Store.WriteInteger(Section.toStdString(), Name.toStdString(), 5);
        QCOMPARE(Store.ReadInteger(Section.toStdString(), Name.toStdString(), 3), 5);
    }

    void groupIsWrittenInOneReplacement_data()
    {
        QTest::addColumn<QByteArray>("Before");
        QTest::addColumn<QByteArray>("After");
        // Rows: a CRLF file gets its new section with CRLF line ends. An existing "bests" keeps
        // its spelling while BestSi is appended. Only BestSi changes when BestS already has the
        // same value.
        QTest::newRow("new section for both")
            << QByteArray("; mine\r\n")
            << QByteArray("; mine\r\n\r\n[options]\r\nBestS=Jana\r\nBestSi=321\r\n");
        QTest::newRow("one replaced, one added")
            << QByteArray("[options]\nbests=Eva\nobtiz=4\n")
            << QByteArray("[options]\nbests=Jana\nobtiz=4\nBestSi=321\n");
        QTest::newRow("the name already stored")
            << QByteArray("[OPTIONS]\nBestS=Jana\nBestSi=42\n")
            << QByteArray("[OPTIONS]\nBestS=Jana\nBestSi=321\n");
    }

    // Both values, into the text as it stands under the lock: the time finds the section the
    // name made, and what another copy wrote meanwhile stays.
    void groupIsWrittenInOneReplacement()
    {
        QFETCH(QByteArray, Before);
        QFETCH(QByteArray, After);
        SetIni(Before.toStdString());
        TSettingsStore Store(StoreName);
        // One group of two values, a text and a number.
        Store.WriteGroup({{"options", "BestS", "Jana"}, {"options", "BestSi", 321}});
        QCOMPARE(FileBytes(IniPath()), After.toStdString());
        QCOMPARE(Store.ReadString("options", "bestS", "?"), std::string("Jana"));
        QCOMPARE(Store.ReadInteger("options", "bestSi", 0), 321);
    }

    void groupFailsWholeAgainstAHeldLock_data()
    {
        QTest::addColumn<QByteArray>("Before");
        QTest::addColumn<QString>("Message");
        // The message names the first value in the group that would change: BestS when it is
        // absent or has another value, BestSi when BestS already holds "Jana". When both already
        // hold their values nothing needs writing and nothing is thrown.
        QTest::newRow("nothing stored yet") << QByteArray("[options]\nobtiz=4\n") << "Failed to set data for 'BestS'";
        QTest::newRow("no section yet") << QByteArray("; mine\n") << "Failed to set data for 'BestS'";
        QTest::newRow("the name already stored")
            << QByteArray("[options]\nBestS=Jana\n") << "Failed to set data for 'BestSi'";
        QTest::newRow("both already stored") << QByteArray("[options]\nBestS=Jana\nBestSi=321\n") << "<nothing thrown>";
    }

    // Another copy keeps the lock past the wait: neither value is stored, and the error is
    // that of the first value the group would have changed. Once the lock is free, both go in.
    void groupFailsWholeAgainstAHeldLock()
    {
        QFETCH(QByteArray, Before);
        QFETCH(QString, Message);
        SetIni(Before.toStdString());
        TSettingsStore Store(StoreName);
        const std::vector<TStoreValue> Record{{"options", "BestS", "Jana"}, {"options", "BestSi", 321}};
        TLockHolder Holder(IniPath() + ".lock");
        QVERIFY(Holder.Locked());
        const std::string Error = Thrown([&] { Store.WriteGroup(Record); });
        QVERIFY(Holder.StillHolding());
        QCOMPARE(QString::fromStdString(Error), Message);
        // Even when both values already match, the file keeps its bytes.
        QCOMPARE(FileBytes(IniPath()), Before.toStdString());

        Holder.Release();
        // Once the lock is free, the same group goes in.
        Store.WriteGroup(Record);
        QCOMPARE(Store.ReadString("options", "bestS", "?"), std::string("Jana"));
        QCOMPARE(Store.ReadInteger("options", "bestSi", 0), 321);
    }

    void recordOnAFullFileSystem_data()
    {
        // Pages left free beside the file; the record's name and time written one at a time or
        // together; the error, and which of the two the file holds afterwards.
        QTest::addColumn<int>("FreePages");
        QTest::addColumn<bool>("Together");
        QTest::addColumn<QString>("Message");
        // Rows: FreePages free pages, one write per value or both in one group, then the error and
        // which lines end up stored.
        QTest::addColumn<bool>("NameStored");
        QTest::addColumn<bool>("TimeStored");
        QTest::newRow("one at a time, the second finds no room")
            << 2 << false << "Failed to set data for 'BestSi'" << true << false;
        QTest::newRow("together, room for the whole") << 2 << true << "<nothing thrown>" << true << true;
        QTest::newRow("together, no room") << 1 << true << "Failed to set data for 'BestS'" << false << false;
    }

    // A tmpfs filled up but for a few pages. The file takes one page, and the name pushes it
    // into a second one: a replacement with the name alone fits beside the old file, but once
    // that old page is freed, the one with the time too no longer fits beside its successor.
    // A group needs only the room of the final file.
    void recordOnAFullFileSystem()
    {
        QFETCH(int, FreePages);
        QFETCH(bool, Together);
        QFETCH(QString, Message);
        QFETCH(bool, NameStored);
        QFETCH(bool, TimeStored);
        const QString Mounted = FTemp->path() + "/full";
        TScratchMount Mount(Mounted);
        // A tmpfs mount of its own is needed.
        if (MISSING(Mount.Mounted(), "mounting a scratch file system is not allowed here"))
            return;
        qputenv("XDG_CONFIG_HOME", (Mounted + "/config").toUtf8());
        const auto Page = size_t(::sysconf(_SC_PAGESIZE));
        const std::string Options = "[options]\nobtiz=4\n";
        // Before is sized to one page minus 5 bytes: "; " plus Page - 26 dashes, a newline and the
        // 18-byte Options text. With 4096-byte pages that is 4091 bytes.
        const std::string Before = "; " + std::string(Page - 8 - Options.size(), '-') + "\n" + Options;
        const std::string Name = "Jana", NameLine = "BestS=" + Name + "\n", TimeLine = "BestSi=321\n";
        QCOMPARE(Before.size(), Page - 5);
        // Each added line is 11 bytes: 4091 + 11 = 4102 and 4091 + 22 = 4113 both spill into a
        // second page, but no further.
        QCOMPARE((Before.size() + NameLine.size() + TimeLine.size() + Page - 1) / Page, size_t(2));

        TSettingsStore Store(StoreName);
        // Written after opening, straight over the empty file the store created.
        SetFileBytes(QString::fromStdString(Store.FileName()), Before);
        struct statvfs Room = {};
        QVERIFY(::statvfs(Mounted.toLocal8Bit().constData(), &Room) == 0);
        // The fragment size equals the page size, so f_bavail counts free pages.
        QCOMPARE(size_t(Room.f_frsize), Page);
        // The filler takes all but FreePages free pages, e.g. 250 available and 2 wanted gives a
        // filler of 248 pages.
        const size_t Filler = (size_t(Room.f_bavail) - size_t(FreePages)) * Page;
        SetFileBytes(Mounted + "/filler", std::string(Filler, 'f'));
        // A short write would leave more room than intended, so the filler's full size is checked.
        QCOMPARE(QFileInfo(Mounted + "/filler").size(), qint64(Filler));

        const std::string Error = Thrown([&] {
            if (Together) {
                // One group, which needs room only for the final two-page file.
                Store.WriteGroup({{"options", "BestS", Name}, {"options", "BestSi", 321}});
            } else {
                Store.WriteString("options", "BestS", Name);
                Store.WriteInteger("options", "BestSi", 321);
            }
        });
        QCOMPARE(QString::fromStdString(Error), Message);
        const std::string After = FileBytes(QString::fromStdString(Store.FileName()));
        // E.g. with 2 free pages one at a time: the name's two-page replacement fits beside the
        // old one-page file. After that, only 1 page is free, so the time's two-page replacement
        // no longer fits beside the two-page file.
        QCOMPARE(After, Before + (NameStored ? NameLine : "") + (TimeStored ? TimeLine : ""));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(Store.FileName()) + ".tmp"));
    }

    void unchangedValuesNeedNoLock_data()
    {
        QTest::addColumn<QString>("Obstacle");
        QTest::addColumn<QByteArray>("Name");
        QTest::addColumn<QByteArray>("Value");
        // Each obstacle is paired with a number and a text with a newline and a backslash, values
        // already stored.
        for (const char* Obstacle : {"read-only file system", "lock held elsewhere"}) {
            QTest::addRow("%s, number", Obstacle) << Obstacle << QByteArray("obtiz") << QByteArray("4");
            QTest::addRow("%s, escaped text", Obstacle) << Obstacle << QByteArray("BestL") << QByteArray("Jan\nNovák\\");
        }
    }

    void unchangedValuesNeedNoLock()
    {
        QFETCH(QString, Obstacle);
        QFETCH(QByteArray, Name);
        QFETCH(QByteArray, Value);
        const QString Mounted = FTemp->path() + "/ro";
        TScratchMount Mount(Mounted);
        std::unique_ptr<TLockHolder> Holder;
        if (Obstacle == "read-only file system") {
            // Only the read-only row needs the mount; the lock row stays in the plain temporary
            // folder.
            if (MISSING(Mount.Mounted(), "mounting a scratch file system is not allowed here"))
                return;
            qputenv("XDG_CONFIG_HOME", (Mounted + "/config").toUtf8());
        }
        {
            // The values are stored by a separate store that is gone before Store is opened.
            TSettingsStore Writer(StoreName);
            Writer.WriteInteger("options", "obtiz", 4);
            Writer.WriteString("options", "BestL", "Jan\nNovák\\");
        }
        TSettingsStore Store(StoreName);
        const QString Path = QString::fromStdString(Store.FileName());
        const std::string Before = FileBytes(Path);
        // The mount is made read-only only after the file has been written and read into Before.
        if (Mount.Mounted())
            QVERIFY(Mount.MakeReadOnly());
        // The lock is taken by another process.
        if (Obstacle == "lock held elsewhere") {
            Holder = std::make_unique<TLockHolder>(Path + ".lock");
            QVERIFY(Holder->Locked());
        }

        // The section is spelled differently but the value is the same, so nothing has to be
        // written and neither obstacle matters.
        const std::string Error = Thrown([&] { Store.WriteString("OPTIONS", Name.toStdString(), Value.toStdString()); });
        QCOMPARE(QString::fromStdString(Error), QString("<nothing thrown>"));
        QCOMPARE(FileBytes(Path), Before);
        if (Holder) {
            // The holder still holds the lock: the write never waited it out.
            QVERIFY(Holder->StillHolding());
        } else {
            // On the read-only file system a real change fails with the set-data message, and the
            // stored 4 stays.
            QCOMPARE(QString::fromStdString(Thrown([&] { Store.WriteInteger("options", "obtiz", 5); })),
                     QString("Failed to set data for 'obtiz'"));
            QCOMPARE(Store.ReadInteger("options", "obtiz", 0), 4);
        }
    }
};

// Runs the test object without creating a Qt application object.
QTEST_APPLESS_MAIN(TSettingsStoreTest)
#include "SettingsStoreTest.moc"
