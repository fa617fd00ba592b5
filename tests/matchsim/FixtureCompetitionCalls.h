#pragma once
// A test's stand-in for a fixture's competition while it lives: what it does
// not override goes to the port installed before it.
#include "matchsim/QvnPartidoCompeticion.h"
#include "support/PortSwap.h"

namespace qvtest {
class CFixtureCompetitionCalls : public IQvnPartidoCompeticion
{
public:
    CFixtureCompetitionCalls() : m_tSwap(this) {}

    bool Tiene(const CQvnPartido* fixture) override { return m_tSwap.Saved().Tiene(fixture); }
    void OnJugado(CQvnPartido* fixture) override { m_tSwap.Saved().OnJugado(fixture); }
    bool Terminada(const CQvnPartido* fixture) override { return m_tSwap.Saved().Terminada(fixture); }
    void PushFinal(const CQvnPartido* fixture, int32_t division) override
    {
        m_tSwap.Saved().PushFinal(fixture, division);
    }
    CQvnPartido* PartidoIda(CQvnPartido* fixture) override { return m_tSwap.Saved().PartidoIda(fixture); }
    CQvEString PartidoInfo(CQvnPartido* fixture) override { return m_tSwap.Saved().PartidoInfo(fixture); }
    void PushEvento(int32_t type, void* data, int32_t value, int32_t value2) override
    {
        m_tSwap.Saved().PushEvento(type, data, value, value2);
    }

private:
    TPortSwap<IQvnPartidoCompeticion> m_tSwap;
};
} // namespace qvtest
