#include "store/StoreFile.h"

#include "store/Fd.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

bool operator==(const timespec& A, const timespec& B)
{
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

bool WriteAll(int Fd, std::string_view Data)
{
    while (!Data.empty()) {
        ssize_t Count = ::write(Fd, Data.data(), Data.size());
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            return false;
        Data.remove_prefix(static_cast<size_t>(Count));
    }
    return true;
}

// A file system without owners and modes (FAT through FUSE) cannot take the mode:
// it answers ENOSYS or EOPNOTSUPP, or EPERM while the file already shows that mode.
bool SetMode(int Fd, mode_t Mode)
{
    if (::fchmod(Fd, Mode) == 0 || errno == ENOSYS || errno == EOPNOTSUPP)
        return true;
    struct stat Info;
    return errno == EPERM && ::fstat(Fd, &Info) == 0 && (Info.st_mode & 07777) == Mode;
}

// A file system that renames only onto free names (fusefat on FUSE 3) answers EEXIST:
// the new text takes a name of its own, the old file goes, and the new one takes its
// name. A writer killed between the last two steps leaves the new text alone under
// its own name, which Recover puts in place.
bool ReplaceInSteps(const std::string& Temp, const std::string& Path)
{
    // One left by a writer killed before the old file went never took effect.
    const std::string Ready = TStoreFile::ReadyName(Path);
    ::unlink(Ready.c_str());
    if (::rename(Temp.c_str(), Ready.c_str()) != 0)
        return false;
    if (::unlink(Path.c_str()) != 0) {
        ::unlink(Ready.c_str());
        return false;
    }
    return ::rename(Ready.c_str(), Path.c_str()) == 0;
}

std::string FolderOf(const std::string& Path)
{
    const size_t Slash = Path.rfind('/');
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

} // namespace

TFileIdentity TFileIdentity::Of(const struct stat& Info)
{
    return {Info.st_dev, Info.st_ino, Info.st_size, Info.st_mtim, Info.st_ctim};
}

bool TFileIdentity::operator==(const TFileIdentity& Other) const
{
    return Device == Other.Device && Inode == Other.Inode && Size == Other.Size
        && Modified == Other.Modified && Changed == Other.Changed;
}

bool TFileIdentity::Settled(const timespec& LookedAt) const
{
    const int64_t Tick = Modified.tv_nsec == 0 && Changed.tv_nsec == 0 ? 2100000000 : 25000000;
    const int64_t Age = (int64_t(LookedAt.tv_sec) - Modified.tv_sec) * 1000000000
        + (LookedAt.tv_nsec - Modified.tv_nsec);
    return Age > Tick;
}

TStoreFile::TStoreFile(const std::string& Path, TLook Look)
    : FPath(Path)
{
    if (Path.empty())
        return;
    if (Look == TLook::ByOpening ? !Open() : ::stat(Path.c_str(), &FInfo) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            FStatus = TStatus::Missing;
        return;
    }
    if (S_ISREG(FInfo.st_mode) && !Oversized(FInfo.st_size)) {
        FStatus = TStatus::Found;
        FIdentity = TFileIdentity::Of(FInfo);
    }
}

TStoreFile::~TStoreFile() = default;

bool TStoreFile::Open()
{
    // What is read below holds every change made before this moment.
    ::clock_gettime(CLOCK_REALTIME, &FLookedAt);
    // O_NONBLOCK so that a pipe put in the file's place cannot hang the game.
    FFd.Reset(::open(FPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    return FFd.Ok() && ::fstat(FFd.Get(), &FInfo) == 0;
}

bool TStoreFile::Read(std::string& Data, bool& Unchanged)
{
    Data.clear();
    Unchanged = false;
    if (FStatus != TStatus::Found)
        return false;
    FStatus = TStatus::Unreadable;
    if (!FFd.Ok()) {
        if (!Open()) {
            if (errno == ENOENT || errno == ENOTDIR)
                FStatus = TStatus::Missing;
            return false;
        }
        if (!S_ISREG(FInfo.st_mode) || Oversized(FInfo.st_size))
            return false;
        FIdentity = TFileIdentity::Of(FInfo);
    }
    Data.reserve(static_cast<size_t>(FInfo.st_size));
    char Buffer[65536];
    for (;;) {
        ssize_t Count = ::read(FFd.Get(), Buffer, sizeof Buffer);
        if (Count < 0 && errno == EINTR)
            continue;
        // The size a file claims is no limit: it may grow while being read.
        if (Count < 0 || Oversized(off_t(Data.size()) + Count)) {
            Data.clear();
            return false;
        }
        if (Count == 0)
            break;
        Data.append(Buffer, static_cast<size_t>(Count));
    }
    FStatus = TStatus::Found;
    struct stat After;
    Unchanged = ::fstat(FFd.Get(), &After) == 0 && TFileIdentity::Of(After) == FIdentity;
    return true;
}

void TStoreFile::Create(const std::string& Path)
{
    TFd(::open(Path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600));
}

std::string TStoreFile::ReadyName(const std::string& Path)
{
    return Path + ".new";
}

void TStoreFile::Recover(const std::string& Path)
{
    struct stat Info;
    if (::lstat(Path.c_str(), &Info) != 0 && errno == ENOENT)
        ::rename(ReadyName(Path).c_str(), Path.c_str());
}

// The old file stays whole until the rename; the temporary name is fixed, so a
// writer killed half-way leaves at most one stray file, which the next write reuses.
bool TStoreFile::Replace(const std::string& Path, std::string_view Data)
{
    // Owner and mode as they are now: a chmod since the last read changes no text.
    struct stat Old;
    const bool Existed = ::stat(Path.c_str(), &Old) == 0;
    const std::string Temp = Path + ".tmp";
    ::unlink(Temp.c_str());
    TFd Fd(::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    if (!Fd.Ok())
        return false;
    // Owner first: a change of owner clears the set-id bits that the mode then restores.
    // Whether the owner could be kept is not this write's concern.
    if (Existed) {
        [[maybe_unused]] const bool OwnerKept = ::fchown(Fd.Get(), Old.st_uid, Old.st_gid) == 0;
    }
    const mode_t Mode = Existed ? Old.st_mode & 07777 : 0600;
    bool Written = SetMode(Fd.Get(), Mode) && WriteAll(Fd.Get(), Data)
        && ::fsync(Fd.Get()) == 0;
    if (!Written
        || (::rename(Temp.c_str(), Path.c_str()) != 0 && !(errno == EEXIST && ReplaceInSteps(Temp, Path)))) {
        ::unlink(Temp.c_str());
        return false;
    }
    Fd.Reset();
    // The new file is in place now; a failed folder sync cannot undo that.
    TFd Dir(::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Dir.Ok())
        ::fsync(Dir.Get());
    return true;
}

std::string TStoreFile::FinalTarget(std::string Path)
{
    for (int Hops = 0; Hops <= 40; ++Hops) {
        char Target[PATH_MAX];
        const ssize_t Length = ::readlink(Path.c_str(), Target, sizeof Target);
        if (Length < 0)
            return Path;
        if (size_t(Length) == sizeof Target)
            return {};
        const std::string_view Link(Target, static_cast<size_t>(Length));
        Path = Link.front() == '/' ? std::string(Link) : FolderOf(Path) + "/" + std::string(Link);
    }
    return {};
}

void TStoreFile::MakeFolders(const std::string& Folder)
{
    for (size_t Slash = Folder.find('/', 1);; Slash = Folder.find('/', Slash + 1)) {
        ::mkdir(Folder.substr(0, Slash).c_str(), 0700);
        if (Slash == std::string::npos)
            break;
    }
}

std::string TStoreFile::ConfigFolder()
{
    const char* Config = std::getenv("XDG_CONFIG_HOME");
    if (Config && Config[0] == '/')
        return Config;
    std::string Home;
    if (const char* Env = std::getenv("HOME"); Env && Env[0])
        Home = Env;
    else if (const passwd* User = ::getpwuid(::getuid()); User && User->pw_dir)
        Home = User->pw_dir;
    if (Home.empty())
        return {};
    return Home + "/.config";
}
