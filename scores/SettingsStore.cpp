/*
 * Keeps settings in an INI-style text file in the user's config folder, using POSIX calls. Every
 * read opens and parses the whole file again; nothing is cached. A write takes an exclusive flock
 * on a separate ".lock" file, rereads the file, splices in the one value with Locate and
 * WithValue, and swaps in a temporary file by rename, so a reader sees either the old text or the
 * new. Names and values are escaped on the way out and unescaped on the way in. Sections and names
 * match without regard to ASCII case.
 */
#include "scores/SettingsStore.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Text of the file -------------------------------------------------------

bool SameName(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I) {
        // Only ASCII A to Z are folded, so "Options" matches "OPTIONS", but UTF-8 letters must
        // match byte for byte.
        unsigned char X = A[I], Y = B[I];
        if (X >= 'A' && X <= 'Z') X += 'a' - 'A';
        if (Y >= 'A' && Y <= 'Z') Y += 'a' - 'A';
        if (X != Y)
            return false;
    }
    return true;
}

void AppendEscaped(std::string& Out, std::string_view Text)
{
    for (char C : Text) {
        switch (C) {
        // Backslash, line breaks and NUL are escaped, so a value stays on its one line and
        // Unescape gives back the same bytes. A value holding a line break is stored as a
        // backslash and "n".
        case '\\': Out += "\\\\"; break;
        case '\n': Out += "\\n"; break;
        case '\r': Out += "\\r"; break;
        case '\0': Out += "\\0"; break;
        default: Out += C;
        }
    }
}

// A name must also keep its line from reading as a section, a comment or a
// name that ends early.
void AppendEscapedName(std::string& Out, std::string_view Name)
{
    // A leading "[", ";" or "#" is escaped so that ParseLine does not take the line as a section
    // or a comment. An "=" is escaped because ParseLine skips the character after each backslash.
    // A name "a=b" is written as a\=b.
    if (!Name.empty() && (Name[0] == '[' || Name[0] == ';' || Name[0] == '#'))
        Out += '\\';
    for (char C : Name) {
        if (C == '=')
            Out += "\\=";
        else
            AppendEscaped(Out, std::string_view(&C, 1));
    }
}

// Unknown escapes stay as typed, so a hand-written "C:\temp" reads as it looks.
std::string Unescape(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        char C = Text[I];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (C != '\\' || I + 1 == Text.size()) {
            Out += C;
            continue;
        }
        char Next = Text[I + 1];
        switch (Next) {
        case 'n': Out += '\n'; break;
        case 'r': Out += '\r'; break;
        case '0': Out += '\0'; break;
        // These are the escapes AppendEscapedName adds to names.
        case '\\': case '=': case '[': case ';': case '#': Out += Next; break;
        default: Out += C; Out += Next; break;
        }
        ++I;
    }
    return Out;
}

enum class TLineKind { Other, Section, Value };

struct TParsedLine
{
    // TParsedLine is the result of ParseLine. Kind Other covers empty lines, comments, headers
    // with no closing bracket, and lines with no unescaped "=".
    TLineKind Kind = TLineKind::Other;
    std::string Name;
    size_t ValueStart = 0;  // offset of the value within the line's text
};

TParsedLine ParseLine(std::string_view Text)
{
    TParsedLine Parsed;
    if (Text.empty() || Text[0] == ';' || Text[0] == '#')
        return Parsed;
    // A header must end in "]", apart from trailing spaces and tabs. "[options]  " gives the name
    // "options". A lone "[" has Close 0 and reads as Other, even if it holds an "=".
    if (Text[0] == '[') {
        // Spaces typed after the bracket must not merge the section into the one above.
        size_t Close = Text.find_last_not_of(" \t");
        if (Close > 0 && Text[Close] == ']') {
            Parsed.Kind = TLineKind::Section;
            Parsed.Name = Unescape(Text.substr(1, Close - 1));
        }
        return Parsed;
    }
    // Names and values are not trimmed. "Size = 4" has the name "Size ", which does not match
    // "Size", and the value " 4".
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\\') {
            ++I;
        } else if (Text[I] == '=') {
            Parsed.Kind = TLineKind::Value;
            Parsed.Name = Unescape(Text.substr(0, I));
            Parsed.ValueStart = I + 1;
            break;
        }
    }
    return Parsed;
}

