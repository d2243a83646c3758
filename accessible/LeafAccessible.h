#pragma once

#include <QAccessible>

// An interface of something that readers see but that is no Qt object of its own, and holds
// nothing: a graphic control, a board's cell, a button standing for a click on a bare surface.
class TLeafAccessible : public QAccessibleInterface {
public:
    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
};
