#include "app/GraphicalSession.h"

#include <cstdlib>
#include <string_view>

namespace {

bool IsSet(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value && *Value;
}

// One entry of QT_QPA_PLATFORM, such as "xcb" or "wayland-egl" or "offscreen".
bool CanOpen(std::string_view Platform)
{
    if (Platform.starts_with("xcb"))
        return IsSet("DISPLAY");
    if (Platform.starts_with("wayland"))
        return IsSet("WAYLAND_DISPLAY");
    return true; // offscreen, vnc, eglfs …: no session needed
}

} // namespace

std::string MissingGraphicalSession()
{
    const char* Chosen = std::getenv("QT_QPA_PLATFORM");
    if (!Chosen || !*Chosen) {
        if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))
            return {};
        return "zorvak: needs a graphical session, but neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    // Qt tries the entries of a list such as "wayland;xcb" in order.
    std::string_view List = Chosen;
    while (!List.empty()) {
        const size_t End = List.find(';');
        if (CanOpen(List.substr(0, End)))
            return {};
        List.remove_prefix(End == std::string_view::npos ? List.size() : End + 1);
    }
    return std::string("zorvak: needs a graphical session, but QT_QPA_PLATFORM=") + Chosen
        + " has no display (DISPLAY, WAYLAND_DISPLAY)";
}
