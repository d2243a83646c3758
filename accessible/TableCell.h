#pragma once

#include <QAccessible>

// A cell of a read-only table, told its place when made: the row (-1 for a column header)
// and the column. It spans one row and one column, and has no row header.
class TTableCell : public QAccessibleTableCellInterface {
public:
    TTableCell(int Row, int Column)
        : FRow(Row)
        , FColumn(Column)
    {}

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return FColumn; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }

private:
    int FRow;
    int FColumn;
};
