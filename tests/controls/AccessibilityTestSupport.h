/*
 * Helpers that render a widget's accessibility as short text. Describe gives a role plus a quoted
 * name, Children lists that text for each child of an interface, and Of looks up an object's
 * interface.
 */
#pragma once

// What a screen reader finds, as words: "Button \"Nová hra\"".

#include <QAccessible>
#include <QMetaEnum>
#include <QStringList>

inline QString Describe(const QAccessibleInterface* Interface)
{
    // A missing interface becomes the word null instead of being dereferenced.
    if (!Interface)
        return QStringLiteral("null");
    // The role's enum key name, such as Button, is followed by the Name text in quotes.
    return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(Interface->role()))
        + QStringLiteral(" \"") + Interface->text(QAccessible::Name) + QStringLiteral("\"");
}

inline QStringList Children(const QAccessibleInterface* Parent)
{
    QStringList Found;
    for (int I = 0; I < Parent->childCount(); ++I)
        Found << Describe(Parent->child(I));
    return Found;
}

inline QAccessibleInterface* Of(QObject* Object)
{
    return QAccessible::queryAccessibleInterface(Object);
}