// Where a value lies in the file, or where it would go. The first section of
// that name takes new values; a value is found in any section of that name.
struct TLocation
{
    bool SectionFound = false;
    size_t InsertAt = 0;     // end of the first section's last value line (or header)
    bool ValueFound = false;
    size_t ValueFrom = 0;    // the value's text within the file
    size_t ValueTo = 0;
    // Whether the file's final line is empty; stays true for an empty file. WithValue uses it to
    // decide whether a new section needs a blank line before it.
    bool LastLineBlank = true;
};

// Walks the lines once. InMatch tracks whether the current section has the wanted name, and
// InFirstMatch whether it is the first such section.
TLocation Locate(std::string_view Data, std::string_view Section, std::string_view Name)
{
    TLocation Where;
    bool InMatch = false;
    bool InFirstMatch = false;
    size_t Pos = 0;
    while (Pos < Data.size()) {
        const size_t Start = Pos;
        const size_t Break = Data.find('\n', Pos);
        size_t TextEnd = Break == std::string_view::npos ? Data.size() : Break;
        Pos = Break == std::string_view::npos ? Data.size() : Break + 1;
        // A CR typed by a Windows editor is part of the line break, not of the value.
        if (TextEnd > Start && Data[TextEnd - 1] == '\r')
            --TextEnd;
        const std::string_view Text = Data.substr(Start, TextEnd - Start);
        // A file ending in "\n" has no empty line after that break, so for "a=1\n" the final line
        // is "a=1" and this ends false.
        Where.LastLineBlank = Text.empty();

        TParsedLine Parsed = ParseLine(Text);
        if (Parsed.Kind == TLineKind::Section) {
            InMatch = SameName(Parsed.Name, Section);
            InFirstMatch = InMatch && !Where.SectionFound;
            if (InFirstMatch) {
                Where.SectionFound = true;
                // InsertAt starts right after the header, so a first section with no values gets
                // new ones just below its header.
                Where.InsertAt = Pos;
            }
        } else if (Parsed.Kind == TLineKind::Value && InMatch) {
            // Only value lines move InsertAt, so a new value goes after the last value line and
            // before any comments or blank lines that follow it.
            if (InFirstMatch)
                Where.InsertAt = Pos;
            // The first match in any section of that name wins, and later duplicates are ignored
            // for both reading and writing.
            if (!Where.ValueFound && SameName(Parsed.Name, Name)) {
                Where.ValueFound = true;
                Where.ValueFrom = Start + Parsed.ValueStart;
                // ValueTo stops before a CR, so replacing the value keeps a CRLF line ending.
                Where.ValueTo = TextEnd;
            }
        }
    }
    return Where;
}

std::string WithValue(const std::string& Data, const TLocation& Where, std::string_view Section,
                      std::string_view Name, std::string_view Value)
{
    std::string Out;
    Out.reserve(Data.size() + Section.size() + Name.size() + Value.size() + 16);
    // Only the value's own text is replaced; every other byte of the file is kept.
    if (Where.ValueFound) {
        Out.append(Data, 0, Where.ValueFrom);
        AppendEscaped(Out, Value);
        Out.append(Data, Where.ValueTo);
        return Out;
    }
    size_t At = Where.SectionFound ? Where.InsertAt : Data.size();
    Out.append(Data, 0, At);
    // Out lacks a final break only when the insertion point follows a last line without one, so
    // the new line would otherwise join it.
    if (!Out.empty() && Out.back() != '\n')
        Out += '\n';
    if (!Where.SectionFound) {
        // "a=1" with no such section becomes "a=1\n\n[options]\nobtiz=4\n": first a break, then a
        // blank line, because the final line was not blank.
        if (!Out.empty() && !Where.LastLineBlank)
            Out += '\n';
        Out += '[';
        AppendEscaped(Out, Section);
        Out += "]\n";
    }
    AppendEscapedName(Out, Name);
    Out += '=';
    AppendEscaped(Out, Value);
    Out += '\n';
    Out.append(Data, At);
    return Out;
}

