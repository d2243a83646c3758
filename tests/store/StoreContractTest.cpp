// What the settings store promises its callers, whichever back end keeps it: the file
// elsewhere, the registry on Windows (cross-built and run under Wine). Plain C++ with a
// checker of its own, since the Windows build of these tests has no Qt.

#include "store/SettingsStore.h"
#include "tests/store/StoreTestSupport.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Every TSettingsStore here is built with this name. On Windows the tests also use it directly as
// the key below HKEY_CURRENT_USER that Forget deletes and RawValue and KeyExists open, so it must
// match what the store uses.
const std::string StoreName = "zorvak.ini";
// The fallback for string reads. A check passes only when the store hands it back unchanged for a
// value it does not hold.
const std::string Anonymous = "Anonymní";

// Counts every failed check and every exception from all tests and is never reset. main compares
// it before and after each test to decide that test's result.
int Failures = 0;

// Strings are quoted in failure messages, so an empty or space-padded text is still visible.
// Booleans reach the int32_t overload and print as 0 or 1.
std::string Shown(const std::string& Text) { return '"' + Text + '"'; }
std::string Shown(int32_t Number) { return std::to_string(Number); }

template <typename T>
void Compare(const T& Actual, const T& Expected, const char* Expression, int Line)
{
    // A mismatch is counted and reported but does not stop the test, so the checks after it still
    // run.
    if (Actual == Expected)
        return;
    ++Failures;
    std::cout << "  FAIL line " << Line << ": " << Expression << " is " << Shown(Actual)
              << ", expected " << Shown(Expected) << "\n";
}
// The template argument comes from Expected, and Actual is converted to it. That is why expected
// literals here are wrapped as std::string and numbers are cast to int32_t: both sides then have
// one type that operator== and Shown accept.
#define COMPARE(Actual, Expected) Compare<decltype(Expected)>((Actual), (Expected), #Actual, __LINE__)

// A copy's write may wait out its time while another copy writes on; it changed nothing
// and is made again, so that no write is lost however long it takes.
void WriteUntilDone(const std::function<void()>& Write)
{
    // Retries with no limit until Write returns without EStoreError. Write may run several times,
    // so it must be repeatable. Any other exception escapes to main and fails the test.
    for (;;) {
        try {
            Write();
            return;
        } catch (const EStoreError&) {
        }
    }
}

// The store as a first run finds it: nothing stored.
void Forget()
{
#ifdef _WIN32
    ::RegDeleteTreeA(HKEY_CURRENT_USER, StoreName.c_str());
    ::RegDeleteKeyA(HKEY_CURRENT_USER, StoreName.c_str());
#else
    // The path is whatever the store reports, so the test need not know where the file lives. A
    // failed remove because no file exists is ignored.
    std::remove(TSettingsStore(StoreName).FileName().c_str());
#endif
}

void MissingValuesGiveDefaults()
{
    TSettingsStore Store(StoreName);
    COMPARE(Store.ReadString("options", "bestL", Anonymous), Anonymous);
    // Nothing is stored yet at this point, and the section is asked for in another case.
    COMPARE(Store.ReadInteger("OPTIONS", "topa", 150), 150);
    Store.WriteInteger("options", "obtiz", 5);
    // A value under a name differing only by a suffix does not count as a match.
    COMPARE(Store.ReadInteger("options", "bestLi", 999), 999);
}

void ValuesComeBackUnderEitherCase()
{
    TSettingsStore Store(StoreName);
    Store.WriteString("options", "BestL", "Jiří Čermák");
    Store.WriteInteger("options", "BestLi", 42);
    Store.WriteInteger("OPTIONS", "topa", -20);
    // An empty text is stored as a value of its own.
    Store.WriteString("options", "BestS", "");
    COMPARE(Store.ReadString("options", "bestL", Anonymous), std::string("Jiří Čermák"));
    COMPARE(Store.ReadInteger("OPTIONS", "bestLi", 999), 42);
    COMPARE(Store.ReadInteger("options", "TOPA", 150), -20);
    // Empty text is a value, not a missing one, but no number.
    COMPARE(Store.ReadString("options", "bestS", Anonymous), std::string());
    COMPARE(Store.ReadInteger("options", "bestS", 999), 999);
    // Another copy sees it all.
    TSettingsStore Other(StoreName);
    COMPARE(Other.ReadString("Options", "BESTL", Anonymous), std::string("Jiří Čermák"));
}

