/*
 * Keeps the settings in the registry: the store's key below HKEY_CURRENT_USER holds a subkey per
 * section, and each value is REG_SZ text in the ANSI code page, converted from and to the callers'
 * UTF-8. Reads open the section's subkey read-only and give the value's text up to its first zero
 * byte, or nothing when the subkey or value is missing. A group write checks every value, takes
 * the shared mutex, checks again, then sets each changed value while recording what it replaced. A
 * failed step undoes the recorded changes newest first and then throws.
 */
#include "store/SettingsStore.h"

#include "store/IniText.h"

#include <optional>

#include <windows.h>

namespace {

// Text between UTF-8 and the ANSI code page, through UTF-16; a character that the code
// page lacks becomes its default character.
std::string Converted(const std::string& Text, UINT From, UINT To)
{
    // Empty text gives empty text without calling the conversion functions.
    if (Text.empty())
        return {};
    // Each pair of calls first measures with no buffer, then fills one of that size; passing an
    // explicit length means no terminating zero is converted or counted.
    const int WideSize = ::MultiByteToWideChar(From, 0, Text.data(), int(Text.size()), nullptr, 0);
    std::wstring Wide(size_t(WideSize), L'\0');
    ::MultiByteToWideChar(From, 0, Text.data(), int(Text.size()), Wide.data(), WideSize);
    const int Size = ::WideCharToMultiByte(To, 0, Wide.data(), WideSize, nullptr, 0, nullptr, nullptr);
    std::string Result(size_t(Size), '\0');
    ::WideCharToMultiByte(To, 0, Wide.data(), WideSize, Result.data(), Size, nullptr, nullptr);
    return Result;
}

std::string Ansi(const std::string& Utf8) { return Converted(Utf8, CP_UTF8, CP_ACP); }
std::string Utf8(const std::string& Ansi) { return Converted(Ansi, CP_ACP, CP_UTF8); }

class TKey {
public:
    TKey() = default;
    ~TKey()
    {
        if (FKey)
            ::RegCloseKey(FKey);
    }
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;

    bool Open(const std::string& Path, REGSAM Access)
    {
        // The opened key is closed by the destructor when the TKey goes out of scope.
        return ::RegOpenKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, Access, &FKey) == ERROR_SUCCESS;
    }
    // Created tells whether the key is new.
    bool Create(const std::string& Path, bool& Created)
    {
        DWORD Disposition = 0;
        const bool Done = ::RegCreateKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr,
                                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                            &FKey, &Disposition)
            == ERROR_SUCCESS;
        // Created is false when the key already existed or the call failed, so PutBack deletes
        // only subkeys this write made.
        Created = Done && Disposition == REG_CREATED_NEW_KEY;
        return Done;
    }
    HKEY Get() const { return FKey; }

private:
    HKEY FKey = nullptr;
};

// A value as the registry holds it: its kind and its bytes.
struct TRawValue {
    DWORD Type = REG_NONE;
    std::string Data;
};

std::optional<TRawValue> Query(HKEY Key, const std::string& Name)
{
    TRawValue Value;
    DWORD Size = 0;
    // The first call passes no buffer and only learns the type and size; a missing value fails
    // here and gives nothing.
    LONG Status = ::RegQueryValueExA(Key, Name.c_str(), nullptr, &Value.Type, nullptr, &Size);
    // Another copy may make the value longer between the two calls.
    while (Status == ERROR_SUCCESS || Status == ERROR_MORE_DATA) {
        // On ERROR_MORE_DATA the failed call has put the larger size in Size, so the loop grows
        // the buffer and asks again.
        Value.Data.resize(Size);
        Status = ::RegQueryValueExA(Key, Name.c_str(), nullptr, &Value.Type,
                                    reinterpret_cast<BYTE*>(Value.Data.data()), &Size);
        if (Status == ERROR_SUCCESS) {
            // The size the call reports can be smaller than the buffer given, so the data is cut
            // back to it.
            Value.Data.resize(Size);
            return Value;
        }
    }
    return std::nullopt;
}

bool IsText(DWORD Type) { return Type == REG_SZ || Type == REG_EXPAND_SZ; }

// The text of a value of a text kind, up to its first zero byte; empty without data.
std::string TextOf(const TRawValue& Value)
{
    // Without a zero byte, find gives npos and the whole data is kept: data "abc\0x" gives "abc",
    // data "abc" gives "abc".
    return Value.Data.substr(0, Value.Data.find('\0'));
}

// The value's text in the ANSI code page; nothing when the section or the value is missing.
std::optional<std::string> ReadText(const std::string& Store, const std::string& Section,
                                    const std::string& Name)
{
    TKey Key;
    if (!Key.Open(Store + "\\" + Ansi(Section), KEY_READ))
        return std::nullopt;
    const std::optional<TRawValue> Value = Query(Key.Get(), Ansi(Name));
    if (!Value)
        return std::nullopt;
    // A value without data reads as empty text whatever its kind, so only a non-text value that
    // holds data throws.
    if (Value->Data.empty())
        return std::string();
    if (!IsText(Value->Type))
        throw EStoreError("Invalid data type for '" + Name + "'");
    return TextOf(*Value);
}

bool Holds(const std::string& Store, const TStoreValue& Value)
{
    TKey Key;
    if (!Key.Open(Store + "\\" + Ansi(Value.Section), KEY_READ))
        return false;
    const std::optional<TRawValue> Raw = Query(Key.Get(), Ansi(Value.Name));
    // The comparison is byte for byte: "5" is held only as REG_SZ data "5\0", so a REG_EXPAND_SZ
    // or a value stored without its zero counts as a change and is rewritten.
    return Raw && Raw->Type == REG_SZ && Raw->Data == Ansi(Value.Text) + '\0';
}

