#pragma once

#include <QAccessible>
#include <QCoreApplication>
#include <QHash>
#include <QObject>

#include <utility>

// Interfaces that we make ourselves, each under a key of ours, kept in Qt's registry of
// interfaces so that readers may hold their ids. An interface goes when its key is forgotten,
// when its key is an object, with that object, and with the registry at the latest.
template <typename TKey>
class TAccessibleRegistry {
public:
    TAccessibleRegistry() = default;
    TAccessibleRegistry(const TAccessibleRegistry&) = delete;
    TAccessibleRegistry& operator=(const TAccessibleRegistry&) = delete;
    // Without the application, Qt has deleted every interface already.
    ~TAccessibleRegistry()
    {
        if (QCoreApplication::instance())
            Clear();
    }

    QAccessibleInterface* Find(const TKey& Key) const { return QAccessible::accessibleInterface(FIds.value(Key)); }
    bool Contains(const TKey& Key) const { return FIds.contains(Key); }

    // Takes Made over in place of the interface that Key had, if any.
    QAccessibleInterface* Add(const TKey& Key, QAccessibleInterface* Made)
    {
        Forget(Key);
        FIds.insert(Key, QAccessible::registerAccessibleInterface(Made));
        return Made;
    }

    // Add, for an interface that lives as long as the object that is its key.
    QAccessibleInterface* AddUntilGone(QObject* Owner, QAccessibleInterface* Made)
    {
        QObject::connect(Owner, &QObject::destroyed, [this, Owner] { Forget(Owner); });
        return Add(Owner, Made);
    }

    void Forget(const TKey& Key)
    {
        if (const QAccessible::Id Id = FIds.take(Key))
            QAccessible::deleteAccessibleInterface(Id);
    }

    void Clear()
    {
        for (const QAccessible::Id Id : std::as_const(FIds))
            QAccessible::deleteAccessibleInterface(Id);
        FIds.clear();
    }

private:
    QHash<TKey, QAccessible::Id> FIds;
};
