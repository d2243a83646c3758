#pragma once

#include "accessible/LeafAccessible.h"

#include <QRect>

class TSurface;

// A close button that only readers see: a press clicks the bare surface in the middle of its
// area, which closes the window. It lives as long as its surface.
class TCloseButtonAccessible : public TLeafAccessible, public QAccessibleActionInterface {
public:
    // Gives the surface its close button over Area (client coordinates), unless it has one.
    static void Make(TSurface* Surface, const QRect& Area);
    // The surface's close button; null if it has none.
    static TCloseButtonAccessible* Of(const TSurface* Surface);

    // In the surface's widget coordinates.
    QRect WidgetRect() const;

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text Kind) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& ActionName) override;

private:
    TCloseButtonAccessible(TSurface* Surface, const QRect& Area)
        : FSurface(Surface)
        , FArea(Area)
    {}

    TSurface* FSurface;
    QRect FArea;
};
