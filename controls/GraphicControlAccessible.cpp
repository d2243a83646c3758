/*
 * Describes one graphic control to screen readers through Qt's accessibility interfaces. The
 * constructor casts the control once to its kinds, and role, name, state, actions and table place
 * are all chosen from those casts. A toggle is a check or radio box, a label in a table of labels
 * is a cell or column header, another jet control is a button, another label is static text, and
 * anything else is a graphic. The position is the control's bounds shifted by its surface's client
 * area and then mapped to the screen. A reader's action is queued on the surface and reaches the
 * control again by interface id.
 */
#include "controls/GraphicControlAccessible.h"

#include "controls/Accessibility.h"
#include "controls/GraphicControl.h"
#include "controls/JetCheckbox.h"
#include "controls/JetControl.h"
#include "controls/Label.h"
#include "controls/LabelTableAccessible.h"
#include "controls/Surface.h"

TGraphicControlAccessible::TGraphicControlAccessible(TGraphicControl* Control)
    : FControl(Control)
    , FJet(dynamic_cast<TJetControl*>(Control))
    , FToggle(dynamic_cast<TJetCheckbox*>(Control))
    , FLabel(dynamic_cast<TLabel*>(Control))
{
}

QAccessibleInterface* TGraphicControlAccessible::Of(TGraphicControl* Control)
{
    // An id that Qt still resolves is reused, so readers keep seeing the same object; otherwise a
    // new interface is made and its id is stored on the control.
    if (Control->FAccessibleId) {
        if (QAccessibleInterface* Known = QAccessible::accessibleInterface(Control->FAccessibleId))
            return Known;
    }
    // The registry owns it; the control's destructor has it deleted.
    auto* Made = new TGraphicControlAccessible(Control);
    Control->FAccessibleId = QAccessible::registerAccessibleInterface(Made);
    return Made;
}

bool TGraphicControlAccessible::Readable(const TGraphicControl* Control)
{
    // Jet controls and labels count whenever they are visible, since their captions can name them;
    // other controls need an accessible name.
    return Control->Visible()
        && (dynamic_cast<const TJetControl*>(Control) || dynamic_cast<const TLabel*>(Control)
            || !Control->AccessibleName().isEmpty());
}

