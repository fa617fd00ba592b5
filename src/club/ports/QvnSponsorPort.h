#pragma once
// A human manager's sponsor, a script object that the game holds.
#include <cstdint>

#include "core/QvnPort.h"

class CQvnUser;

class IQvnSponsorPort
{
public:
    virtual ~IQvnSponsorPort() = default;

    // The sponsor object's methods: one without result, "HasSponsor", and
    // one that returns an amount.
    virtual void SponsorLlamar(CQvnUser* /*user*/, const char* /*metodo*/) {}
    virtual bool SponsorHasSponsor(CQvnUser* /*user*/) { return false; }
    virtual int64_t SponsorImporte(CQvnUser* /*user*/, const char* /*metodo*/) { return 0; }
};

inline IQvnSponsorPort& QvnSponsorPort() { return TQvnPort<IQvnSponsorPort>::Get(); }
inline void QvnSetSponsorPort(IQvnSponsorPort* port) { TQvnPort<IQvnSponsorPort>::Set(port); }