void NumbersAreDecimalText()
{
    const struct {
        int32_t Number;
        std::string Text;
    } Cases[] = {{-5, "-5"}, {0, "0"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
    TSettingsStore Store(StoreName);
    for (const auto& Case : Cases) {
        Store.WriteInteger("options", "obtiz", Case.Number);
        COMPARE(Store.ReadString("options", "obtiz", "none"), Case.Text);
    }
    const struct {
        std::string Text;
        int32_t Read;
    } Texts[] = {{" 5", 5}, {"5 ", 4}, {"$5", 5}, {"0x5", 5}, {"abc", 4}, {"2147483648", 4}};
    for (const auto& Case : Texts) {
        Store.WriteString("options", "obtiz", Case.Text);
        COMPARE(Store.ReadInteger("options", "obtiz", 4), Case.Read);
    }
}

void GroupIsWrittenWhole()
{
    TSettingsStore Store(StoreName);
    // One group mixes text and numbers and writes the same section under two spellings.
    Store.WriteGroup({{"options", "BestS", "Eva"}, {"options", "BestSi", 77}, {"OPTIONS", "lefta", 7}});
    COMPARE(Store.ReadString("options", "bestS", Anonymous), std::string("Eva"));
    COMPARE(Store.ReadInteger("options", "bestSi", 999), 77);
    COMPARE(Store.ReadInteger("options", "lefta", 200), 7);
}

// Each copy writes values of its own and one they share.
void TwoCopiesLoseNothing()
{
    // Each thread owns its own store copy. It writes 60 keys no other thread writes, then the
    // shared key "last".
    const int Count = 60;
    auto Writer = [](const std::string& Prefix) {
        TSettingsStore Store(StoreName);
        for (int I = 0; I < Count; ++I)
            WriteUntilDone([&] {
                Store.WriteInteger("options", Prefix + std::to_string(I), I);
                Store.WriteString("OPTIONS", "last", Prefix);
            });
    };
    std::thread First(Writer, "a");
    std::thread Second(Writer, "b");
    First.join();
    Second.join();
    TSettingsStore Store(StoreName);
    int Found = 0;
    for (int I = 0; I < Count; ++I)
        Found += int(Store.ReadInteger("options", "a" + std::to_string(I), -1) == I)
            + int(Store.ReadInteger("options", "b" + std::to_string(I), -1) == I);
    // Both prefixes times 60 keys makes 120. Any write lost to the other copy lowers the count.
    COMPARE(Found, 2 * Count);
    const std::string Last = Store.ReadString("options", "last", "");
    // Which copy wrote last is not fixed, only that the value is one copy's whole prefix.
    COMPARE(Last == "a" || Last == "b", true);
}

// Two copies writing records of their own at the same moment, round after round: the
// record left is one of them, its name and time together.
void GroupsOfTwoCopiesDoNotMix()
{
    TSettingsStore First(StoreName), Second(StoreName), Reader(StoreName);
    // Reader lives across all rounds, so each round it must pick up what other copies wrote since.
    for (int32_t Round = 1; Round <= 300; ++Round) {
        // A fresh barrier each round: each writer counts itself in and spins until both have. This
        // starts the two groups as close together as possible.
        std::atomic<int> Ready = 0;
        auto Writer = [&](TSettingsStore& Store, const std::string& Name, int32_t Time) {
            ++Ready;
            while (Ready < 2)
                std::this_thread::yield();
            WriteUntilDone([&] { Store.WriteGroup({{"options", "BestT", Name}, {"options", "BestTi", Time}}); });
        };
        std::thread One(Writer, std::ref(First), "one" + std::to_string(Round), Round);
        std::thread Two(Writer, std::ref(Second), "two" + std::to_string(Round), -Round);
        One.join();
        Two.join();
        const int32_t Time = Reader.ReadInteger("options", "bestTi", 999);
        // The sign of the time tells which copy's record survived. For example, Time -7 expects
        // "two7". A round where nothing landed reads 999 and expects "one999", which the name
        // cannot match.
        COMPARE(Reader.ReadString("options", "bestT", ""), (Time > 0 ? "one" : "two") + std::to_string(std::abs(Time)));
    }
}

#ifdef _WIN32

// Returns the bytes exactly as stored, terminating NULs included, and sets Type. The texts "<no
// key>" and "<no value>" make a missing key or value show up in the failure message.
std::string RawValue(const std::string& Section, const std::string& Name, DWORD& Type)
{
    HKEY Key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, (StoreName + "\\" + Section).c_str(), 0, KEY_READ, &Key) != ERROR_SUCCESS)
        return "<no key>";
    char Data[256];
    DWORD Size = sizeof Data;
    const LONG Status = ::RegQueryValueExA(Key, Name.c_str(), nullptr, &Type, reinterpret_cast<BYTE*>(Data), &Size);
    ::RegCloseKey(Key);
    return Status == ERROR_SUCCESS ? std::string(Data, Size) : "<no value>";
}

