#pragma once

#include <QAccessible>

class TGraphicControl;
class TJetCheckbox;
class TJetControl;
class TLabel;
class TLabelTableAccessible;

// What a screen reader sees of a graphic control, which has no window for Qt to describe:
// a push button, a toggle (a radio button among a surface's choices), a text (a cell or a
// column header in a table of labels), or a picture with a name. It stays in Qt's registry of
// interfaces from the first request until the control goes, so readers may keep its id.
class TGraphicControlAccessible : public QAccessibleInterface,
                                  public QAccessibleActionInterface,
                                  public QAccessibleTableCellInterface {
public:
    // The control's interface, made at the first request.
    static QAccessibleInterface* Of(TGraphicControl* Control);
    // Whether readers see the control: shown, and not a picture without a name (decoration).
    static bool Readable(const TGraphicControl* Control);

    TGraphicControl* Control() const { return FControl; }

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation Match) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text Kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    QStringList actionNames() const override;
    void doAction(const QString& ActionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    explicit TGraphicControlAccessible(TGraphicControl* Control);

    // The control's rectangle in its surface's widget coordinates.
    QRect WidgetRect() const;
    // The table of labels holding the control, null if none, and the control's place in it.
    TLabelTableAccessible* TablePlace(int& Row, int& Column) const;

    TGraphicControl* FControl;
    // The control's kind; null where it is not of that kind.
    TJetControl* FJet;
    TJetCheckbox* FToggle;
    TLabel* FLabel;
};
