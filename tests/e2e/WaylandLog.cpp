/*
 * Reads a WAYLAND_DEBUG log line by line; each line that fits the pattern is cut into direction,
 * interface, object id, message and arguments and passed to Take in log order, which builds the
 * window list and the pointer state. A window begins at get_xdg_surface with its surface ids, gets
 * its role id from get_toplevel or get_popup, and later role and surface messages find it by those
 * ids. Every lookup goes through Living, newest first and past destroyed windows, so an id the
 * compositor reuses reaches the newer window.
 */
#include "WaylandLog.h"

#include <QRegularExpression>

namespace {

// "[  1234.567]  -> wl_surface@12.attach(wl_buffer@40, 0, 0)", from libwayland 1.23 on
// "[03:52:55.329953] {Default Queue}  -> wl_surface#12.attach(wl_buffer#40, 0, 0)".
const QRegularExpression Line(QStringLiteral(R"(^\[[^\]]*\]\s*(?:\{[^}]*\}\s*)?(->)?\s*(\w+)[@#](\d+)\.(\w+)\((.*)\)\s*$)"));
// "new id xdg_toplevel#21", "wl_surface@9", "nil"
const QRegularExpression Object(QStringLiteral(R"((?:new id )?\w+[@#](\d+))"));

// The arguments, split at the commas outside strings and arrays.
QStringList Split(const QString& Text)
{
    QStringList Arguments;
    QString Current;
    bool InString = false;
    // A quote toggles InString, so a comma inside a quoted title stays in its argument: "a, b", 3
    // gives two arguments.
    for (const QChar Char : Text) {
        if (Char == QLatin1Char('"'))
            InString = !InString;
        if (Char == QLatin1Char(',') && !InString) {
            Arguments << Current.trimmed();
            Current.clear();
        } else {
            Current += Char;
        }
    }
    // Only a trailing empty piece is dropped; "1,,2" still gives "1", "", "2", and empty text
    // gives an empty list.
    if (!Current.trimmed().isEmpty())
        Arguments << Current.trimmed();
    return Arguments;
}

int IdOf(const QString& Argument)
{
    // The match is not anchored, so "new id xdg_toplevel#21" gives 21; "nil" or any argument
    // without an id gives 0, the fields' value for none.
    const auto Match = Object.match(Argument);
    return Match.hasMatch() ? Match.captured(1).toInt() : 0;
}

QString StringOf(const QString& Argument)
{
    // One pair of quotes is stripped; nothing inside, escapes included, is changed.
    return Argument.startsWith(QLatin1Char('"')) && Argument.endsWith(QLatin1Char('"')) ? Argument.mid(1, Argument.size() - 2) : Argument;
}

} // namespace

TWaylandLog::TWaylandLog(const QByteArray& Text)
{
    for (const QByteArray& Bytes : Text.split('\n')) {
        const auto Match = Line.match(QString::fromUtf8(Bytes));
        // Lines of the program's own output fail the pattern and are skipped; the first capture is
        // "->" only for requests.
        if (Match.hasMatch())
            Take(!Match.captured(1).isEmpty(), Match.captured(2), Match.captured(3).toInt(), Match.captured(4),
                 Split(Match.captured(5)));
    }
}

int TWaylandLog::Living(const std::function<bool(const TWindow&)>& Holds) const
{
    // Walking from the end makes the newest match win over older windows holding the same id.
    for (qsizetype Index = FWindows.size() - 1; Index >= 0; --Index)
        if (!FWindows[Index].Destroyed && Holds(FWindows[Index]))
            return int(Index);
    return -1;
}

int TWaylandLog::Find(const QString& Title) const
{
    return Living([&](const TWindow& Window) { return !Window.Popup && Window.Title == Title; });
}

int TWaylandLog::LivingPopup() const
{
    return Living([](const TWindow& Window) { return Window.Popup; });
}

