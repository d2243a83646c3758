#include "store/SettingsStore.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Text of the file -------------------------------------------------------

const std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool Blank(char C) { return C == ' ' || C == '\t'; }

char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C; }

bool SameName(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (Lower(A[I]) != Lower(B[I]))
            return false;
    return true;
}

std::string Lowered(std::string_view Text)
{
    std::string Out(Text);
    for (char& C : Out)
        C = Lower(C);
    return Out;
}

void AppendEscaped(std::string& Out, std::string_view Text)
{
    for (char C : Text) {
        switch (C) {
        case '\\': Out += "\\\\"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\0': Out += "\\0"; break;
        default: Out += C;
        }
    }
}

// A name must keep its line from reading as a section, a comment or a name that
// ends early, and spaces or tabs at its ends from being trimmed. A section name
// lies between brackets, which a bracket inside it followed by a comment would end.
void AppendEscapedName(std::string& Out, std::string_view Name, bool Section = false)
{
    size_t First = 0, Last = Name.size();
    while (First < Name.size() && Blank(Name[First]))
        ++First;
    while (Last > First && Blank(Name[Last - 1]))
        --Last;
    if (!Section && First == 0 && !Name.empty() && (Name[0] == '[' || Name[0] == ';' || Name[0] == '#'))
        Out += '\\';
    bool AfterBracket = false;
    for (size_t I = 0; I < Name.size(); ++I) {
        const bool Edge = I < First || I >= Last;
        if (Edge || (Section && AfterBracket && (Name[I] == ';' || Name[I] == '#')))
            Out += '\\';
        AfterBracket = Name[I] == ']' || (AfterBracket && !Edge && Blank(Name[I]));
        if (!Section && Name[I] == '=')
            Out += "\\=";
        else
            AppendEscaped(Out, Name.substr(I, 1));
    }
}

// Unknown escapes stay as typed, so a hand-written "C:\temp" reads as it looks.
// Only names know the escapes that keep a line's shape, and of a blank at an end.
std::string Unescape(std::string_view Text, bool Name = false)
{
    std::string Out;
    Out.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        char C = Text[I];
        if (C != '\\' || I + 1 == Text.size()) {
            Out += C;
            continue;
        }
        char Next = Text[I + 1];
        switch (Next) {
        case 'n': Out += '\n'; break;
        case 'r': Out += '\r'; break;
        case '0': Out += '\0'; break;
        case '\\': Out += Next; break;
        case '=': case '[': case ';': case '#': case ' ': case '\t':
            if (Name) {
                Out += Next;
                break;
            }
            [[fallthrough]];
        default: Out += C; Out += Next; break;
        }
        ++I;
    }
    return Out;
}

// Spaces and tabs trimmed from both ends; a blank after a backslash is text.
std::string_view Trimmed(std::string_view Text)
{
    size_t First = 0;
    while (First < Text.size() && Blank(Text[First]))
        ++First;
    size_t Last = First;
    for (size_t I = First; I < Text.size(); ++I) {
        if (Text[I] == '\\' && I + 1 < Text.size())
            Last = ++I + 1;
        else if (!Blank(Text[I]))
            Last = I + 1;
    }
    return Text.substr(First, Last - First);
}

enum class TLineKind { Other, Section, Value };

struct TParsedLine
{
    TLineKind Kind = TLineKind::Other;
    std::string_view Name;  // still escaped
    size_t ValueStart = 0;  // offset of the value within the line's text
};

