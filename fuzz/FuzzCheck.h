#pragma once

// What every fuzz target shares: the libFuzzer entry point, and a check that ends the run
// loudly, so that libFuzzer keeps the input and a replay of the corpus fails.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

[[noreturn]] inline void FuzzCheckFailed(const char* Condition, const char* File, int Line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", File, Line, Condition);
    std::abort();
}

#define FUZZ_CHECK(Condition) ((Condition) ? void() : FuzzCheckFailed(#Condition, __FILE__, __LINE__))
