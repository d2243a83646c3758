// The store on a real file: any file the player may leave reads as its text reads, takes a
// write without an error, gives the value written back to this and to a new store, and ends
// up holding exactly the text with that one value written.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "store/IniText.h"
#include "store/SettingsStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

// A folder of its own for the whole run, in memory where it can be: each write syncs.
struct TScratchFolder {
    std::string Path = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/zorvak-fuzz-XXXXXX");
    TScratchFolder()
    {
        FUZZ_CHECK(::mkdtemp(Path.data()) != nullptr);
        ::setenv("XDG_CONFIG_HOME", Path.c_str(), 1);
    }
    ~TScratchFolder() { std::filesystem::remove_all(Path); }
};

const std::string& Folder()
{
    static const TScratchFolder Scratch;
    return Scratch.Path;
}

std::string FileBytes(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Out;
    Out << In.rdbuf();
    return Out.str();
}

// A default that no file holds.
const std::string NoValue("\x01no value", 9);

std::string Read(const TSettingsStore& Store, const std::string& Section, const std::string& Name)
{
    return Store.ReadString(Section, Name, NoValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TFuzzWrite Write(Data, Size);
    const std::string Path = Folder() + "/zorvak.ini";
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Write.Text;

    const TIniText Text(Write.Text);
    const TIniText::TLocation Where = Text.Locate(Write.Section, Write.Name);
    TSettingsStore Store("zorvak.ini");
    FUZZ_CHECK(Read(Store, Write.Section, Write.Name) == (Where.ValueFound ? Text.Value(Where) : NoValue));
    const int32_t Number = Store.ReadInteger(Write.Section, Write.Name, 12345);
    FUZZ_CHECK(Number == (Where.ValueFound ? TIniText::Integer(Text.Value(Where)).value_or(12345) : 12345));

    try {
        Store.WriteString(Write.Section, Write.Name, Write.Value);
        FUZZ_CHECK(FileBytes(Path) == Text.WithValue(Where, Write.Section, Write.Name, Write.Value));
        FUZZ_CHECK(Read(Store, Write.Section, Write.Name) == Write.Value);
        FUZZ_CHECK(Read(TSettingsStore("zorvak.ini"), Write.Section, Write.Name) == Write.Value);
        Store.WriteInteger(Write.Section, Write.Name, Number);
        FUZZ_CHECK(Store.ReadInteger(Write.Section, Write.Name, Number ^ 1) == Number);
    } catch (const EStoreError&) {
        FUZZ_CHECK(!"a write to a small, writable file failed");
    }
    return 0;
}