TParsedLine ParseLine(std::string_view Line)
{
    TParsedLine Parsed;
    size_t Indent = 0;
    while (Indent < Line.size() && Blank(Line[Indent]))
        ++Indent;
    const std::string_view Text = Line.substr(Indent);
    if (Text.empty() || Text[0] == ';' || Text[0] == '#')
        return Parsed;
    if (Text[0] == '[') {
        // "[options] ; note": the first bracket that a comment follows ends the name.
        size_t Close = Text.find(']');
        for (; Close != std::string_view::npos; Close = Text.find(']', Close + 1)) {
            const size_t After = Text.find_first_not_of(" \t", Close + 1);
            if (After != std::string_view::npos && (Text[After] == ';' || Text[After] == '#'))
                break;
        }
        // Otherwise the last one does, which may have spaces after it.
        if (Close == std::string_view::npos && Text[Text.find_last_not_of(" \t")] == ']')
            Close = Text.find_last_not_of(" \t");
        if (Close != std::string_view::npos && Close > 0) {
            Parsed.Kind = TLineKind::Section;
            Parsed.Name = Trimmed(Text.substr(1, Close - 1));
        }
        return Parsed;
    }
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\\') {
            ++I;
        } else if (Text[I] == '=') {
            Parsed.Kind = TLineKind::Value;
            Parsed.Name = Trimmed(Text.substr(0, I));
            Parsed.ValueStart = Indent + I + 1;
            break;
        }
    }
    return Parsed;
}

std::string NameOf(std::string_view Escaped)
{
    return Escaped.find('\\') == std::string_view::npos ? std::string(Escaped)
                                                        : Unescape(Escaped, true);
}

// Where each section of a file lies, found in one pass; values are looked up
// within their sections only. A value is found in any section of its name, the
// first one winning; new values go to the first section of the name.
class TIndex
{
public:
    explicit TIndex(std::string_view Data);

    struct TLocation
    {
        bool SectionFound = false;
        size_t InsertAt = 0;     // end of the first section's last value line (or header)
        bool ValueFound = false;
        size_t ValueFrom = 0;    // the value's text within the file
        size_t ValueTo = 0;
    };
    TLocation Locate(std::string_view Section, std::string_view Name) const;

    size_t BodyStart = 0;       // after a byte-order mark
    bool LastLineBlank = true;
    bool Crlf = false;          // every line ends in CR LF

private:
    struct TRange
    {
        size_t From, To;        // the lines after a header, up to the next header
    };
    std::string_view FData;
    std::unordered_map<std::string, std::vector<TRange>> FSections;  // by lowered name
};

// Calls Line(Start, TextEnd, End) for each line: its text without the line break
// lies between Start and TextEnd, the next line starts at End.
template <typename TLine>
void ForEachLine(std::string_view Data, size_t From, size_t To, TLine&& Line)
{
    for (size_t Pos = From; Pos < To;) {
        const size_t Start = Pos;
        const void* Break = std::memchr(Data.data() + Pos, '\n', To - Pos);
        size_t TextEnd = Break ? static_cast<const char*>(Break) - Data.data() : To;
        Pos = Break ? TextEnd + 1 : To;
        // A CR typed by a Windows editor is part of the line break, not of the value.
        if (TextEnd > Start && Data[TextEnd - 1] == '\r')
            --TextEnd;
        if (!Line(Start, TextEnd, Pos))
            break;
    }
}

