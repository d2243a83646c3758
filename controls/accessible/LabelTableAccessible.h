#pragma once

#include "accessible/ReadOnlyTable.h"

#include <QAccessible>
#include <QString>

#include <vector>

class TLabel;
class TSurface;

// Labels of a surface that a screen reader reads as one table: a row of column headers, then
// rows of cells, each a label. The labels are read only as its headers and cells, which are
// made with the table and know their place; the table stands among the surface's children in
// their place. It lives as long as its surface.
class TLabelTableAccessible : public QAccessibleInterface, public TReadOnlyTable {
public:
    // Makes the surface's table; every row is as long as Headers.
    static void Make(TSurface* Surface, const QString& Name, const std::vector<TLabel*>& Headers,
                     const std::vector<std::vector<TLabel*>>& Rows);
    // The surface's table; null if it has none.
    static TLabelTableAccessible* Of(const TSurface* Surface);

    // The table's place in its surface's client coordinates.
    QRect ClientRect() const;

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int Index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    QAccessibleInterface* childAt(int X, int Y) const override;
    QString text(QAccessible::Text Kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QAccessibleInterface* cellAt(int Row, int Column) const override;
    QString columnDescription(int Column) const override;
    int columnCount() const override { return int(FHeaders.size()); }
    int rowCount() const override { return int(FRows.size()); }

    // The header of a column as a reader's interface; null outside the table.
    QAccessibleInterface* HeaderCell(int Column) const;

private:
    TLabelTableAccessible(TSurface* Surface, const QString& Name, const std::vector<TLabel*>& Headers,
                          const std::vector<std::vector<TLabel*>>& Rows);

    // Headers first, then the cells row by row.
    TLabel* LabelAt(int Index) const;

    TSurface* FSurface;
    QString FName;
    std::vector<TLabel*> FHeaders;
    std::vector<std::vector<TLabel*>> FRows;
};
