#pragma once

// The per-user settings store. On Windows it is the registry key of the store's name
// directly below HKEY_CURRENT_USER, a subkey per section, every value REG_SZ text in the
// ANSI code page (SettingsStoreWindows.cpp), as the game's Windows ancestor left it.
// Elsewhere it is a small INI file that the player can read and edit (its text:
// IniText.h), in $XDG_CONFIG_HOME (or ~/.config) under the store's name.
//
// The texts the callers give and get are UTF-8. In the registry each value is replaced
// at once, and a group is written under a named mutex that all copies of the game share;
// a group that fails part-way puts back the values it had written.
//
// In the file, each write takes the lock beside the file (StoreLock.h), looks at the file again,
// replaces its values (one, or a group that belongs together) and renames a synced
// temporary file over the old one (over a symlink's final target), keeping the file's
// owner, mode and line breaks (StoreFile.h): concurrent copies of the game never lose
// each other's values, the last write wins, and a crash never tears the file. The
// parsed file is kept while the file on disk keeps its identity, and only once that
// identity is settled: its modification time older than the read by more than the file
// system's tick.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class TStoreFile;

class EStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value of a group that is written together; a number is stored as its decimal text.
struct TStoreValue {
    TStoreValue(std::string Section, std::string Name, std::string Text)
        : Section(std::move(Section))
        , Name(std::move(Name))
        , Text(std::move(Text))
    {}
    TStoreValue(std::string Section, std::string Name, int32_t Number)
        : TStoreValue(std::move(Section), std::move(Name), std::to_string(Number))
    {}

    std::string Section;
    std::string Name;
    std::string Text;
};

class TSettingsStore {
public:
    // Opens (and when missing creates, empty) the store; never reports a failure.
    explicit TSettingsStore(const std::string& Name);
    ~TSettingsStore();

    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    // Throw EStoreError "Invalid data type for '<Name>'" for a registry value of another
    // kind than text that holds data.
    std::string ReadString(const std::string& Section, const std::string& Name,
                           const std::string& Default) const;
    int32_t ReadInteger(const std::string& Section, const std::string& Name,
                        int32_t Default) const;

    // Throw EStoreError: "Failed to create key <Section>" when the section did not
    // exist yet or the file cannot be read, "Failed to set data for '<Name>'" when it
    // did, when the lock stays taken for about two seconds or when the file would grow
    // past TStoreFile::MaxSize. The file is then unchanged. A value already stored as given is
    // not written again, without taking the lock.
    void WriteString(const std::string& Section, const std::string& Name,
                     const std::string& Value)
    {
        WriteGroup({{Section, Name, Value}});
    }
    void WriteInteger(const std::string& Section, const std::string& Name, int32_t Value)
    {
        WriteGroup({{Section, Name, Value}});
    }

    // Writes the values in one replacement of the file under one lock: afterwards the store
    // holds all of them, or, on an error, it is unchanged. The error is the one that a write
    // of the first value not yet stored as given would throw on its own.
    void WriteGroup(const std::vector<TStoreValue>& Values);

    // Full path of the file (on Windows the key's); empty when no home folder could be found.
    const std::string& FileName() const { return FFileName; }

private:
#ifdef _WIN32
    std::string FKey; // below HKEY_CURRENT_USER, in the ANSI code page
    std::string FFileName;
#else
    struct TSnapshot;
    std::shared_ptr<const TSnapshot> Load(TStoreFile&& File) const;

    std::string FFolder;
    std::string FFileName;
    mutable std::shared_ptr<const TSnapshot> FCache;
#endif
};
