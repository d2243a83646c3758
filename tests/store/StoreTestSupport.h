#pragma once

// What the store's tests share, plain C++ as the contract's Windows build needs it.

#include "store/SettingsStore.h"

#include <functional>
#include <string>

// The message of the store error that Call throws, or "<nothing thrown>".
inline std::string Thrown(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const EStoreError& Error) {
        return Error.what();
    }
    return "<nothing thrown>";
}
