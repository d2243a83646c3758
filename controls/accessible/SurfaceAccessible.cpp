/*
 * Gives a surface's readable children to screen readers in reading order. Order keeps the ids of
 * the graphic controls that are not table cells, the label table, the shown child windows and the
 * close button, as sorted by WorkOutOrder. It also keeps the basis the order was sorted from: the
 * surface's layout count, the global holdings count and the client rectangle. child, childCount
 * and indexOfChild go through Order, so any change to the basis re-sorts on the next call. childAt
 * instead hit-tests the children in stacking order.
 */
#include "controls/accessible/SurfaceAccessible.h"

#include "controls/GraphicControl.h"
#include "controls/Surface.h"
#include "controls/accessible/Accessibility.h"
#include "controls/accessible/CloseButtonAccessible.h"
#include "controls/accessible/GraphicControlAccessible.h"
#include "controls/accessible/LabelTableAccessible.h"

#include <algorithm>

namespace {

// Shared by every surface, so a single bump makes each surface's basis differ and its order get
// worked out again; the unsigned wrap-around is well defined.
unsigned Holdings = 0;

// Those never shown, or hidden for now, such as a closed drop-down's panel, are left out.
QWidgetList ChildWindows(const QWidget* Surface)
{
    QWidgetList Windows;
    for (QObject* Object : Surface->children()) {
        auto* Child = qobject_cast<QWidget*>(Object);
        // Widgets that are windows of their own are not counted as the surface's children.
        if (Child && !Child->isWindow() && !Child->isHidden())
            Windows << Child;
    }
    return Windows;
}

std::vector<TGraphicControl*> ReadableControls(const TSurface* Surface)
{
    std::vector<TGraphicControl*> Shown;
    for (TGraphicControl* Control : Surface->Controls()) {
        if (TGraphicControlAccessible::Readable(Control))
            Shown.push_back(Control);
    }
    return Shown;
}

} // namespace

TSurfaceAccessible::TSurfaceAccessible(TSurface* Surface)
    : QAccessibleWidget(Surface)
{
}

void TSurfaceAccessible::HoldingsChanged()
{
    ++Holdings;
}

TSurface* TSurfaceAccessible::Surface() const
{
    return static_cast<TSurface*>(widget());
}

QAccessible::Role TSurfaceAccessible::role() const
{
    // A surface inside another is a grouping when it holds choices; a top-level one is a dialog
    // when it is modal in any way.
    if (!widget()->isWindow())
        return AccessibleChoices(Surface()) ? QAccessible::Grouping : QAccessible::Pane;
    return widget()->windowModality() == Qt::NonModal ? QAccessible::Window : QAccessible::Dialog;
}

int TSurfaceAccessible::childCount() const
{
    return int(Order().size());
}

QAccessibleInterface* TSurfaceAccessible::child(int Index) const
{
    if (Index < 0 || Index >= int(Order().size()))
        return nullptr;
    // The lookup by id yields null once the interface with that id is gone.
    if (QAccessibleInterface* Known = QAccessible::accessibleInterface(FOrder[Index]))
        return Known;
    // An interface gone without a change of layout, as a child window's goes when it is hidden
    // from readers, is made anew.
    FKnown = false;
    // Clearing FKnown forces Order to sort again. The index is checked again because the new order
    // may be shorter.
    return Index < int(Order().size()) ? QAccessible::accessibleInterface(FOrder[Index]) : nullptr;
}

int TSurfaceAccessible::indexOfChild(const QAccessibleInterface* Child) const
{
    // Called only to bring FPlaces up to date.
    Order();
    const int Place = FPlaces.value(Child, -1);
    // The place of an interface gone since, whose address another may have taken, is no answer.
    return Place >= 0 && child(Place) == Child ? Place : -1;
}

QAccessibleInterface* TSurfaceAccessible::childAt(int X, int Y) const
{
    // X and Y are screen coordinates: child windows and the close button are tested in widget
    // coordinates, and the controls' rect in screen coordinates.
    const QPoint At = widget()->mapFromGlobal(QPoint(X, Y));
    const QWidgetList Windows = ChildWindows(widget());
    for (auto It = Windows.rbegin(); It != Windows.rend(); ++It) {
        if ((*It)->isVisible() && (*It)->geometry().contains(At))
            return QAccessible::queryAccessibleInterface(*It);
    }
    const std::vector<TGraphicControl*> Shown = ReadableControls(Surface());
    for (auto It = Shown.rbegin(); It != Shown.rend(); ++It) {
        QAccessibleInterface* Control = TGraphicControlAccessible::Of(*It);
        if (Control->rect().contains(X, Y))
            return Control->tableCellInterface() ? Control->parent() : Control;
    }
    TCloseButtonAccessible* Close = TCloseButtonAccessible::Of(Surface());
    return Close && Close->WidgetRect().contains(At) ? Close : nullptr;
}

TSurfaceAccessible::TOrderBasis TSurfaceAccessible::Basis() const
{
    return {Surface()->LayoutCount(), Holdings, Surface()->ClientRect()};
}

const std::vector<QAccessible::Id>& TSurfaceAccessible::Order() const
{
    if (!FKnown || !(FBasis == Basis()))
        WorkOutOrder();
    return FOrder;
}

void TSurfaceAccessible::WorkOutOrder() const
{
    struct TPlaced {
        QRect Rect;
        QAccessibleInterface* Interface;
    };
    std::vector<TPlaced> Placed;
    const QPoint Client = Surface()->ClientRect().topLeft();
    for (TGraphicControl* Control : ReadableControls(Surface())) {
        QAccessibleInterface* Interface = TGraphicControlAccessible::Of(Control);
        // Read through its table.
        if (!Interface->tableCellInterface())
            Placed.push_back({Control->BoundsRect().translated(Client), Interface});
    }
    if (TLabelTableAccessible* Table = TLabelTableAccessible::Of(Surface()))
        Placed.push_back({Table->ClientRect().translated(Client), Table});
    for (QWidget* Window : ChildWindows(widget()))
        Placed.push_back({Window->geometry(), QAccessible::queryAccessibleInterface(Window)});
    if (TCloseButtonAccessible* Close = TCloseButtonAccessible::Of(Surface()))
        Placed.push_back({Close->WidgetRect(), Close});

    const QRect Whole = Surface()->ClientRect();
    // Rectangles covering the whole client area sort after all others; the rest sort by top, then
    // by left. For example, (10,5) comes before (0,20). The stable sort keeps the order of
    // Controls, and then of the kinds pushed above, for equal corners.
    std::stable_sort(Placed.begin(), Placed.end(), [&Whole](const TPlaced& A, const TPlaced& B) {
        const bool AOver = A.Rect.contains(Whole);
        const bool BOver = B.Rect.contains(Whole);
        if (AOver != BOver)
            return BOver;
        if (A.Rect.top() != B.Rect.top())
            return A.Rect.top() < B.Rect.top();
        return A.Rect.left() < B.Rect.left();
    });
    FOrder.clear();
    FPlaces.clear();
    for (const TPlaced& Item : Placed) {
        // Keyed by the interface's address, which indexOfChild checks against the current child
        // before trusting it.
        FPlaces.insert(Item.Interface, int(FOrder.size()));
        FOrder.push_back(QAccessible::uniqueId(Item.Interface));
    }
    // Sizes left for later settle while the order is worked out, which counts as a change.
    FBasis = Basis();
    FKnown = true;
}
