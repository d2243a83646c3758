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
// add a line; names also escape '=' and a leading '[', ';' or '#'. Lines the store
// does not understand survive every rewrite unchanged.
//
// Each write re-reads the file under an exclusive lock (<name>.lock), replaces the
// one value and renames a synced temporary file over the old one, so concurrent
// copies of the game never lose each other's values and a crash never tears the file.

#include <cstdint>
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
    // exist yet, "Failed to set data for '<Name>'" when it did. The file is then unchanged.
    void WriteString(const std::string& Section, const std::string& Name,
                     const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Name, int32_t Value);

    // Full path of the file; empty when no home folder could be found.
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFolder;
    std::string FFileName;
};