// Leading spaces, then a signed decimal or a marked hexadecimal 32-bit pattern,
// then nothing at all.
std::optional<int32_t> ParseInteger(std::string_view Text)
{
    size_t I = 0;
    // Only spaces are skipped, not tabs. Anything after the digits makes the text fail.
    while (I < Text.size() && Text[I] == ' ')
        ++I;
    Text.remove_prefix(I);
    if (Text.empty())
        return std::nullopt;

    size_t MarkLength = 0;
    // Hex is marked by "$", "x", "X", "0x" or "0X". It is read as a 32-bit pattern, so "$FFFFFFFF"
    // gives -1. A sign before the mark is not accepted.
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
            // The check after each digit keeps the 64-bit sum from ever overflowing, and leading
            // zeros are allowed.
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
    // The limit lets "-2147483648" through but rejects "2147483648". A lone "-" or "+" fails at
    // the empty check.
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
    // Hands the descriptor over, so the destructor no longer closes it.
    int Release() { int Fd = FFd; FFd = -1; return Fd; }
private:
    int FFd;
};

enum class TReadStatus { Missing, Read, Unreadable };

struct TFileContents
{
    TReadStatus Status = TReadStatus::Missing;
    std::string Data;
    // The mode used when the file is missing, so a newly created store file is readable by its
    // owner only.
    mode_t Mode = 0600;
};

// O_NONBLOCK so that a pipe put in the file's place cannot hang the game.
TFileContents ReadWholeFile(const std::string& Path)
{
    TFileContents File;
    TFd Fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!Fd.Ok()) {
        // A missing file or missing folder counts as an empty store. Any other open failure is
        // Unreadable and makes a write fail.
        File.Status = errno == ENOENT || errno == ENOTDIR ? TReadStatus::Missing
                                                          : TReadStatus::Unreadable;
        return File;
    }
    // Set before the checks below, so each early return reports Unreadable.
    File.Status = TReadStatus::Unreadable;
    struct stat Info;
    // Only a regular file is read; a FIFO, a device or a directory is Unreadable.
    if (::fstat(Fd.Get(), &Info) != 0 || !S_ISREG(Info.st_mode))
        return File;
    File.Mode = Info.st_mode & 07777;
    File.Data.reserve(static_cast<size_t>(Info.st_size));
    char Buffer[16384];
    for (;;) {
        ssize_t Count = ::read(Fd.Get(), Buffer, sizeof Buffer);
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count < 0) {
            // A read error drops any partial text, so no half-read file is ever parsed.
            File.Data.clear();
            return File;
        }
        if (Count == 0)
            break;
        File.Data.append(Buffer, static_cast<size_t>(Count));
    }
    File.Status = TReadStatus::Read;
    return File;
}

bool WriteAll(int Fd, std::string_view Data)
{
    while (!Data.empty()) {
        ssize_t Count = ::write(Fd, Data.data(), Data.size());
        if (Count < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, so the loop cannot spin forever.
        if (Count <= 0)
            return false;
        Data.remove_prefix(static_cast<size_t>(Count));
    }
    return true;
}

void MakeFolders(const std::string& Folder)
{
    // Creates each prefix after the leading slash, then the whole path. "/home/u/.config" makes
    // "/home", "/home/u" and "/home/u/.config". Errors are ignored here; they show up when the
    // lock or the temporary file cannot be opened.
    for (size_t Slash = Folder.find('/', 1); ; Slash = Folder.find('/', Slash + 1)) {
        ::mkdir(Folder.substr(0, Slash).c_str(), 0700);
        if (Slash == std::string::npos)
            break;
    }
}

// Held for the whole read-change-replace of a write. A separate file, because
// the store file itself is replaced by each write.
class TWriteLock
{
public:
    explicit TWriteLock(const std::string& Path)
        : FFd(::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600))
    {
        if (!FFd.Ok())
            return;
        // Blocks until a writer in another process lets go, and retries when a signal interrupts
        // the wait.
        while (::flock(FFd.Get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(FFd.Release());
                return;
            }
        }
        // The flock is held until FFd's destructor closes the descriptor.
        FLocked = true;
    }
    bool Locked() const { return FLocked; }
private:
    TFd FFd;
    bool FLocked = false;
};