QWindow* TGraphicControlAccessible::window() const
{
    // The window handle of the surface's top-level widget, which is null until the window system's
    // window exists.
    return FControl->Parent()->window()->windowHandle();
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
TGraphicControlAccessible::relations(QAccessible::Relation Match) const
{
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> Found;
    // Only the Labelled relation is reported, and only when the control names a window control;
    // any other kind of match gives an empty list.
    if (Match & QAccessible::Labelled) {
        if (QWidget* Labelled = FControl->AccessibleLabelFor())
            Found.append({QAccessible::queryAccessibleInterface(Labelled), QAccessible::Labelled});
    }
    return Found;
}

QAccessibleInterface* TGraphicControlAccessible::parent() const
{
    // A label inside a table of labels hangs under the table; every other control hangs under its
    // surface's interface.
    if (QAccessibleInterface* Table = table())
        return Table;
    return QAccessible::queryAccessibleInterface(FControl->Parent());
}

QString TGraphicControlAccessible::text(QAccessible::Text Kind) const
{
    // Only the name is given; every other kind of text is empty.
    if (Kind != QAccessible::Name)
        return {};
    // An explicit accessible name takes precedence over the caption of a jet control or label.
    if (!FControl->AccessibleName().isEmpty())
        return FControl->AccessibleName();
    if (FJet)
        return AccessibleText(FJet->Caption());
    if (FLabel)
        return AccessibleText(FLabel->Caption());
    return {};
}

QRect TGraphicControlAccessible::WidgetRect() const
{
    // BoundsRect is in client coordinates. For example, bounds at (10, 5) with a client area
    // starting at (2, 20) give (12, 25) in the widget.
    return FControl->BoundsRect().translated(FControl->Parent()->ClientRect().topLeft());
}

QRect TGraphicControlAccessible::rect() const
{
    const QRect Local = WidgetRect();
    // Only the corner is mapped to the screen; the size stays the bounds' size.
    return QRect(FControl->Parent()->mapToGlobal(Local.topLeft()), Local.size());
}

QAccessible::Role TGraphicControlAccessible::role() const
{
    // A toggle is a radio button when its surface holds a set of choices, otherwise a check box.
    if (FToggle)
        return AccessibleChoices(FControl->Parent()) ? QAccessible::RadioButton : QAccessible::CheckBox;
    int Row = 0;
    int Column = 0;
    // A negative row marks the header row: Row -1 gives a column header, and Row 0 or more gives a
    // cell.
    if (TablePlace(Row, Column))
        return Row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    if (FJet)
        return QAccessible::Button;
    if (FLabel)
        return QAccessible::StaticText;
    return QAccessible::Graphic;
}

QAccessible::State TGraphicControlAccessible::state() const
{
    QAccessible::State State;
    const TSurface* Surface = FControl->Parent();
    // Hidden, or wholly under a window in front of it, as the board hides the pause picture.
    if (!FControl->Visible() || !Surface->visibleRegion().intersects(WidgetRect())) {
        State.invisible = true;
        State.offscreen = true;
    }
    // A jet control reads as disabled when either it or its surface is disabled; other kinds are
    // never marked disabled.
    if (FJet && (!FJet->Enabled() || !Surface->isEnabled()))
        State.disabled = true;
    if (FToggle) {
        State.checkable = true;
        State.checked = FToggle->Checked();
    }
    return State;
}

void* TGraphicControlAccessible::interface_cast(QAccessible::InterfaceType Type)
{
    // Only jet controls take actions, and only controls placed in a table answer as table cells;
    // every other request gives null.
    if (Type == QAccessible::ActionInterface && FJet)
        return static_cast<QAccessibleActionInterface*>(this);
    if (Type == QAccessible::TableCellInterface && table())
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

QStringList TGraphicControlAccessible::actionNames() const
{
    // A toggle offers the toggle action instead of the press action that other jet controls offer;
    // doAction accepts only these names.
    if (FToggle)
        return {toggleAction()};
    if (FJet)
        return {pressAction()};
    return {};
}

void TGraphicControlAccessible::doAction(const QString& ActionName)
{
    // Unknown action names are ignored.
    if (!actionNames().contains(ActionName))
        return;
    // The click comes once the reader's call has been answered: it may open a modal window.
    // Disabled controls take it too: their click fires, as under the mouse.
    const QAccessible::Id Id = QAccessible::uniqueId(this);
    // The id is captured instead of this, so the queued call looks the interface up again when it
    // runs; Qt also drops the call if the surface, as its context, is destroyed first.
    QMetaObject::invokeMethod(
        FControl->Parent(),
        [Id] {
            // The control may have gone meanwhile, and its interface with it.
            if (auto* Still = dynamic_cast<TGraphicControlAccessible*>(QAccessible::accessibleInterface(Id)))
                Still->FControl->ClickAsMouse();
        },
        Qt::QueuedConnection);
}

TLabelTableAccessible* TGraphicControlAccessible::TablePlace(int& Row, int& Column) const
{
    // Only labels can sit in a table; for any other control Row and Column stay as the caller set
    // them.
    return FLabel ? TLabelTableAccessible::Holding(FControl, Row, Column) : nullptr;
}

QAccessibleInterface* TGraphicControlAccessible::table() const
{
    int Row = 0;
    int Column = 0;
    // Only whether a table holds the control matters here; the place itself is discarded.
    return TablePlace(Row, Column);
}

int TGraphicControlAccessible::rowIndex() const
{
    // Starting at -1 leaves -1 for a control outside any table.
    int Row = -1;
    int Column = -1;
    TablePlace(Row, Column);
    return Row;
}

int TGraphicControlAccessible::columnIndex() const
{
    int Row = -1;
    int Column = -1;
    TablePlace(Row, Column);
    return Column;
}

QList<QAccessibleInterface*> TGraphicControlAccessible::columnHeaderCells() const
{
    int Row = 0;
    int Column = 0;
    TLabelTableAccessible* Table = TablePlace(Row, Column);
    // A column header has no header of its own; a cell's header is the table's header cell in its
    // column.
    if (!Table || Row < 0)
        return {};
    return {Table->HeaderCell(Column)};
}
