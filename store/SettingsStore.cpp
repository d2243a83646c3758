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

namespace {

bool Holds(const TIniText& Text, const TIniText::TLocation& Where, const TStoreValue& Value)
{
    return Where.ValueFound && Text.Stored(Where) == TIniText::Escaped(Value.Text);
}

// The first value that Text does not hold as given; null when it holds them all.
const TStoreValue* FirstChange(const TIniText& Text, const std::vector<TStoreValue>& Values)
{
    for (const TStoreValue& Value : Values)
        if (!Holds(Text, Text.Locate(Value.Section, Value.Name), Value))
            return &Value;
    return nullptr;
}

} // namespace

void TSettingsStore::WriteGroup(const std::vector<TStoreValue>& Values)
{
    if (Values.empty())
        return;
    const TStoreValue* Reported = &Values.front();
    bool SectionExisted = false;
    auto SetData = [&] { return EStoreError("Failed to set data for '" + Reported->Name + "'"); };
    auto Fail = [&] {
        return SectionExisted ? SetData() : EStoreError("Failed to create key " + Reported->Section);
    };
    if (FFileName.empty())
        throw Fail();

    // Values already stored need neither the lock nor a writable folder.
    Reported = FirstChange(Load(TStoreFile(FFileName, TStoreFile::TLook::ByStat))->Text, Values);
    if (!Reported)
        return;

    TStoreFile::MakeFolders(FFolder);
    TStoreLock Lock(FFileName + ".lock");
    const std::string Path = TStoreFile::FinalTarget(FFileName);
    if (Lock.State() == TStoreLock::Locked)
        TStoreFile::Recover(Path);
    // What another copy wrote last counts, however its file resembles the one read before.
    const auto File = Load(TStoreFile(Path, TStoreFile::TLook::ByOpening));
    Reported = FirstChange(File->Text, Values);
    if (!Reported)
        return;
    SectionExisted = File->Text.Locate(Reported->Section, Reported->Name).SectionFound;
    if (File->Status == TStoreFile::TStatus::Unreadable)
        throw Fail();
    if (Lock.State() == TStoreLock::TimedOut)
        throw SetData();
    if (Lock.State() != TStoreLock::Locked)
        throw Fail();

    // Each value goes into the text that holds the ones before it: a later one finds the
    // section an earlier one made.
    TIniText Changed;
    const TIniText* Text = &File->Text;
    for (const TStoreValue& Value : Values) {
        const TIniText::TLocation Where = Text->Locate(Value.Section, Value.Name);
        if (Holds(*Text, Where, Value))
            continue;
        Changed = TIniText(Text->WithValue(Where, Value.Section, Value.Name, Value.Text));
        Text = &Changed;
    }
    if (TStoreFile::Oversized(off_t(Text->Data().size())))
        throw SetData();
    if (!TStoreFile::Replace(Path, Text->Data()))
        throw Fail();
    // The new file's time is this moment's, so a copy of it would prove nothing.
    FCache.reset();
}
