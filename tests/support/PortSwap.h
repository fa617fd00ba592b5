#pragma once
// A port replaced for the life of a test object; the one installed before
// comes back at its end.
#include "core/QvnPort.h"

namespace qvtest {
template <class Port> class TPortSwap
{
public:
    explicit TPortSwap(Port* port) : m_pSaved(&TQvnPort<Port>::Get()) { TQvnPort<Port>::Set(port); }
    ~TPortSwap() { TQvnPort<Port>::Set(m_pSaved); }
    TPortSwap(const TPortSwap&) = delete;
    TPortSwap& operator=(const TPortSwap&) = delete;

    // The port that was installed before.
    Port& Saved() const { return *m_pSaved; }

private:
    Port* m_pSaved;
};
} // namespace qvtest
