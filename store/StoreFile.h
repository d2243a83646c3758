#pragma once

// The settings file on disk: one look at it, reading it whole within the size cap,
// creating it, and replacing it by a synced temporary file renamed over it, keeping
// its owner and mode; also where the file lives and where a chain of symlinks ends.

#include "store/Fd.h"

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include <sys/stat.h>

// What tells one version of a file on disk from any other, once its modification
// time is older than the look that took it by more than the file system's tick.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    timespec Modified{};
    timespec Changed{};

    static TFileIdentity Of(const struct stat& Info);
    bool operator==(const TFileIdentity& Other) const;

    // A file changed within one tick of the file system's clock before the look may
    // be replaced in that same tick by a file that matches it in everything (ext4
    // hands a freed inode number to the next new file), so such an identity proves
    // nothing: git's rule for "racily clean" files. The tick is two seconds where
    // times come in whole seconds (FAT keeps even ones); elsewhere the kernel's coarse
    // clock, which stamps the times, lags by at most one timer interrupt (10 ms at
    // the slowest common rate), and exFAT keeps hundredths: 25 ms cover both.
    bool Settled(const timespec& LookedAt) const;
};

class TStoreFile {
public:
    enum class TStatus { Missing,
                         Found,
                         Unreadable };

    // How a look starts: a stat is all it costs, while opening the file first makes a
    // file system that caches what it knows of files (NFS) ask again.
    enum class TLook { ByStat,
                       ByOpening };

    // Looks at Path. Found is a regular file within the size cap. Path must outlast
    // the look.
    TStoreFile(const std::string& Path, TLook Look);
    TStoreFile(std::string&& Path, TLook Look) = delete;
    ~TStoreFile();
    TStoreFile(const TStoreFile&) = delete;
    TStoreFile& operator=(const TStoreFile&) = delete;

    TStatus Status() const { return FStatus; }
    const TFileIdentity& Identity() const { return FIdentity; }
    // When the file was opened, so what Read gives holds every change made before.
    const timespec& LookedAt() const { return FLookedAt; }

    // The whole file, or false when it cannot be read or grows past the cap while
    // read (Status then tells why). Unchanged tells whether it kept its identity
    // meanwhile.
    bool Read(std::string& Data, bool& Unchanged);

    // Larger files read as unreadable ones, and no write makes a file larger.
    static constexpr std::size_t MaxSize = 16u << 20;
    static bool Oversized(off_t Size) { return Size > off_t(MaxSize); }

    // An empty file at Path when there is none; reports nothing.
    static void Create(const std::string& Path);
    // Where a replace in steps keeps the whole new text while the old file goes, and
    // putting it in place when a writer was killed with the old file gone.
    static std::string ReadyName(const std::string& Path);
    static void Recover(const std::string& Path);
    // Puts Data in the place of the file at Path, giving it the old file's owner and
    // mode, or only its owner's read and write rights when there was none; a file
    // system without owners and modes keeps its own. False when the old file is
    // still in place.
    static bool Replace(const std::string& Path, std::string_view Data);
    // The file a chain of symlinks ends at, existing or not; empty for a loop.
    static std::string FinalTarget(std::string Path);
    static void MakeFolders(const std::string& Folder);
    // $XDG_CONFIG_HOME when absolute, else ~/.config; empty without a home folder.
    static std::string ConfigFolder();

private:
    bool Open();

    const std::string& FPath;
    TFd FFd;
    struct stat FInfo = {};
    TStatus FStatus = TStatus::Unreadable;
    TFileIdentity FIdentity;
    timespec FLookedAt{};
};
