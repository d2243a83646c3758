/*
 * Presents a grid of labels on one surface to readers as a table: one header row, then data rows.
 * Children are indexed with the headers first, then the rows row by row, and LabelAt maps an index
 * to its label. Make creates at most one table per surface and registers it with Qt's
 * accessibility registry. The id is kept in a static hash keyed by surface, and the interface is
 * deleted when the surface is destroyed. Of finds a surface's table, and Holding finds the cell of
 * a given control in it. Each row is indexed at every column below columnCount().
 */
#include "controls/LabelTableAccessible.h"

#include "controls/GraphicControlAccessible.h"
#include "controls/Label.h"
#include "controls/Surface.h"

#include <QHash>

namespace {

// Each surface's table, by the id Qt's registry keeps it under.
QHash<const TSurface*, QAccessible::Id>& Tables()
{
    // Created on first use and shared by every table.
    static QHash<const TSurface*, QAccessible::Id> Known;
    return Known;
}

} // namespace

TLabelTableAccessible::TLabelTableAccessible(TSurface* Surface, const QString& Name,
                                             const std::vector<TLabel*>& Headers,
                                             const std::vector<std::vector<TLabel*>>& Rows)
    : FSurface(Surface)
    , FName(Name)
    , FHeaders(Headers)
    , FRows(Rows)
{
}

void TLabelTableAccessible::Make(TSurface* Surface, const QString& Name, const std::vector<TLabel*>& Headers,
                                 const std::vector<std::vector<TLabel*>>& Rows)
{
    // A second Make for the same surface is ignored, and the first table stays.
    if (Tables().contains(Surface))
        return;
    // The registry owns it; it goes with the surface.
    Tables().insert(Surface, QAccessible::registerAccessibleInterface(
                                 new TLabelTableAccessible(Surface, Name, Headers, Rows)));
    // The lambda only uses the pointer as a key; take removes the entry as the interface is
    // deleted.
    QObject::connect(Surface, &QObject::destroyed, [Surface] {
        QAccessible::deleteAccessibleInterface(Tables().take(Surface));
    });
}

TLabelTableAccessible* TLabelTableAccessible::Of(const TSurface* Surface)
{
    const auto Found = Tables().constFind(Surface);
    // The cast rests on Make being the only place ids enter the hash.
    return Found == Tables().cend() ? nullptr
                                    : static_cast<TLabelTableAccessible*>(QAccessible::accessibleInterface(*Found));
}

TLabelTableAccessible* TLabelTableAccessible::Holding(const TGraphicControl* Control, int& Row, int& Column)
{
    TLabelTableAccessible* Table = Of(Control->Parent());
    if (!Table)
        return nullptr;
    // Scans column by column, header first, then that column's rows. A header gives Row -1.
    for (int Col = 0; Col < Table->columnCount(); ++Col) {
        if (Table->FHeaders[Col] == Control) {
            Row = -1;
            Column = Col;
            return Table;
        }
        for (int R = 0; R < Table->rowCount(); ++R) {
            if (Table->FRows[R][Col] == Control) {
                Row = R;
                Column = Col;
                return Table;
            }
        }
    }
    // Row and Column are left untouched when the control is in no cell.
    return nullptr;
}

QRect TLabelTableAccessible::ClientRect() const
{
    QRect Bounds;
    for (int Index = 0; Index < childCount(); ++Index)
        Bounds |= LabelAt(Index)->BoundsRect();
    return Bounds;
}

TLabel* TLabelTableAccessible::LabelAt(int Index) const
{
    const int Columns = columnCount();
    // With no columns, childCount() is 0, so every index returns here before the division.
    if (Index < 0 || Index >= childCount())
        return nullptr;
    if (Index < Columns)
        return FHeaders[Index];
    Index -= Columns;
    // With 3 columns, index 7 becomes 4 after the headers: row 1, column 1.
    return FRows[Index / Columns][Index % Columns];
}

QWindow* TLabelTableAccessible::window() const
{
    return FSurface->window()->windowHandle();
}

QAccessibleInterface* TLabelTableAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(FSurface);
}

QAccessibleInterface* TLabelTableAccessible::child(int Index) const
{
    TLabel* Label = LabelAt(Index);
    return Label ? TGraphicControlAccessible::Of(Label) : nullptr;
}

int TLabelTableAccessible::childCount() const
{
    // The header row counts as one more row: 3 columns and 2 rows give 9 children.
    return columnCount() * (rowCount() + 1);
}

int TLabelTableAccessible::indexOfChild(const QAccessibleInterface* Child) const
{
    for (int Index = 0; Index < childCount(); ++Index) {
        if (child(Index) == Child)
            return Index;
    }
    return -1;
}

QAccessibleInterface* TLabelTableAccessible::childAt(int X, int Y) const
{
    // Searched from the last index, so a later cell wins where two overlap.
    for (int Index = childCount() - 1; Index >= 0; --Index) {
        QAccessibleInterface* Cell = child(Index);
        if (Cell->rect().contains(X, Y))
            return Cell;
    }
    return nullptr;
}

QString TLabelTableAccessible::text(QAccessible::Text Kind) const
{
    return Kind == QAccessible::Name ? FName : QString();
}

QRect TLabelTableAccessible::rect() const
{
    // The labels' union is in client coordinates; it is moved to widget coordinates, then its
    // corner is mapped to the screen.
    const QRect Local = ClientRect().translated(FSurface->ClientRect().topLeft());
    return QRect(FSurface->mapToGlobal(Local.topLeft()), Local.size());
}

QAccessible::State TLabelTableAccessible::state() const
{
    QAccessible::State State;
    // A hidden surface hides the whole table.
    if (!FSurface->isVisible()) {
        State.invisible = true;
        State.offscreen = true;
    }
    State.readOnly = true;
    return State;
}

void* TLabelTableAccessible::interface_cast(QAccessible::InterfaceType Type)
{
    // Only the table interface is offered.
    return Type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
}

QAccessibleInterface* TLabelTableAccessible::cellAt(int Row, int Column) const
{
    // Only data rows; header cells come through HeaderCell.
    if (Row < 0 || Row >= rowCount() || Column < 0 || Column >= columnCount())
        return nullptr;
    return TGraphicControlAccessible::Of(FRows[Row][Column]);
}

QString TLabelTableAccessible::columnDescription(int Column) const
{
    QAccessibleInterface* Header = HeaderCell(Column);
    // A column is described by its header label's accessible name, or is empty without one.
    return Header ? Header->text(QAccessible::Name) : QString();
}

QAccessibleInterface* TLabelTableAccessible::HeaderCell(int Column) const
{
    if (Column < 0 || Column >= columnCount())
        return nullptr;
    return TGraphicControlAccessible::Of(FHeaders[Column]);
}
