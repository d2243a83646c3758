#pragma once

// One fuzz input read as a write into a settings file: three bytes give the lengths of
// the section (up to 15 bytes), the name (up to 15) and the value (up to 255) that follow
// them; the rest is the file's text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TFuzzWrite {
    std::string Section, Name, Value, Text;

    TFuzzWrite(const uint8_t* Data, size_t Size)
    {
        std::string_view Input(reinterpret_cast<const char*>(Data), Size);
        const size_t Lengths[3] = {Size > 0 ? Data[0] % 16u : 0u, Size > 1 ? Data[1] % 16u : 0u,
                                   Size > 2 ? Data[2] : 0u};
        Input.remove_prefix(std::min<size_t>(Size, 3));
        std::string* Parts[3] = {&Section, &Name, &Value};
        for (int I = 0; I < 3; ++I) {
            const size_t Length = std::min(Lengths[I], Input.size());
            *Parts[I] = Input.substr(0, Length);
            Input.remove_prefix(Length);
        }
        Text = Input;
    }
};

// The lines of a text, without their LF; a final line without one counts as a line.
inline std::vector<std::string_view> LinesOf(std::string_view Text)
{
    std::vector<std::string_view> Lines;
    while (!Text.empty()) {
        const size_t Break = Text.find('\n');
        Lines.push_back(Text.substr(0, Break));
        Text.remove_prefix(Break == std::string_view::npos ? Text.size() : Break + 1);
    }
    return Lines;
}

inline bool SameNameIgnoringCase(std::string_view A, std::string_view B)
{
    auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? char(C + ('a' - 'A')) : C; };
    return A.size() == B.size()
        && std::equal(A.begin(), A.end(), B.begin(), [&](char X, char Y) { return Lower(X) == Lower(Y); });
}