// The old file stays whole until the rename; the temporary name is fixed, so a
// writer killed half-way leaves at most one stray file, which the next write reuses.
bool ReplaceFile(const std::string& Folder, const std::string& Path, std::string_view Data,
                 mode_t Mode)
{
    const std::string Temp = Path + ".tmp";
    ::unlink(Temp.c_str());
    TFd Fd(::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    if (!Fd.Ok())
        return false;
    // The new file takes the old file's mode. fsync puts the text on disk before the rename makes
    // the name point at it.
    bool Written = ::fchmod(Fd.Get(), Mode) == 0 && WriteAll(Fd.Get(), Data)
                   && ::fsync(Fd.Get()) == 0;
    // The result of close counts, because a write error may surface only there.
    Written = ::close(Fd.Release()) == 0 && Written;
    if (!Written || ::rename(Temp.c_str(), Path.c_str()) != 0) {
        ::unlink(Temp.c_str());
        return false;
    }
    // The new file is in place now; a failed folder sync cannot undo that.
    TFd Dir(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Dir.Ok())
        ::fsync(Dir.Get());
    return true;
}

std::optional<std::string> FindValue(const std::string& Path, std::string_view Section,
                                     std::string_view Name)
{
    // An empty path means no config folder was found, and reads as a missing value.
    if (Path.empty())
        return std::nullopt;
    TFileContents File = ReadWholeFile(Path);
    if (File.Status != TReadStatus::Read)
        return std::nullopt;
    TLocation Where = Locate(File.Data, Section, Name);
    if (!Where.ValueFound)
        return std::nullopt;
    return Unescape(std::string_view(File.Data).substr(Where.ValueFrom,
                                                       Where.ValueTo - Where.ValueFrom));
}

std::string ConfigFolder()
{
    const char* Config = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is used only when absolute. Otherwise HOME is tried, then the password
    // database. With none, the empty result disables the store.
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
    // Trailing slashes are trimmed so the joined path has no doubled slash; a lone "/" is kept.
    while (FFolder.size() > 1 && FFolder.back() == '/')
        FFolder.pop_back();
    FFileName = FFolder + "/" + Name;
    MakeFolders(FFolder);
    // Creates an empty file if none exists, without truncating an existing one. O_NONBLOCK keeps a
    // FIFO at that name from blocking the open, and a failure is ignored.
    int Fd = ::open(FFileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                    0600);
    if (Fd >= 0)
        ::close(Fd);
}

TSettingsStore::~TSettingsStore() = default;

std::string TSettingsStore::ReadString(const std::string& Section, const std::string& Name,
                                       const std::string& Default) const
{
    return FindValue(FFileName, Section, Name).value_or(Default);
}

int32_t TSettingsStore::ReadInteger(const std::string& Section, const std::string& Name,
                                    int32_t Default) const
{
    std::optional<std::string> Text = FindValue(FFileName, Section, Name);
    // A value that is not a valid integer gives Default, just as a missing one does.
    return Text ? ParseInteger(*Text).value_or(Default) : Default;
}

void TSettingsStore::WriteString(const std::string& Section, const std::string& Name,
                                 const std::string& Value)
{
    bool SectionExisted = false;
    // The message depends on whether the section existed. A failure before Locate runs, with an
    // empty file name, reports the "create key" message.
    auto Fail = [&] {
        throw EStoreError(SectionExisted ? "Failed to set data for '" + Name + "'"
                                         : "Failed to create key " + Section);
    };
    if (FFileName.empty())
        Fail();

    MakeFolders(FFolder);
    TWriteLock Lock(FFileName + ".lock");
    // The file is read under the lock, so a value another process wrote in the meantime is not
    // lost.
    TFileContents File = ReadWholeFile(FFileName);
    TLocation Where = Locate(File.Data, Section, Name);
    SectionExisted = Where.SectionFound;
    if (!Lock.Locked() || File.Status == TReadStatus::Unreadable)
        Fail();

    std::string NewData = WithValue(File.Data, Where, Section, Name, Value);
    // A value already stored as asked causes no rewrite. A missing file is always written.
    if (File.Status == TReadStatus::Read && NewData == File.Data)
        return;
    // File.Mode is the old file's mode, or 0600 when there was none.
    if (!ReplaceFile(FFolder, FFileName, NewData, File.Mode))
        Fail();
}

void TSettingsStore::WriteInteger(const std::string& Section, const std::string& Name,
                                  int32_t Value)
{
    // std::to_string gives plain decimal, which ParseInteger reads back exactly.
    WriteString(Section, Name, std::to_string(Value));
}
