// Delayed calls of event listeners in match time: a message names one
// listener, the value to pass and the match-clock time at which to pass it.
// Posted from any thread (worker jobs included), delivered on the main thread
// once per match frame.
#pragma once

#include <algorithm>
#include <deque>
#include <vector>

#include "core/QvELocks.h"
#include "core/QvEvent.h"
#include "match/states/QvMatchClock.h"

template <class T> class CQvMessageQueue : public IQvEDelayedCalls<T>
{
public:
    using TListener = typename CQvEvent<T>::TListener;

    struct Message
    {
        CQvEvent<T>* event;
        TListener* listener;
        T value;
        float due;
    };

    CQvMessageQueue()
    {
        if (!IQvEDelayedCalls<T>::GetQueue())
            IQvEDelayedCalls<T>::Install(this);
    }
    ~CQvMessageQueue() override
    {
        if (IQvEDelayedCalls<T>::GetQueue() == this)
            IQvEDelayedCalls<T>::Install(nullptr);
        for (Message* m : m_lstMessages)
            delete m;
    }
    CQvMessageQueue(const CQvMessageQueue&) = delete;
    CQvMessageQueue& operator=(const CQvMessageQueue&) = delete;

    // The installed queue of this payload type, or null.
    static CQvMessageQueue* GetQueue() { return static_cast<CQvMessageQueue*>(IQvEDelayedCalls<T>::GetQueue()); }

    void PostDelayed(CQvEvent<T>* event, TListener* listener, const T& value, float delaySeconds) override
    {
        Post(new Message{event, listener, value, QvMatchTime() + delaySeconds});
    }

    // Keeps the queue in due-time order; equal due times stay in posting order.
    void Post(Message* message)
    {
        m_tLock.Enter();
        auto at = std::upper_bound(m_lstMessages.begin(), m_lstMessages.end(), message->due,
                                   [](float due, const Message* m) { return due < m->due; });
        m_lstMessages.insert(at, message);
        m_tLock.Leave();
    }

    // Calls the listeners of the messages whose due time has passed, in due
    // order. The due messages leave the queue first and the calls run
    // without its lock: a call may post again (to the next pass), and the
    // lock order stays event before queue, as in posting.
    void Deliver()
    {
        std::vector<Message*> due;
        m_tLock.Enter();
        const float now = QvMatchTime();
        while (!m_lstMessages.empty() && now > m_lstMessages.front()->due)
        {
            due.push_back(m_lstMessages.front());
            m_lstMessages.pop_front();
        }
        m_tLock.Leave();
        for (Message* m : due)
        {
            // A listener unsubscribed since the posting is gone: skip it. The
            // call runs on a copy, which outlives an unsubscription inside it.
            if (m->event && m->listener && m->event->HasListener(m->listener))
            {
                const typename CQvEvent<T>::Callback callback = m->listener->m_fnCallback;
                if (callback)
                    callback(m->value);
            }
            delete m;
        }
    }

    // Drops the messages the predicate picks; returns how many. Main thread
    // only (where delivery runs, so no message goes between the two looks):
    // the predicate runs without the queue's lock, free to ask the
    // message's event about its listener.
    template <class Pred> size_t RemoveIf(Pred pred)
    {
        m_tLock.Enter();
        const std::vector<Message*> all(m_lstMessages.begin(), m_lstMessages.end());
        m_tLock.Leave();
        std::vector<Message*> drop;
        for (Message* m : all)
            if (pred(static_cast<const Message&>(*m)))
                drop.push_back(m);
        if (drop.empty())
            return 0;
        m_tLock.Enter();
        m_lstMessages.erase(
            std::remove_if(m_lstMessages.begin(), m_lstMessages.end(),
                           [&drop](Message* m) { return std::find(drop.begin(), drop.end(), m) != drop.end(); }),
            m_lstMessages.end());
        m_tLock.Leave();
        for (Message* m : drop)
            delete m;
        return drop.size();
    }

    size_t GetCount()
    {
        m_tLock.Enter();
        const size_t n = m_lstMessages.size();
        m_tLock.Leave();
        return n;
    }

private:
    std::deque<Message*> m_lstMessages;
    CQvECriticalSection m_tLock;
};