const TStoreValue* FirstChange(const std::string& Store, const std::vector<TStoreValue>& Values)
{
    for (const TStoreValue& Value : Values)
        if (!Holds(Store, Value))
            return &Value;
    return nullptr;
}

// Held by one group's writes at a time, across every copy of the game in the session.
class TGroupMutex {
public:
    enum TState { Locked,
                  Failed,
                  TimedOut };

    explicit TGroupMutex(const std::string& Store)
        : FMutex(::CreateMutexA(nullptr, FALSE, ("Local\\zorvak-store-" + Store).c_str()))
    {
        if (!FMutex)
            return;
        // A copy that died holding it left its group put back or whole only as far as
        // it got; the values themselves are whole.
        const DWORD Wait = ::WaitForSingleObject(FMutex, 2000);
        // WAIT_ABANDONED also hands over ownership, so it counts as Locked.
        FState = Wait == WAIT_OBJECT_0 || Wait == WAIT_ABANDONED ? Locked
            : Wait == WAIT_TIMEOUT                               ? TimedOut
                                                                 : Failed;
    }
    ~TGroupMutex()
    {
        if (FState == Locked)
            ::ReleaseMutex(FMutex);
        if (FMutex)
            ::CloseHandle(FMutex);
    }
    TGroupMutex(const TGroupMutex&) = delete;
    TGroupMutex& operator=(const TGroupMutex&) = delete;

    TState State() const { return FState; }

private:
    HANDLE FMutex;
    TState FState = Failed;
};

// What a group's write changed, so that a failure part-way can put it back.
struct TUndo {
    std::string Section; // the subkey's path
    std::string Name;
    std::optional<TRawValue> Before;
    bool SectionCreated = false;
};

void PutBack(const std::string& Store, const std::vector<TUndo>& Changes)
{
    // Newest first, so for a name written twice the earliest saved value is the one restored last,
    // and a value is put back before its new subkey is deleted.
    for (auto Change = Changes.rbegin(); Change != Changes.rend(); ++Change) {
        TKey Key;
        if (!Key.Open(Change->Section, KEY_ALL_ACCESS))
            continue;
        if (Change->Before)
            ::RegSetValueExA(Key.Get(), Change->Name.c_str(), 0, Change->Before->Type,
                             reinterpret_cast<const BYTE*>(Change->Before->Data.data()),
                             DWORD(Change->Before->Data.size()));
        else
            ::RegDeleteValueA(Key.Get(), Change->Name.c_str());
        if (Change->SectionCreated) {
            TKey Parent;
            if (Parent.Open(Store, KEY_ALL_ACCESS))
                ::RegDeleteKeyA(Parent.Get(), Change->Section.substr(Store.size() + 1).c_str());
        }
    }
}

} // namespace

TSettingsStore::TSettingsStore(const std::string& Name)
    : FKey(Ansi(Name))
    , FFileName("HKEY_CURRENT_USER\\" + Name)
{
    TKey Key;
    bool Created = false;
    // A failure to create the key is ignored; reads then find nothing and writes create the
    // subkeys themselves.
    Key.Create(FKey, Created);
}

TSettingsStore::~TSettingsStore() = default;

std::string TSettingsStore::ReadString(const std::string& Section, const std::string& Name,
                                       const std::string& Default) const
{
    const std::optional<std::string> Text = ReadText(FKey, Section, Name);
    return Text ? Utf8(*Text) : Default;
}

int32_t TSettingsStore::ReadInteger(const std::string& Section, const std::string& Name,
                                    int32_t Default) const
{
    const std::optional<std::string> Text = ReadText(FKey, Section, Name);
    return Text ? TIniText::Integer(*Text).value_or(Default) : Default;
}

void TSettingsStore::WriteGroup(const std::vector<TStoreValue>& Values)
{
    // The check without the mutex lets a write of values already stored return at once; the second
    // check under the mutex sees what other copies wrote meanwhile.
    if (!FirstChange(FKey, Values))
        return;
    TGroupMutex Mutex(FKey);
    const TStoreValue* Reported = FirstChange(FKey, Values);
    if (!Reported)
        return;
    TKey Probe;
    // Only the first changed value's section is probed, and it picks the message of every error
    // this call throws.
    const bool SectionExisted = Probe.Open(FKey + "\\" + Ansi(Reported->Section), KEY_READ);
    auto SetData = [&] { return EStoreError("Failed to set data for '" + Reported->Name + "'"); };
    auto Fail = [&] {
        return SectionExisted ? SetData() : EStoreError("Failed to create key " + Reported->Section);
    };
    if (Mutex.State() == TGroupMutex::TimedOut)
        throw SetData();
    if (Mutex.State() != TGroupMutex::Locked)
        throw Fail();

    std::vector<TUndo> Changes;
    for (const TStoreValue& Value : Values) {
        if (Holds(FKey, Value))
            continue;
        TUndo Change{FKey + "\\" + Ansi(Value.Section), Ansi(Value.Name), std::nullopt, false};
        TKey Key;
        if (!Key.Create(Change.Section, Change.SectionCreated)) {
            PutBack(FKey, Changes);
            throw Fail();
        }
        // The old value is read before the set, so PutBack can restore it or, when there was none,
        // delete the new one.
        Change.Before = Query(Key.Get(), Change.Name);
        const std::string Data = Ansi(Value.Text) + '\0';
        // The change is recorded before the set, so a failed set is put back too.
        Changes.push_back(Change);
        if (::RegSetValueExA(Key.Get(), Change.Name.c_str(), 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(Data.data()), DWORD(Data.size()))
            != ERROR_SUCCESS) {
            PutBack(FKey, Changes);
            throw Fail();
        }
    }
}
