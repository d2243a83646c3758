// The settings text: parse any text, write one value into it and read it back. The value
// read is the value written, a second write of it changes nothing, every other line stays
// byte for byte, and no other value reads differently.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "store/IniText.h"

#include <algorithm>
#include <optional>

namespace {

const std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::optional<std::string> ReadValue(const TIniText& Text, std::string_view Section, std::string_view Name)
{
    const TIniText::TLocation Where = Text.Locate(Section, Name);
    if (!Where.ValueFound)
        return std::nullopt;
    (void)TIniText::Integer(Text.Value(Where));
    return Text.Value(Where);
}

// After is Before with one line changed, or with one to three lines put in one place. A
// last line without a line break gets one, in CR LF files with its CR.
bool OneEdit(std::string_view Before, std::string_view After, bool Replaced)
{
    const bool Unfinished = !Before.empty() && Before.back() != '\n';
    if (Before.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        if (After.substr(0, ByteOrderMark.size()) != ByteOrderMark)
            return false;
        Before.remove_prefix(ByteOrderMark.size());
        After.remove_prefix(ByteOrderMark.size());
    }
    const auto Old = LinesOf(Before), New = LinesOf(After);
    auto Kept = [&](const std::string_view& Line, const std::string_view& Now) {
        return Now == Line
            || (Unfinished && &Line == &Old.back() && Now.size() == Line.size() + 1
                && Now.substr(0, Line.size()) == Line && Now.back() == '\r');
    };
    const size_t Same = std::mismatch(Old.begin(), Old.end(), New.begin(), New.end(), Kept).first - Old.begin();
    if (Replaced)
        return New.size() == Old.size()
            && (Same == Old.size() || std::equal(Old.begin() + Same + 1, Old.end(), New.begin() + Same + 1, Kept));
    const size_t Added = New.size() - Old.size();
    return New.size() > Old.size() && Added <= 3
        && std::equal(Old.begin() + Same, Old.end(), New.begin() + Same + Added, Kept);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TFuzzWrite Write(Data, Size);
    const TIniText Before(Write.Text);
    const TIniText::TLocation Where = Before.Locate(Write.Section, Write.Name);
    const std::string Written = Before.WithValue(Where, Write.Section, Write.Name, Write.Value);
    const TIniText After(Written);

    FUZZ_CHECK(ReadValue(After, Write.Section, Write.Name) == Write.Value);
    const TIniText::TLocation Again = After.Locate(Write.Section, Write.Name);
    FUZZ_CHECK(After.Stored(Again) == TIniText::Escaped(Write.Value));
    FUZZ_CHECK(OneEdit(Write.Text, Written, Where.ValueFound));

    for (const std::string_view Section : {std::string_view("options"), std::string_view(Write.Section)})
        for (const std::string_view Name : {std::string_view("obtiz"), std::string_view("bestL"), std::string_view(""),
                                            std::string_view(Write.Name)})
            if (!SameNameIgnoringCase(Section, Write.Section) || !SameNameIgnoringCase(Name, Write.Name))
                FUZZ_CHECK(ReadValue(After, Section, Name) == ReadValue(Before, Section, Name));
    return 0;
}
