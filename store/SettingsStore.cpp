#include "store/SettingsStore.h"

#include "store/IniText.h"
#include "store/StoreFile.h"
#include "store/StoreLock.h"

struct TSettingsStore::TSnapshot {
    TStoreFile::TStatus Status = TStoreFile::TStatus::Missing;
    TIniText Text;
    TFileIdentity Identity;
    bool Settled = false; // the identity proves the copy current
};

TSettingsStore::TSettingsStore(const std::string& Name)
    : FFolder(TStoreFile::ConfigFolder())
{
    if (FFolder.empty())
        return;
    while (FFolder.size() > 1 && FFolder.back() == '/')
        FFolder.pop_back();
    FFileName = FFolder + "/" + Name;
    TStoreFile::MakeFolders(FFolder);
    TStoreFile::Recover(TStoreFile::FinalTarget(FFileName));
    TStoreFile::Create(FFileName);
}

TSettingsStore::~TSettingsStore() = default;

// The last file read stays parsed while the file on disk keeps an identity that
// was settled when it was read.
std::shared_ptr<const TSettingsStore::TSnapshot> TSettingsStore::Load(TStoreFile&& File) const
{
    if (File.Status() == TStoreFile::TStatus::Found && FCache && FCache->Settled
        && FCache->Identity == File.Identity())
        return FCache;

    auto Result = std::make_shared<TSnapshot>();
    std::string Data;
    bool Unchanged = false;
    const bool Read = File.Read(Data, Unchanged);
    Result->Status = File.Status();
    if (!Read)
        return Result;
    Result->Text = TIniText(std::move(Data));
    // A file that changed while it was read is used once but not kept.
    if (Unchanged) {
        Result->Identity = File.Identity();
        Result->Settled = Result->Identity.Settled(File.LookedAt());
        FCache = Result;
    }
    return Result;
}

std::string TSettingsStore::ReadString(const std::string& Section, const std::string& Name,
                                       const std::string& Default) const
{
    const auto File = Load(TStoreFile(FFileName, TStoreFile::TLook::ByStat));
    const TIniText::TLocation Where = File->Text.Locate(Section, Name);
    return Where.ValueFound ? File->Text.Value(Where) : Default;
}

int32_t TSettingsStore::ReadInteger(const std::string& Section, const std::string& Name,
                                    int32_t Default) const
{
    const auto File = Load(TStoreFile(FFileName, TStoreFile::TLook::ByStat));
    const TIniText::TLocation Where = File->Text.Locate(Section, Name);
    return Where.ValueFound ? TIniText::Integer(File->Text.Value(Where)).value_or(Default)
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

    // A value already stored needs neither the lock nor a writable folder.
    {
        const auto File = Load(TStoreFile(FFileName, TStoreFile::TLook::ByStat));
        const TIniText::TLocation Where = File->Text.Locate(Section, Name);
        if (Where.ValueFound && File->Text.Stored(Where) == TIniText::Escaped(Value))
            return;
    }

    TStoreFile::MakeFolders(FFolder);
    TStoreLock Lock(FFileName + ".lock");
    const std::string Path = TStoreFile::FinalTarget(FFileName);
    if (Lock.State() == TStoreLock::Locked)
        TStoreFile::Recover(Path);
    // What another copy wrote last counts, however its file resembles the one read before.
    const auto File = Load(TStoreFile(Path, TStoreFile::TLook::ByOpening));
    const TIniText::TLocation Where = File->Text.Locate(Section, Name);
    SectionExisted = Where.SectionFound;
    if (File->Status == TStoreFile::TStatus::Unreadable)
        Fail();
    if (Lock.State() == TStoreLock::TimedOut)
        throw EStoreError(SetData);
    if (Lock.State() != TStoreLock::Locked)
        Fail();

    const std::string NewData = File->Text.WithValue(Where, Section, Name, Value);
    if (File->Status == TStoreFile::TStatus::Found && NewData == File->Text.Data())
        return;
    if (TStoreFile::Oversized(off_t(NewData.size())))
        throw EStoreError(SetData);
    if (!TStoreFile::Replace(Path, NewData))
        Fail();
    // The new file's time is this moment's, so a copy of it would prove nothing.
    FCache.reset();
}

void TSettingsStore::WriteInteger(const std::string& Section, const std::string& Name,
                                  int32_t Value)
{
    WriteString(Section, Name, std::to_string(Value));
}
