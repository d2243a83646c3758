#pragma once

#include "accessible/LeafAccessible.h"

class TGraphicControl;

// What a screen reader sees of a graphic control, which has no window for Qt to describe. Each
// kind of control has its interface class: a push button, a toggle (a radio button among a
// surface's choices), a text, a cell or column header in a table of labels, a picture with a
// name. It stays in Qt's registry of interfaces from the first request until the
// control goes, so readers may keep its id.
class TGraphicControlAccessible : public TLeafAccessible {
public:
    // The control's interface, made at the first request after the control's kind.
    static QAccessibleInterface* Of(TGraphicControl* Control);
    // Whether readers see the control: shown, and not a picture without a name (decoration).
    static bool Readable(const TGraphicControl* Control);

    TGraphicControl* Control() const { return FControl; }

    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text Kind) const override;
    QRect rect() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType) override { return nullptr; }

protected:
    explicit TGraphicControlAccessible(TGraphicControl* Control)
        : FControl(Control)
    {}

    // Makes Made the control's interface in place of the one its kind gives; the control has
    // none yet, or loses the one it had.
    static void Adopt(TGraphicControl* Control, TGraphicControlAccessible* Made);

    // What the control's kind calls it when it has no name of its own.
    virtual QString KindName() const { return {}; }

    // The control's rectangle in its surface's widget coordinates.
    QRect WidgetRect() const;

    TGraphicControl* const FControl;
};
