/*
 * Gives a surface one close button that only screen readers see, kept in a registry keyed by the
 * surface. Make creates and registers it and tells surfaces their holdings changed; Of finds it
 * again. The button's area is kept in the surface's client coordinates and turned into widget
 * coordinates for pressing and into screen coordinates for readers.
 */
#include "controls/accessible/CloseButtonAccessible.h"

#include "accessible/AccessibleRegistry.h"
#include "accessible/ReaderBridge.h"
#include "controls/Surface.h"
#include "controls/accessible/SurfaceAccessible.h"

namespace {

// One registry for the whole program, made on first use.
TAccessibleRegistry<const QObject*>& Buttons()
{
    static TAccessibleRegistry<const QObject*> Known;
    return Known;
}

} // namespace

void TCloseButtonAccessible::Make(TSurface* Surface, const QRect& Area)
{
    // A second call for the same surface is ignored, Area included, so a surface never gets two
    // buttons.
    if (Buttons().Contains(Surface))
        return;
    Buttons().AddUntilGone(Surface, new TCloseButtonAccessible(Surface, Area));
    TSurfaceAccessible::HoldingsChanged();
}

TCloseButtonAccessible* TCloseButtonAccessible::Of(const TSurface* Surface)
{
    return static_cast<TCloseButtonAccessible*>(Buttons().Find(Surface));
}

QRect TCloseButtonAccessible::WidgetRect() const
{
    // Client to widget coordinates: an Area at (10,10) with a client rect starting at (4,30) lies
    // at (14,40) in the widget.
    return FArea.translated(FSurface->ClientRect().topLeft());
}

QWindow* TCloseButtonAccessible::window() const
{
    return FSurface->window()->windowHandle();
}

QAccessibleInterface* TCloseButtonAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(FSurface);
}

QString TCloseButtonAccessible::text(QAccessible::Text Kind) const
{
    return Kind == QAccessible::Name ? QStringLiteral("Zavřít") : QString();
}

QRect TCloseButtonAccessible::rect() const
{
    const QRect Local = WidgetRect();
    // Only the corner is mapped to the screen; the size stays as it is.
    return QRect(FSurface->mapToGlobal(Local.topLeft()), Local.size());
}

QAccessible::State TCloseButtonAccessible::state() const
{
    QAccessible::State State;
    // Unseen whenever its surface is not visible.
    SetUnseen(State, !FSurface->isVisible());
    return State;
}

void* TCloseButtonAccessible::interface_cast(QAccessible::InterfaceType Type)
{
    // Only the action interface is offered; every other type gets null.
    return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

void TCloseButtonAccessible::doAction(const QString& ActionName)
{
    // Clicks the surface itself in the middle of the area, so the surface's own click handling
    // closes the window; unknown action names do nothing.
    if (ActionName == pressAction())
        QueueLeftClick(FSurface, QRectF(WidgetRect()).center());
}
