#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A listener's place in a TListeners list; the listener stays while this lives. Whoever
// follows an event keeps it as long as the object whose code the listener runs.
class TSubscription {
public:
    TSubscription() = default;
    explicit TSubscription(std::function<void()> Cancel)
        : FCancel(std::move(Cancel))
    {
    }
    TSubscription(TSubscription&& Other) noexcept
        : FCancel(std::exchange(Other.FCancel, nullptr))
    {
    }
    TSubscription& operator=(TSubscription&& Other) noexcept
    {
        if (this != &Other) {
            Cancel();
            FCancel = std::exchange(Other.FCancel, nullptr);
        }
        return *this;
    }
    TSubscription(const TSubscription&) = delete;
    TSubscription& operator=(const TSubscription&) = delete;
    ~TSubscription() { Cancel(); }

    void Cancel()
    {
        if (FCancel)
            std::exchange(FCancel, nullptr)();
    }

private:
    std::function<void()> FCancel;
};

// An event that any number of listeners follow, called in the order they subscribed. A
// listener may subscribe or cancel others, or itself, while the event is raised: one
// cancelled then is not called, one added then is called from the next raise on. The list may
// end before its subscriptions do.
template <typename... TArgs>
class TListeners {
public:
    using TListener = std::function<void(TArgs...)>;

    [[nodiscard]] TSubscription Subscribe(TListener Listener)
    {
        auto Entry = std::make_shared<TEntry>(TEntry{std::move(Listener), true});
        FEntries->push_back(Entry);
        std::weak_ptr<std::vector<std::shared_ptr<TEntry>>> Entries = FEntries;
        return TSubscription([Entries, Weak = std::weak_ptr<TEntry>(Entry)] {
            const auto Held = Weak.lock();
            if (!Held)
                return;
            Held->Live = false;
            if (const auto List = Entries.lock())
                std::erase(*List, Held);
        });
    }

    void Raise(TArgs... Args) const
    {
        if (FEntries->empty())
            return;
        const std::vector<std::shared_ptr<TEntry>> Snapshot = *FEntries;
        for (const auto& Entry : Snapshot)
            if (Entry->Live)
                Entry->Call(Args...);
    }

    bool Empty() const { return FEntries->empty(); }

private:
    struct TEntry {
        TListener Call;
        bool Live;
    };
    std::shared_ptr<std::vector<std::shared_ptr<TEntry>>> FEntries = std::make_shared<std::vector<std::shared_ptr<TEntry>>>();
};