// Creates the section key if needed and writes the bytes as given. Missing or embedded terminators
// therefore reach the registry unchanged.
void SetRawValue(const std::string& Section, const std::string& Name, DWORD Type, const std::string& Data)
{
    HKEY Key;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, (StoreName + "\\" + Section).c_str(), 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &Key, nullptr);
    ::RegSetValueExA(Key, Name.c_str(), 0, Type, reinterpret_cast<const BYTE*>(Data.data()), DWORD(Data.size()));
    ::RegCloseKey(Key);
}

bool KeyExists(const std::string& Path)
{
    HKEY Key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_READ, &Key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(Key);
    return true;
}

// Central European Windows: the run sets a Czech locale.
void TextIsAnsiCodePageInRegSz()
{
    // The expected bytes below are this code page's form of the text, so any other code page would
    // fail the checks for an unrelated reason.
    COMPARE(int32_t(::GetACP()), int32_t(1250));
    {
        TSettingsStore Store(StoreName);
        // Opening a store creates its root key but no section key. The section only appears with
        // the first write into it.
        COMPARE(KeyExists(StoreName), true);
        COMPARE(KeyExists(StoreName + "\\options"), false);
        Store.WriteString("options", "BestL", "Jiří");
        Store.WriteInteger("OPTIONS", "topa", -20);
        Store.WriteString("options", "BestS", "");
    }
    // Each value must be REG_SZ with one NUL counted in its size. That holds for the number -20
    // too, and an empty text is a lone NUL.
    const struct {
        std::string Name, Data;
    } Cases[] = {{"BestL", std::string("Ji\xF8\xED", 4) + '\0'},
                 {"topa", std::string("-20") + '\0'},
                 {"BestS", std::string(1, '\0')}};
    for (const auto& Case : Cases) {
        DWORD Type = REG_NONE;
        COMPARE(RawValue("options", Case.Name, Type), Case.Data);
        COMPARE(int32_t(Type), int32_t(REG_SZ));
    }
}

// As the game's Windows ancestor, or a hand in regedit, left them.
void ValuesOfEveryKindAreRead()
{
    // A terminated REG_SZ whose text is converted from the ANSI code page on read.
    SetRawValue("options", "BestL", REG_SZ, std::string("Ji\xF8\xED\0", 5));
    // REG_EXPAND_SZ must come back unexpanded.
    SetRawValue("options", "BestS", REG_EXPAND_SZ, std::string("%TEMP%\0", 7));
    // Text ends at the first NUL, so the bytes after it are dropped.
    SetRawValue("options", "BestT", REG_SZ, std::string("Eva\0junk\0", 9));
    SetRawValue("options", "BestLi", REG_BINARY, "");
    SetRawValue("options", "obtiz", REG_DWORD, std::string("\5\0\0\0", 4));
    TSettingsStore Store(StoreName);
    COMPARE(Store.ReadString("options", "bestL", Anonymous), std::string("Jiří"));
    COMPARE(Store.ReadString("options", "bestS", Anonymous), std::string("%TEMP%"));
    COMPARE(Store.ReadString("options", "bestT", Anonymous), std::string("Eva"));
    COMPARE(Store.ReadString("options", "bestLi", Anonymous), std::string());
    COMPARE(Store.ReadInteger("options", "bestLi", 999), 999);
    // A REG_DWORD is refused by both readers. The message names the key as the caller spelt it,
    // "Obtiz" on the next line.
    COMPARE(Thrown([&] { Store.ReadInteger("options", "obtiz", 4); }), std::string("Invalid data type for 'obtiz'"));
    COMPARE(Thrown([&] { Store.ReadString("OPTIONS", "Obtiz", ""); }), std::string("Invalid data type for 'Obtiz'"));
    // A write replaces a value of any kind by text.
    Store.WriteInteger("options", "obtiz", 3);
    COMPARE(Store.ReadInteger("options", "obtiz", 4), 3);
}

