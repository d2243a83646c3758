#include "app/GraphicalSession.h"

#ifdef _WIN32

// Windows always has its desktop, which Qt's windows plug-in reaches without a display named.
std::string MissingGraphicalSession() { return {}; }
std::string UnreachableDisplays() { return {}; }
void WatchDisplayConnection() {}
void EndDisplayWatch() {}

#else

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// Asks the X server that Name names for a connection, through the library that Qt's own
// X11 plug-in uses, loaded only now. True also when that cannot be told.
bool XServerAnswers(const char* Name)
{
    void* Xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!Xcb)
        return true;
    using TConnect = void* (*)(const char*, int*);
    using THasError = int (*)(void*);
    using TDisconnect = void (*)(void*);
    const auto Connect = reinterpret_cast<TConnect>(::dlsym(Xcb, "xcb_connect"));
    const auto HasError = reinterpret_cast<THasError>(::dlsym(Xcb, "xcb_connection_has_error"));
    const auto Disconnect = reinterpret_cast<TDisconnect>(::dlsym(Xcb, "xcb_disconnect"));
    if (!Connect || !HasError || !Disconnect)
        return true;
    void* Connection = Connect(Name, nullptr);
    const bool Answers = HasError(Connection) == 0;
    Disconnect(Connection);
    return Answers;
}

// Whether a Wayland compositor listens on the socket that Name names: a path, or a name in
// XDG_RUNTIME_DIR.
bool CompositorAnswers(const char* Name)
{
    std::string Path = Name;
    if (Path.front() != '/') {
        const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!Runtime || !*Runtime)
            return false;
        Path = std::string(Runtime) + "/" + Path;
    }
    sockaddr_un Address = {};
    Address.sun_family = AF_UNIX;
    if (Path.size() >= sizeof Address.sun_path)
        return false;
    std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0)
        return true;
    const bool Answers = ::connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
    ::close(Socket);
    return Answers;
}

// Qt's messages while the application is made, to be let out once it stands.
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};
std::vector<THeldMessage> HeldMessages;
QtMessageHandler QtHandler = nullptr;

void PassOn(QtMsgType Type, const QByteArray& Category, const QString& Text)
{
    const QMessageLogContext Context(nullptr, 0, nullptr, Category.constData());
    QtHandler(Type, Context, Text);
}

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text)
{
    if (Type != QtFatalMsg) {
        HeldMessages.push_back({Type, Context.category, Text});
        return;
    }
    if (const std::string Unreachable = UnreachableDisplays(); !Unreachable.empty()) {
        std::fprintf(stderr, "%s\n", Unreachable.c_str());
        ::_exit(1);
    }
    // Some other cause: Qt's own words, and its abort.
    const QtMessageHandler Handler = QtHandler;
    EndDisplayWatch();
    Handler(Type, Context, Text);
}

} // namespace

std::string UnreachableDisplays()
{
    std::string Said;
    const auto Tell = [&Said](const char* Variable, const char* Name) {
        Said += Said.empty() ? "zorvak: cannot reach the display " : ", nor the display ";
        Said += std::string("\"") + Name + "\" named by " + Variable;
    };
    if (IsSet("DISPLAY") && !XServerAnswers(std::getenv("DISPLAY")))
        Tell("DISPLAY", std::getenv("DISPLAY"));
    if (IsSet("WAYLAND_DISPLAY") && !CompositorAnswers(std::getenv("WAYLAND_DISPLAY")))
        Tell("WAYLAND_DISPLAY", std::getenv("WAYLAND_DISPLAY"));
    return Said;
}

void WatchDisplayConnection()
{
    QtHandler = qInstallMessageHandler(HoldMessage);
}

void EndDisplayWatch()
{
    if (!QtHandler)
        return;
    qInstallMessageHandler(QtHandler);
    for (const THeldMessage& Message : HeldMessages)
        PassOn(Message.Type, Message.Category, Message.Text);
    HeldMessages.clear();
    QtHandler = nullptr;
}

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

#endif
