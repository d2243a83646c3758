#pragma once

// The per-user settings store: a small INI file that the player can read and edit.
//
//   [options]
//   obtiz=5
//   BestL=Anonymní
//
// The file lives in $XDG_CONFIG_HOME (or ~/.config) under the store's name.
// Section and value names are compared without regard to ASCII case; a name keeps
// the spelling of the write that created it. A value is the text after the first
// '=', exactly. Backslash, CR, LF and NUL are written as \\ \r \n \0, so no text can
// add a line; names also escape '=', a leading '[', ';' or '#', and spaces or tabs at
// their ends (with a backslash before each). Lines the store does not understand survive every rewrite
// unchanged.
//
// Hand-edited files may also start with a UTF-8 byte-order mark, indent lines, put
// spaces or tabs around a name or inside a section's brackets, and follow a section
// header with a comment. A file larger than 16 MiB is not read at all.
//
// Each write re-reads the file under an exclusive lock (<name>.lock, waited for at
// most about two seconds), replaces the one value and renames a synced temporary file
// over the old one (over a symlink's final target), keeping the file's owner, mode and
// line breaks; concurrent copies of the game never lose each other's values and a
// crash never tears the file. The parsed file is kept while the file on disk keeps
// its device, inode, size and times, and only once those times are older than the
// read by more than the file system's tick; a write looks at the file again under
// the lock.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class EStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TSettingsStore
{
public:
    // Opens (and when missing creates, empty) the store; never reports a failure.
    explicit TSettingsStore(const std::string& Name);
    ~TSettingsStore();

    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    std::string ReadString(const std::string& Section, const std::string& Name,
                           const std::string& Default) const;
    int32_t ReadInteger(const std::string& Section, const std::string& Name,
                        int32_t Default) const;

    // Throw EStoreError: "Failed to create key <Section>" when the section did not
    // exist yet or the file cannot be read, "Failed to set data for '<Name>'" when it
    // did, when the lock stays taken for about two seconds or when the file would grow
    // past MaxFileSize. The file is then unchanged. A value already stored as given is
    // not written again, without taking the lock.
    void WriteString(const std::string& Section, const std::string& Name,
                     const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Name, int32_t Value);

    // Full path of the file; empty when no home folder could be found.
    const std::string& FileName() const { return FFileName; }

    // Larger files read as unreadable ones, and no write makes a file larger.
    static constexpr std::size_t MaxFileSize = 16u << 20;

private:
    struct TSnapshot;
    std::shared_ptr<const TSnapshot> Load(const std::string& Path, bool Fresh = false) const;

    std::string FFolder;
    std::string FFileName;
    mutable std::shared_ptr<const TSnapshot> FCache;
};
