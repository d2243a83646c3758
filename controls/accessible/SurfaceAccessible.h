#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QRect>

#include <vector>

class TGraphicControl;
class TSurface;

// A window's graphic controls and child windows, as readers see them: in reading order, top
// to bottom, then left to right; a child window over the whole surface, such as a glass
// button, comes last. Labels in a table are read through the table, which stands in their
// place. The order is worked out when first asked for after a change of the surface's layout,
// and kept until the next.
class TSurfaceAccessible : public QAccessibleWidget {
public:
    explicit TSurfaceAccessible(TSurface* Surface);

    // Something a surface's readers see besides its layout has changed: it has been given a
    // table or a close button, or a widget has been hidden from readers.
    static void HoldingsChanged();

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int Index) const override;
    int indexOfChild(const QAccessibleInterface* Child) const override;
    // Child windows lie over all graphic controls; a later control over an earlier one.
    QAccessibleInterface* childAt(int X, int Y) const override;

private:
    // What the reading order was worked out from.
    struct TOrderBasis {
        unsigned Layout;
        unsigned Holdings;
        QRect Client;
        bool operator==(const TOrderBasis&) const = default;
    };

    TSurface* Surface() const;
    TOrderBasis Basis() const;
    // The children's ids in reading order, worked out anew if the basis has changed.
    const std::vector<QAccessible::Id>& Order() const;
    void WorkOutOrder() const;

    mutable bool FKnown = false;
    mutable TOrderBasis FBasis{};
    mutable std::vector<QAccessible::Id> FOrder;
    // The children's places in FOrder.
    mutable QHash<const QAccessibleInterface*, int> FPlaces;
};
