/*
 * Reads a surface's labels to a screen reader as one table, with each label as a cell or a column
 * header that knows its row and column. Make registers the table under its surface and then gives
 * every label its cell interface, with headers at row -1. The cells answer parent, table and
 * column header through the table. The table numbers its children headers first and then row by
 * row, and indexOfChild reverses that numbering from a cell's own row and column. A second Make
 * for the same surface does nothing.
 */
#include "controls/accessible/LabelTableAccessible.h"

#include "accessible/AccessibleRegistry.h"
#include "accessible/ReaderBridge.h"
#include "accessible/TableCell.h"
#include "controls/Label.h"
#include "controls/Surface.h"
#include "controls/accessible/Accessibility.h"
#include "controls/accessible/GraphicControlAccessible.h"
#include "controls/accessible/SurfaceAccessible.h"

namespace {

// One registry for the process, keyed by surface and made at first use; each entry stays until its
// surface goes.
TAccessibleRegistry<const QObject*>& Tables()
{
    static TAccessibleRegistry<const QObject*> Known;
    return Known;
}

// A label read as a column header (Row -1) or as a cell of its table.
class TTableLabelAccessible : public TGraphicControlAccessible, public TTableCell {
public:
    static void Make(TLabelTableAccessible* Table, TLabel* Label, int Row, int Column)
    {
        Adopt(Label, new TTableLabelAccessible(Table, Label, Row, Column));
    }

    QAccessibleInterface* parent() const override { return FTable; }
    // A header is told apart from a body cell only by its row of -1.
    QAccessible::Role role() const override { return rowIndex() < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // A header has no header of its own; a body cell names the header of its column.
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        if (rowIndex() < 0)
            return {};
        return {FTable->HeaderCell(columnIndex())};
    }
    QAccessibleInterface* table() const override { return FTable; }

protected:
    // A label in a table is named by its caption, through AccessibleText.
    QString KindName() const override { return AccessibleText(FLabel->Caption()); }

private:
    TTableLabelAccessible(TLabelTableAccessible* Table, TLabel* Label, int Row, int Column)
        : TGraphicControlAccessible(Label)
        , TTableCell(Row, Column)
        , FTable(Table)
        , FLabel(Label)
    {
    }

    // Made after its labels, it goes after them, with its surface.
    TLabelTableAccessible* const FTable;
    TLabel* const FLabel;
};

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
    // Only one table per surface: a later call with other labels is ignored.
    if (Tables().Contains(Surface))
        return;
    auto* Table = new TLabelTableAccessible(Surface, Name, Headers, Rows);
    // The table is registered before its cells are made, since each cell points at it.
    Tables().AddUntilGone(Surface, Table);
    // Columns come from Headers, and each is read from every row, so no row may be shorter than
    // Headers.
    for (int Column = 0; Column < Table->columnCount(); ++Column) {
        TTableLabelAccessible::Make(Table, Headers[Column], -1, Column);
        for (int Row = 0; Row < Table->rowCount(); ++Row)
            TTableLabelAccessible::Make(Table, Rows[Row][Column], Row, Column);
    }
    // Bumps the count every surface's reading order is checked against, so the table takes its
    // labels' place the next time the order is asked for.
    TSurfaceAccessible::HoldingsChanged();
}

TLabelTableAccessible* TLabelTableAccessible::Of(const TSurface* Surface)
{
    return static_cast<TLabelTableAccessible*>(Tables().Find(Surface));
}

QRect TLabelTableAccessible::ClientRect() const
{
    // Starts empty and grows by each label's bounds; with no columns the table has no children,
    // and the result stays an empty rectangle.
    QRect Bounds;
    for (int Index = 0; Index < childCount(); ++Index)
        Bounds |= LabelAt(Index)->BoundsRect();
    return Bounds;
}

// Example with 3 columns: Index 2 is the third header; Index 7 becomes 4 after the headers, which
// is row 1, column 1. With no columns childCount is 0, so the range check returns before any
// division by zero.
TLabel* TLabelTableAccessible::LabelAt(int Index) const
{
    const int Columns = columnCount();
    if (Index < 0 || Index >= childCount())
        return nullptr;
    if (Index < Columns)
        return FHeaders[Index];
    Index -= Columns;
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
    // The extra row is the headers.
    return columnCount() * (rowCount() + 1);
}

int TLabelTableAccessible::indexOfChild(const QAccessibleInterface* Child) const
{
    // tableCellInterface is not const, hence the cast. A child that is not a cell, or is a cell of
    // another table, gets -1.
    QAccessibleTableCellInterface* Cell = Child ? const_cast<QAccessibleInterface*>(Child)->tableCellInterface() : nullptr;
    if (!Cell || Cell->table() != this)
        return -1;
    // The header row -1 becomes 0. Row 1, column 2 of 3 columns gives 2*3+2 = 8, the index LabelAt
    // maps back to that cell.
    return (Cell->rowIndex() + 1) * columnCount() + Cell->columnIndex();
}

QAccessibleInterface* TLabelTableAccessible::childAt(int X, int Y) const
{
    // Searched from the last child back, so that of two overlapping labels the later one is found.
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
    // Client coordinates are moved into widget coordinates by the client area's corner, then the
    // corner alone is mapped to the screen.
    const QRect Local = ClientRect().translated(FSurface->ClientRect().topLeft());
    return QRect(FSurface->mapToGlobal(Local.topLeft()), Local.size());
}

QAccessible::State TLabelTableAccessible::state() const
{
    QAccessible::State State;
    // The table and its cells are seen exactly when the surface is visible, and they are never
    // editable.
    SetUnseen(State, !FSurface->isVisible());
    State.readOnly = true;
    return State;
}

void* TLabelTableAccessible::interface_cast(QAccessible::InterfaceType Type)
{
    return Type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
}

QAccessibleInterface* TLabelTableAccessible::cellAt(int Row, int Column) const
{
    if (Row < 0 || Row >= rowCount() || Column < 0 || Column >= columnCount())
        return nullptr;
    // Only body rows: headers are reached through HeaderCell.
    return TGraphicControlAccessible::Of(FRows[Row][Column]);
}

QString TLabelTableAccessible::columnDescription(int Column) const
{
    QAccessibleInterface* Header = HeaderCell(Column);
    // The description is the header's name, which is its label's caption.
    return Header ? Header->text(QAccessible::Name) : QString();
}

QAccessibleInterface* TLabelTableAccessible::HeaderCell(int Column) const
{
    if (Column < 0 || Column >= columnCount())
        return nullptr;
    return TGraphicControlAccessible::Of(FHeaders[Column]);
}