TIndex::TIndex(std::string_view Data)
    : FData(Data)
{
    if (Data.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        BodyStart = ByteOrderMark.size();
    size_t Breaks = 0, CrBreaks = 0;
    TRange* Open = nullptr;
    ForEachLine(Data, BodyStart, Data.size(), [&](size_t Start, size_t TextEnd, size_t End) {
        if (End > TextEnd) {
            ++Breaks;
            CrBreaks += End > TextEnd + 1;
        }
        LastLineBlank = TextEnd == Start;
        const size_t First = Data.find_first_not_of(" \t", Start);
        if (First >= TextEnd || Data[First] != '[')
            return true;
        const TParsedLine Parsed = ParseLine(Data.substr(Start, TextEnd - Start));
        if (Parsed.Kind == TLineKind::Section) {
            if (Open)
                Open->To = Start;
            Open = &FSections[Lowered(NameOf(Parsed.Name))].emplace_back(TRange{End, Data.size()});
        }
        return true;
    });
    Crlf = Breaks > 0 && CrBreaks == Breaks;
}

TIndex::TLocation TIndex::Locate(std::string_view Section, std::string_view Name) const
{
    TLocation Where;
    const auto Ranges = FSections.find(Lowered(Section));
    if (Ranges == FSections.end())
        return Where;
    Where.SectionFound = true;
    Where.InsertAt = Ranges->second.front().From;
    for (const TRange& Range : Ranges->second) {
        const bool First = &Range == &Ranges->second.front();
        ForEachLine(FData, Range.From, Range.To, [&](size_t Start, size_t TextEnd, size_t End) {
            const TParsedLine Parsed = ParseLine(FData.substr(Start, TextEnd - Start));
            if (Parsed.Kind != TLineKind::Value)
                return true;
            if (First)
                Where.InsertAt = End;
            if (!Where.ValueFound && (Parsed.Name.find('\\') == std::string_view::npos
                                          ? SameName(Parsed.Name, Name)
                                          : SameName(Unescape(Parsed.Name, true), Name))) {
                Where.ValueFound = true;
                Where.ValueFrom = Start + Parsed.ValueStart;
                Where.ValueTo = TextEnd;
            }
            return First || !Where.ValueFound;
        });
        if (Where.ValueFound)
            break;
    }
    return Where;
}

std::string WithValue(std::string_view Data, const TIndex& Index, const TIndex::TLocation& Where,
                      std::string_view Section, std::string_view Name, std::string_view Value)
{
    std::string Out;
    Out.reserve(Data.size() + Section.size() + Name.size() + Value.size() + 16);
    if (Where.ValueFound) {
        Out.append(Data.substr(0, Where.ValueFrom));
        AppendEscaped(Out, Value);
        Out.append(Data.substr(Where.ValueTo));
        return Out;
    }
    const std::string_view Break = Index.Crlf ? "\r\n" : "\n";
    size_t At = Where.SectionFound ? Where.InsertAt : Data.size();
    Out.append(Data.substr(0, At));
    const bool Empty = Out.size() == Index.BodyStart;
    if (!Empty && Out.back() != '\n')
        Out += Break;
    if (!Where.SectionFound) {
        if (!Empty && !Index.LastLineBlank)
            Out += Break;
        Out += '[';
        AppendEscapedName(Out, Section, true);
        Out += ']';
        Out += Break;
    }
    AppendEscapedName(Out, Name);
    Out += '=';
    AppendEscaped(Out, Value);
    Out += Break;
    Out.append(Data.substr(At));
    return Out;
}

// Leading spaces, then a signed decimal or a marked hexadecimal 32-bit pattern,
// then nothing at all.
std::optional<int32_t> ParseInteger(std::string_view Text)
{
    size_t I = 0;
    while (I < Text.size() && Text[I] == ' ')
        ++I;
    Text.remove_prefix(I);
    if (Text.empty())
        return std::nullopt;

    size_t MarkLength = 0;
    if (Text[0] == '$' || Text[0] == 'x' || Text[0] == 'X')
        MarkLength = 1;
    else if (Text.size() >= 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X'))
        MarkLength = 2;

    if (MarkLength > 0) {
        std::string_view Digits = Text.substr(MarkLength);
        if (Digits.empty())
            return std::nullopt;
        uint64_t Value = 0;
        for (char C : Digits) {
            int Digit;
            if (C >= '0' && C <= '9') Digit = C - '0';
            else if (C >= 'a' && C <= 'f') Digit = C - 'a' + 10;
            else if (C >= 'A' && C <= 'F') Digit = C - 'A' + 10;
            else return std::nullopt;
            Value = Value * 16 + Digit;
            if (Value > UINT32_MAX)
                return std::nullopt;
        }
        return static_cast<int32_t>(static_cast<uint32_t>(Value));
    }

    bool Negative = Text[0] == '-';
    if (Text[0] == '-' || Text[0] == '+')
        Text.remove_prefix(1);
    if (Text.empty())
        return std::nullopt;
    const uint64_t Limit = Negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
    uint64_t Value = 0;
    for (char C : Text) {
        if (C < '0' || C > '9')
            return std::nullopt;
        Value = Value * 10 + (C - '0');
        if (Value > Limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(Negative ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value));
}

// ---- Files --------------------------------------------------------------------

class TFd
{
public:
    explicit TFd(int Fd = -1) : FFd(Fd) {}
    ~TFd() { if (FFd >= 0) ::close(FFd); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    bool Ok() const { return FFd >= 0; }
    int Release() { int Fd = FFd; FFd = -1; return Fd; }
    void Reset(int Fd) { if (FFd >= 0) ::close(FFd); FFd = Fd; }
private:
    int FFd;
};

enum class TReadStatus { Missing, Read, Unreadable };

bool operator==(const timespec& A, const timespec& B)
{
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

// What tells a file on disk from any other version of it, as long as its times
// are older than the look at it (see Settled).
struct TIdentity
{
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    timespec Modified{};
    timespec Changed{};

    static TIdentity Of(const struct stat& Info)
    {
        return {Info.st_dev, Info.st_ino, Info.st_size, Info.st_mtim, Info.st_ctim};
    }
    bool operator==(const TIdentity& Other) const
    {
        return Device == Other.Device && Inode == Other.Inode && Size == Other.Size
               && Modified == Other.Modified && Changed == Other.Changed;
    }

    // A file changed within one tick of the file system's clock before it was read
    // may be replaced in that same tick by a file that matches it in everything (ext4
    // hands a freed inode number to the next new file), so such a copy proves nothing:
    // git's rule for "racily clean" files. The tick is two seconds where times come in
    // whole seconds (FAT keeps even ones), and well under a tenth of one elsewhere.
    bool Settled(const timespec& Read) const
    {
        const int64_t Tick = Modified.tv_nsec == 0 && Changed.tv_nsec == 0 ? 2100000000 : 100000000;
        const int64_t Age = (int64_t(Read.tv_sec) - Modified.tv_sec) * 1000000000
                            + (Read.tv_nsec - Modified.tv_nsec);
        return Age > Tick;
    }
};

timespec Clock()
{
    timespec Now{};
    ::clock_gettime(CLOCK_REALTIME, &Now);
    return Now;
}

bool Oversized(off_t Size) { return Size > off_t(TSettingsStore::MaxFileSize); }

bool ReadAll(int Fd, std::string& Data)
{
    char Buffer[65536];
    for (;;) {
        ssize_t Count = ::read(Fd, Buffer, sizeof Buffer);
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count < 0)
            return false;
        if (Count == 0)
            return true;
        // The size a file claims is no limit: it may grow while being read.
        if (Oversized(off_t(Data.size()) + Count))
            return false;
        Data.append(Buffer, static_cast<size_t>(Count));
    }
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

void MakeFolders(const std::string& Folder)
{
    for (size_t Slash = Folder.find('/', 1); ; Slash = Folder.find('/', Slash + 1)) {
        ::mkdir(Folder.substr(0, Slash).c_str(), 0700);
        if (Slash == std::string::npos)
            break;
    }
}

std::string FolderOf(const std::string& Path)
{
    const size_t Slash = Path.rfind('/');
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// The file a chain of symlinks ends at, existing or not; empty for a loop.
std::string FinalTarget(std::string Path)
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

// Held for the whole read-change-replace of a write. A separate file, because
// the store file itself is replaced by each write.
class TWriteLock
{
public:
    enum TState { Locked, Failed, TimedOut };

    explicit TWriteLock(const std::string& Path)
        : FFd(::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600))
    {
        if (!FFd.Ok())
            return;
        // flock has no time limit of its own; polling often keeps a waiting copy
        // from missing the short gaps between another copy's writes.
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (::flock(FFd.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= Deadline) {
                FState = errno == EWOULDBLOCK ? TimedOut : Failed;
                ::close(FFd.Release());
                return;
            }
            const timespec Pause{0, 1000000};
            ::nanosleep(&Pause, nullptr);
        }
        FState = Locked;
    }
    TState State() const { return FState; }
private:
    TFd FFd;
    TState FState = Failed;
};

} // namespace

struct TSettingsStore::TSnapshot
{
    TReadStatus Status = TReadStatus::Missing;
    std::string Data;
    TIdentity Identity;
    bool Settled = false;    // the identity proves the copy current (TIdentity::Settled)
    std::optional<TIndex> Index;

    TIndex::TLocation Locate(std::string_view Section, std::string_view Name) const
    {
        return Index ? Index->Locate(Section, Name) : TIndex::TLocation{};
    }
    std::string_view RawValue(const TIndex::TLocation& Where) const
    {
        return std::string_view(Data).substr(Where.ValueFrom, Where.ValueTo - Where.ValueFrom);
    }
};

namespace {

// The old file stays whole until the rename; the temporary name is fixed, so a
// writer killed half-way leaves at most one stray file, which the next write reuses.
// False when the old file is still in place.
bool ReplaceFile(const std::string& Path, std::string_view Data, const struct stat* Old)
{
    const std::string Temp = Path + ".tmp";
    ::unlink(Temp.c_str());
    TFd Fd(::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    if (!Fd.Ok())
        return false;
    // Owner first: a change of owner clears the set-id bits that the mode then restores.
    // Whether the owner could be kept is not this write's concern.
    if (Old)
        (void)::fchown(Fd.Get(), Old->st_uid, Old->st_gid);
    const mode_t Mode = Old ? Old->st_mode & 07777 : 0600;
    bool Written = ::fchmod(Fd.Get(), Mode) == 0 && WriteAll(Fd.Get(), Data)
                   && ::fsync(Fd.Get()) == 0;
    if (!Written || ::rename(Temp.c_str(), Path.c_str()) != 0) {
        ::unlink(Temp.c_str());
        return false;
    }
    ::close(Fd.Release());
    // The new file is in place now; a failed folder sync cannot undo that.
    TFd Dir(::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Dir.Ok())
        ::fsync(Dir.Get());
    return true;
}

std::string ConfigFolder()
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

} // namespace

TSettingsStore::TSettingsStore(const std::string& Name)
    : FFolder(ConfigFolder())
{
    if (FFolder.empty())
        return;
    while (FFolder.size() > 1 && FFolder.back() == '/')
        FFolder.pop_back();
    FFileName = FFolder + "/" + Name;
    MakeFolders(FFolder);
    int Fd = ::open(FFileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                    0600);
    if (Fd >= 0)
        ::close(Fd);
}

TSettingsStore::~TSettingsStore() = default;

// The last file read stays parsed while the file on disk keeps an identity that
// was settled when it was read. Fresh opens the file before looking, so that a file
// system that caches what it knows of files (NFS) asks again.
std::shared_ptr<const TSettingsStore::TSnapshot> TSettingsStore::Load(const std::string& Path,
                                                                      bool Fresh) const
{
    auto Result = std::make_shared<TSnapshot>();
    Result->Status = TReadStatus::Unreadable;
    if (Path.empty())
        return Result;
    const timespec Read = Clock();
    TFd Fd;
    struct stat Info;
    // O_NONBLOCK so that a pipe put in the file's place cannot hang the game.
    auto Open = [&] {
        Fd.Reset(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        return Fd.Ok() && ::fstat(Fd.Get(), &Info) == 0;
    };
    auto Failed = [&] {
        if (errno == ENOENT || errno == ENOTDIR)
            Result->Status = TReadStatus::Missing;
        return Result;
    };
    if (Fresh ? !Open() : ::stat(Path.c_str(), &Info) != 0)
        return Failed();
    if (!S_ISREG(Info.st_mode) || Oversized(Info.st_size))
        return Result;
    if (FCache && FCache->Settled && FCache->Identity == TIdentity::Of(Info))
        return FCache;
    if (!Fd.Ok() && !Open())
        return Failed();
    if (!S_ISREG(Info.st_mode) || Oversized(Info.st_size))
        return Result;
    Result->Data.reserve(static_cast<size_t>(Info.st_size));
    if (!ReadAll(Fd.Get(), Result->Data)) {
        Result->Data.clear();
        return Result;
    }
    Result->Status = TReadStatus::Read;
    Result->Index.emplace(Result->Data);
    // A file that changed while it was read is used once but not kept.
    struct stat After;
    if (::fstat(Fd.Get(), &After) == 0 && TIdentity::Of(After) == TIdentity::Of(Info)) {
        Result->Identity = TIdentity::Of(Info);
        Result->Settled = Result->Identity.Settled(Read);
        FCache = Result;
    }
    return Result;
}

std::string TSettingsStore::ReadString(const std::string& Section, const std::string& Name,
                                       const std::string& Default) const
{
    const auto File = Load(FFileName);
    const TIndex::TLocation Where = File->Locate(Section, Name);
    return Where.ValueFound ? Unescape(File->RawValue(Where)) : Default;
}

int32_t TSettingsStore::ReadInteger(const std::string& Section, const std::string& Name,
                                    int32_t Default) const
{
    const auto File = Load(FFileName);
    const TIndex::TLocation Where = File->Locate(Section, Name);
    return Where.ValueFound ? ParseInteger(Unescape(File->RawValue(Where))).value_or(Default)
                            : Default;
}

void TSettingsStore::WriteString(const std::string& Section, const std::string& Name,
                                 const std::string& Value)
{
    const std::string SetData = "Failed to set data for '" + Name + "'";
    bool SectionExisted = false;
    auto Fail = [&] {
        throw EStoreError(SectionExisted ? SetData : "Failed to create key " + Section);
    };
    if (FFileName.empty())
        Fail();

    std::string Stored;
    AppendEscaped(Stored, Value);
    // A value already stored needs neither the lock nor a writable folder.
    {
        const auto File = Load(FFileName);
        const TIndex::TLocation Where = File->Locate(Section, Name);
        if (Where.ValueFound && File->RawValue(Where) == Stored)
            return;
    }

    MakeFolders(FFolder);
    TWriteLock Lock(FFileName + ".lock");
    const std::string Path = FinalTarget(FFileName);
    const auto File = Load(Path, true);
    const TIndex::TLocation Where = File->Locate(Section, Name);
    SectionExisted = Where.SectionFound;
    if (File->Status == TReadStatus::Unreadable)
        Fail();
    if (Lock.State() == TWriteLock::TimedOut)
        throw EStoreError(SetData);
    if (Lock.State() != TWriteLock::Locked)
        Fail();

    const TIndex Empty("");
    std::string NewData = WithValue(File->Data, File->Index ? *File->Index : Empty, Where,
                                    Section, Name, Value);
    if (File->Status == TReadStatus::Read && NewData == File->Data)
        return;
    if (Oversized(off_t(NewData.size())))
        throw EStoreError(SetData);
    // Owner and mode as they are now: a chmod leaves the parsed file valid.
    struct stat Old;
    const bool Existed = File->Status == TReadStatus::Read && ::stat(Path.c_str(), &Old) == 0;
    if (!ReplaceFile(Path, NewData, Existed ? &Old : nullptr))
        Fail();
    // The new file's times are those of this moment, so a copy of it would prove
    // nothing before the next read anyway.
    FCache.reset();
}

void TSettingsStore::WriteInteger(const std::string& Section, const std::string& Name,
                                  int32_t Value)
{
    WriteString(Section, Name, std::to_string(Value));
}
