#pragma once

#include <string>

// Why the game cannot open its windows here, or "" when it can: Qt aborts with a core
// dump when it finds no display, so the program asks first. Reads DISPLAY,
// WAYLAND_DISPLAY and the Qt platform the caller chose in QT_QPA_PLATFORM. On Windows there
// is always one, and the three calls below do nothing.
std::string MissingGraphicalSession();

// Qt also aborts, with a core dump, when the display it is given cannot be reached. Between
// these two calls, around the making of the application, Qt's messages are held back: should
// Qt give up for want of a reachable display, the program says which display cannot be
// reached and exits with status 1; otherwise they go out as they would have.
void WatchDisplayConnection();
void EndDisplayWatch();

// What DISPLAY and WAYLAND_DISPLAY name that cannot be reached, as one line for the player;
// empty when each display named answers.
std::string UnreachableDisplays();
