#pragma once

#include <algorithm>
#include <cstddef>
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
// end before its subscriptions do, also while it is raised.
template <typename... TArgs>
class TListeners {
public:
    using TListener = std::function<void(TArgs...)>;

    TListeners() = default;
    // A copy would share the listeners of the original.
    TListeners(const TListeners&) = delete;
    TListeners& operator=(const TListeners&) = delete;

    [[nodiscard]] TSubscription Subscribe(TListener Listener)
    {
        auto& Entry = FList->Entries.emplace_back(std::make_unique<TEntry>(TEntry{std::move(Listener), true}));
        return TSubscription([Weak = std::weak_ptr<TList>(FList), Cancelled = Entry.get()] {
            if (const auto List = Weak.lock())
                List->Cancel(Cancelled);
        });
    }

    void Raise(TArgs... Args) const
    {
        if (FList->Entries.empty())
            return;
        // Held, so that a listener may end the list's owner; listeners added meanwhile wait
        // for the next raise.
        const std::shared_ptr<TList> List = FList;
        const TRaising Raising(*List);
        const std::size_t Count = List->Entries.size();
        for (std::size_t Index = 0; Index < Count; ++Index) {
            // Entries stay in place while a raise runs: a cancelled one only stops being live.
            TEntry& Entry = *List->Entries[Index];
            if (Entry.Live)
                Entry.Call(Args...);
        }
    }

    bool Empty() const
    {
        return std::none_of(FList->Entries.begin(), FList->Entries.end(), [](const auto& Entry) { return Entry->Live; });
    }

private:
    struct TEntry {
        TListener Call;
        bool Live;
    };

    struct TList {
        std::vector<std::unique_ptr<TEntry>> Entries;
        // Raises in progress, nested ones counted too.
        int Raising = 0;
        // Entries cancelled while a raise ran, still in place.
        bool HoldsCancelled = false;

        void Cancel(const TEntry* Cancelled)
        {
            const auto Found = std::find_if(Entries.begin(), Entries.end(), [Cancelled](const auto& Entry) { return Entry.get() == Cancelled; });
            if (Found == Entries.end())
                return;
            (*Found)->Live = false;
            // A running listener, perhaps this one, must not be destroyed under its call.
            if (Raising == 0)
                Entries.erase(Found);
            else
                HoldsCancelled = true;
        }

        void DropCancelled()
        {
            if (!std::exchange(HoldsCancelled, false))
                return;
            std::erase_if(Entries, [](const auto& Entry) { return !Entry->Live; });
        }
    };

    // Counts a raise while it runs, also when a listener throws, and drops the entries cancelled
    // meanwhile once the outermost raise is done.
    class TRaising {
    public:
        explicit TRaising(TList& List)
            : FList(List)
        {
            ++FList.Raising;
        }
        TRaising(const TRaising&) = delete;
        TRaising& operator=(const TRaising&) = delete;
        ~TRaising()
        {
            if (--FList.Raising == 0)
                FList.DropCancelled();
        }

    private:
        TList& FList;
    };

    std::shared_ptr<TList> FList = std::make_shared<TList>();
};
