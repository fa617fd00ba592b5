#pragma once
// The match's queue of delayed event calls for one payload type.
#include "core/QvEvent.h"

template <class T> class CQvMessageQueue : public IQvEDelayedCalls<T>
{
public:
    // Pending: the match runtime creates its queues (each installs itself as the process-wide queue of its payload type when there is none) and calls each listener with its value once the match clock passes the due time; none exists yet, so nothing is queued.
    static CQvMessageQueue* GetQueue() { return nullptr; }

    void PostDelayed(typename CQvEvent<T>::TListener* /*listener*/, const T& /*value*/, float /*delaySeconds*/) override
    {
    }
};