void TWaylandLog::Take(bool Request, const QString& Interface, int Id, const QString& Message, const QStringList& Arguments)
{
    if (Request && Interface == QLatin1String("xdg_wm_base") && Message == QLatin1String("get_xdg_surface")) {
        // A surface's role comes next; until then it is no window.
        TWindow Window;
        // get_xdg_surface carries the new xdg_surface first and the wl_surface second.
        Window.XdgSurface = IdOf(Arguments.value(0));
        Window.Surface = IdOf(Arguments.value(1));
        FWindows << Window;
        return;
    }
    if (Interface == QLatin1String("xdg_surface")) {
        const int Index = Living([&](const TWindow& Window) { return Window.XdgSurface == Id; });
        if (Index < 0)
            return;
        TWindow& Window = FWindows[Index];
        if (Request && Message == QLatin1String("get_toplevel")) {
            Window.Role = IdOf(Arguments.value(0));
        } else if (Request && Message == QLatin1String("get_popup")) {
            Window.Popup = true;
            Window.Role = IdOf(Arguments.value(0));
            // The parent is looked up by its xdg_surface; -1 stays if no living window holds that
            // id.
            Window.Parent = Living([&](const TWindow& Parent) { return Parent.XdgSurface == IdOf(Arguments.value(1)); });
        } else if (Request && Message == QLatin1String("set_window_geometry") && Arguments.size() == 4) {
            Window.Geometry = QRect(Arguments[0].toInt(), Arguments[1].toInt(), Arguments[2].toInt(), Arguments[3].toInt());
        } else if (Request && Message == QLatin1String("destroy")) {
            Window.Destroyed = true;
        }
        return;
    }
    if (Interface == QLatin1String("xdg_toplevel") || Interface == QLatin1String("xdg_popup")) {
        const int Index = Living([&](const TWindow& Window) { return Window.Role == Id; });
        // A role id held by a window of the other kind is ignored, so a toplevel message never
        // changes a popup.
        if (Index < 0 || FWindows[Index].Popup != (Interface == QLatin1String("xdg_popup")))
            return;
        TWindow& Window = FWindows[Index];
        if (Request && Message == QLatin1String("set_title"))
            Window.Title = StringOf(Arguments.value(0));
        else if (Request && Message == QLatin1String("set_parent"))
            Window.Parent = Arguments.value(0) == QLatin1String("nil") ? -1 : Living([&](const TWindow& Parent) { return Parent.Role == IdOf(Arguments.value(0)); });
        else if (!Request && Message == QLatin1String("configure") && Window.Popup && Arguments.size() == 4)
            Window.PopupPlace = QRect(Arguments[0].toInt(), Arguments[1].toInt(), Arguments[2].toInt(), Arguments[3].toInt());
        else if (Request && Message == QLatin1String("destroy"))
            Window.Destroyed = true;
        return;
    }
    if (Interface == QLatin1String("wl_surface") && Request && Message == QLatin1String("commit")) {
        const int Index = Living([&](const TWindow& Window) { return Window.Surface == Id; });
        // Mapped needs both a role and an attached buffer at commit, and stays true after a later
        // nil attach.
        if (Index >= 0 && FWindows[Index].Role && FWindows[Index].Attached)
            FWindows[Index].Mapped = true;
        return;
    }
    if (Interface == QLatin1String("wl_surface") && Request && Message == QLatin1String("attach")) {
        const int Index = Living([&](const TWindow& Window) { return Window.Surface == Id; });
        if (Index >= 0)
            FWindows[Index].Attached = Arguments.value(0) != QLatin1String("nil");
        return;
    }
    if (Interface == QLatin1String("wl_pointer") && !Request) {
        if (Message == QLatin1String("enter") && Arguments.size() == 4) {
            FPointerSurface = IdOf(Arguments[1]);
            // The enter event's arguments are serial, surface, x and y; motion's are time, x and
            // y, rounded to whole pixels.
            FPointerAt = QPoint(qRound(Arguments[2].toDouble()), qRound(Arguments[3].toDouble()));
            ++FPointerEvents;
        } else if (Message == QLatin1String("motion") && Arguments.size() == 3) {
            FPointerAt = QPoint(qRound(Arguments[1].toDouble()), qRound(Arguments[2].toDouble()));
            ++FPointerEvents;
        } else if (Message == QLatin1String("leave")) {
            // Leave clears the surface but keeps the last place.
            FPointerSurface = 0;
            ++FPointerEvents;
        }
    }
}