// A section name longer than the registry takes fails the group part-way: what the
// group wrote before is put back, a section it made is gone again.
void GroupFailingPartWayChangesNothing()
{
    // 300 characters, more than a registry key name is allowed.
    const std::string TooLong(300, 's');
    TSettingsStore Store(StoreName);
    Store.WriteString("options", "BestT", "Old");
    COMPARE(Thrown([&] {
                Store.WriteGroup({{"options", "BestT", "New"}, {"options", "BestTi", 5}, {TooLong, "x", 1}});
            }),
            std::string("Failed to set data for 'BestT'"));
    // BestT is back to its earlier value and BestTi, never there before, is absent again.
    COMPARE(Store.ReadString("options", "bestT", ""), std::string("Old"));
    COMPARE(Store.ReadInteger("options", "bestTi", 999), 999);
    COMPARE(Thrown([&] { Store.WriteGroup({{"new", "a", 1}, {TooLong, "x", 1}}); }),
            std::string("Failed to create key new"));
    COMPARE(KeyExists(StoreName + "\\new"), false);
    // A single write into the long section fails too, and its message names the whole section.
    COMPARE(Thrown([&] { Store.WriteString(TooLong, "x", "1"); }), "Failed to create key " + TooLong);
}

#endif

// Each test's name is used only in the PASS/FAIL output. The Windows-only tests join the table
// only in that build.
const struct {
    const char* Name;
    void (*Run)();
} Tests[] = {
    {"missingValuesGiveDefaults", MissingValuesGiveDefaults},
    {"valuesComeBackUnderEitherCase", ValuesComeBackUnderEitherCase},
    {"numbersAreDecimalText", NumbersAreDecimalText},
    {"groupIsWrittenWhole", GroupIsWrittenWhole},
    {"twoCopiesLoseNothing", TwoCopiesLoseNothing},
    {"groupsOfTwoCopiesDoNotMix", GroupsOfTwoCopiesDoNotMix},
#ifdef _WIN32
    {"textIsAnsiCodePageInRegSz", TextIsAnsiCodePageInRegSz},
    {"valuesOfEveryKindAreRead", ValuesOfEveryKindAreRead},
    {"groupFailingPartWayChangesNothing", GroupFailingPartWayChangesNothing},
#endif
};

} // namespace

int main()
{
#ifdef _WIN32
    // The test's texts are UTF-8, as the game's are.
    ::SetConsoleOutputCP(CP_UTF8);
#endif
    int Failed = 0;
    for (const auto& Test : Tests) {
        // Every test starts from an empty store, whatever the one before left.
        Forget();
        const int Before = Failures;
        try {
            // An exception ends only this test: it counts as one failure, and the loop goes on.
            Test.Run();
        } catch (const std::exception& Error) {
            ++Failures;
            std::cout << "  FAIL: " << Error.what() << "\n";
        }
        // A test passes only if neither its checks nor an exception raised Failures.
        const bool Passed = Failures == Before;
        Failed += !Passed;
        std::cout << (Passed ? "PASS   : " : "FAIL!  : ") << Test.Name << std::endl;
    }
    // Leaves no store behind after the run.
    Forget();
    std::cout << "Totals: " << std::size(Tests) - size_t(Failed) << " passed, " << Failed << " failed\n";
    // Exits nonzero if any test failed.
    return Failed == 0 ? 0 : 1;
}
