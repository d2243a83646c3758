// Feeds every file of the corpus folders (or files) named on the command line to the fuzz
// target once, in name order: a check that fails ends the replay as it ended the fuzzing.

#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main(int Count, char** Arguments)
{
    std::vector<std::filesystem::path> Inputs;
    for (int I = 1; I < Count; ++I) {
        const std::filesystem::path Path = Arguments[I];
        if (std::filesystem::is_directory(Path)) {
            for (const auto& Entry : std::filesystem::directory_iterator(Path))
                if (Entry.is_regular_file())
                    Inputs.push_back(Entry.path());
        } else {
            Inputs.push_back(Path);
        }
    }
    std::sort(Inputs.begin(), Inputs.end());
    if (Inputs.empty()) {
        std::fprintf(stderr, "no inputs\n");
        return 1;
    }
    for (const auto& Path : Inputs) {
        std::ifstream In(Path, std::ios::binary);
        const std::vector<char> Bytes{std::istreambuf_iterator<char>(In), {}};
        std::printf("%s\n", Path.filename().c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
    }
    std::printf("%zu inputs passed\n", Inputs.size());
    return 0;
}
