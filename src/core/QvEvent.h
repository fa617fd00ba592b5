#pragma once
// Named events: objects that must not know each other talk through them.
// An event carries one payload type; listeners are called in the order they
// subscribed, each with its own copy of the value, under the event's
// (re-entrant) lock.
#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "core/QvELocks.h"

class CQvEventBase
{
public:
    struct Listener
    {
        Listener(const void* owner, int32_t filter) : m_pOwner(owner), m_iFilter(filter) {}
        virtual ~Listener() = default;

        bool Accepts(int32_t sender) const { return m_iFilter == 0 || m_iFilter == sender; }

        const void* m_pOwner;
        int32_t m_iFilter;
        // Unsubscribed while a firing walks the list; freed when it ends.
        bool m_bRemoved = false;
    };

    CQvEventBase(const char* name, const void* typeTag);
    virtual ~CQvEventBase();
    CQvEventBase(const CQvEventBase&) = delete;
    CQvEventBase& operator=(const CQvEventBase&) = delete;

    virtual int32_t GetId() const { return 0; }

    // Removes every listener of `owner`. Safe inside a firing of this event:
    // the removed listeners are not called again.
    void Unsubscribe(const void* owner);

    const std::string& GetName() const { return m_sName; }
    const void* GetTypeTag() const { return m_pTypeTag; }
    size_t GetListenerCount() const;
    // Whether the listener is subscribed (and not removed) now.
    bool HasListener(const Listener* listener);

    void Lock() { m_tLock.Enter(); }
    void Unlock() { m_tLock.Leave(); }

protected:
    void AddListener(Listener* listener);
    void BeginWalk() { ++m_iWalking; }
    // Frees the listeners removed during the outermost walk.
    void EndWalk();

    std::string m_sName;
    std::list<Listener*> m_lstListeners;
    CQvECriticalSection m_tLock;
    const void* m_pTypeTag;
    int32_t m_iWalking = 0;
};

// One process-wide tag per payload type.
template <class T> const void* QvEventTypeTag()
{
    static const char s_cTag = 0;
    return &s_cTag;
}

template <class T> class CQvEvent;

// The queue of delayed event calls for one payload type. The match keeps
// these (it calls each listener once the match clock passes the due time) and
// installs its queue while it exists; with none installed, delayed sends are
// dropped.
template <class T> class IQvEDelayedCalls
{
public:
    virtual ~IQvEDelayedCalls() = default;
    // The listener belongs to the event; a queue checks that it is still
    // subscribed before calling it.
    virtual void PostDelayed(CQvEvent<T>* event, typename CQvEvent<T>::TListener* listener, const T& value,
                             float delaySeconds) = 0;

    static IQvEDelayedCalls* GetQueue() { return s_pQueue; }
    static void Install(IQvEDelayedCalls* queue) { s_pQueue = queue; }

private:
    static inline IQvEDelayedCalls* s_pQueue = nullptr;
};

template <class T> class CQvEvent : public CQvEventBase
{
public:
    using Callback = std::function<void(const T&)>;

    struct TListener : Listener
    {
        TListener(const void* owner, int32_t filter, Callback cb) : Listener(owner, filter), m_fnCallback(std::move(cb))
        {
        }
        void Call(const T& value) const
        {
            if (m_fnCallback)
                m_fnCallback(value);
        }
        Callback m_fnCallback;
    };

    CQvEvent(int32_t id, const char* name) : CQvEventBase(name, QvEventTypeTag<T>()), m_iId(id) {}

    int32_t GetId() const override { return m_iId; }

    // A member function of `owner` taking the payload (by value or const&).
    template <class O, class M> void Subscribe(O* owner, M method, int32_t filter = 0)
    {
        SubscribeFn(
            owner, [owner, method](const T& v) { (owner->*method)(v); }, filter);
    }

    void SubscribeFn(const void* owner, Callback cb, int32_t filter = 0)
    {
        AddListener(new TListener(owner, filter, std::move(cb)));
    }

    // Calls every listener whose filter is 0 or equals `sender`. Listeners
    // that subscribe during the firing are first called by the next one.
    void Fire(const T& value, int32_t sender = 0)
    {
        Lock();
        BeginWalk();
        auto it = m_lstListeners.begin();
        for (size_t n = m_lstListeners.size(); n > 0; --n, ++it)
        {
            const auto* l = static_cast<const TListener*>(*it);
            if (l->m_bRemoved || !l->Accepts(sender))
                continue;
            T copy(value); // each listener may keep or change its own
            l->Call(copy);
        }
        EndWalk();
        Unlock();
    }

    // Queues a delayed call for each listener of `owner` that takes `key`.
    void SendDelayed(const void* owner, const T& value, float delaySeconds, int32_t key)
    {
        if (owner)
            Post(owner, value, delaySeconds, key);
    }

    // The same for every listener, whatever its owner.
    void SendDelayedToAll(const T& value, float delaySeconds, int32_t key) { Post(nullptr, value, delaySeconds, key); }

private:
    void Post(const void* owner, const T& value, float delaySeconds, int32_t key)
    {
        Lock();
        if (IQvEDelayedCalls<T>* queue = IQvEDelayedCalls<T>::GetQueue())
        {
            for (Listener* l : m_lstListeners)
            {
                if (!l->m_bRemoved && (!owner || l->m_pOwner == owner) && l->Accepts(key))
                    queue->PostDelayed(this, static_cast<TListener*>(l), value, delaySeconds);
            }
        }
        Unlock();
    }

    int32_t m_iId;
};
