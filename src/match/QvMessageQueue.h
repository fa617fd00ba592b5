#pragma once
// The match's queue of delayed event calls for one payload type.

template <class T>
class CQvMessageQueue
{
public:
    // Pending: the match runtime's queue of this payload type, which calls each listener with its value once the match clock passes the due time; none exists yet, so nothing is queued.
    static CQvMessageQueue* GetQueue() { return nullptr; }

    template <class L>
    void PostDelayed(L* /*listener*/, const T& /*value*/, float /*delaySeconds*/) {}
};
