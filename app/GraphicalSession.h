#pragma once

#include <string>

// Why the game cannot open its windows here, or "" when it can: Qt aborts with a core
// dump when it finds no display, so the program asks first. Reads DISPLAY,
// WAYLAND_DISPLAY and the Qt platform the caller chose in QT_QPA_PLATFORM.
std::string MissingGraphicalSession();
