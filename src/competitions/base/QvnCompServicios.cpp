#include "competitions/base/QvnCompServicios.h"

#include "club/QvnEquipo.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnWorldPort.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnTournament.h"
#include "competitions/europe/QvnCompeticionEuropea.h"
#include "core/QvECrc32.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnPartidoCompeticion.h"

namespace {
IQvnCompHost g_tDefaultHost;
IQvnCompHost* g_pHost = &g_tDefaultHost;
} // namespace

void IQvnCompHost::PushEvento(int32_t type, void* data, int32_t /*value*/, int32_t /*value2*/)
{
    // Without the game's day loop no screen takes the draw to show: it is freed here.
    if (type == QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION)
        delete static_cast<CQvnDrawDescriptor*>(data);
}

CQvnEquipo* IQvnCompHost::GetCampeonCopaEuropa()
{
    auto* cup = dynamic_cast<CQvnCompeticionEuropea*>(GetCompeticion("copa_europa"));
    return cup ? cup->m_pCampeon : nullptr;
}

void IQvnCompHost::GetPartidosDia(const CQvnDate& date, std::vector<CQvnPartido*>& out)
{
    out.clear();
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (CQvnPartido* fixture = CQvnPartido::Get(i); fixture && fixture->GetFecha() == date)
            out.push_back(fixture);
}

namespace QvnComp {
IQvnCompHost& Host() { return *g_pHost; }

void SetHost(IQvnCompHost* host) { g_pHost = host ? host : &g_tDefaultHost; }

CQvnEquipo* GetEquipo(int32_t id) { return id == -1 ? nullptr : QvnWorldPort().GetEquipo(id); }

CQvnDate GetFechaActual() { return QvnCalendarPort().GetFechaActual(); }

int32_t GetPais(const char* code) { return QvnWorldPort().GetPaisFromCodigo(code ? code : ""); }

int32_t GetNumUsuarios() { return QvnManagerPort().GetNumUsuarios(); }

CQvnPartido* AddPartido(const CQvnDate& date, const CQvnEquipo* home, const CQvnEquipo* away, uint32_t flags,
                        const char* key, int32_t week)
{
    CQvnPartido* fixture = CQvnPartido::Crear(date, EquipoId(home), EquipoId(away), flags, key, week);
    Host().OnPartidoCreado(fixture);
    return fixture;
}

int32_t EquipoId(const CQvnEquipo* team) { return team ? team->m_iId : -1; }

const char* EquipoNombre(const CQvnEquipo* team) { return team ? team->m_sNombreLargo.c_str() : ""; }

void EquipoSetLiga(CQvnEquipo* team, int32_t division, int32_t group)
{
    if (!team)
        return;
    team->m_uDivision = static_cast<uint8_t>(division);
    team->m_uGroup = static_cast<uint8_t>(group);
}
} // namespace QvnComp

uint32_t QvnRandBelow(uint32_t bound)
{
    if (bound == 0)
        return 0;
    uint64_t r = static_cast<uint32_t>(QvRand());
    for (uint64_t range = uint64_t(QV_RAND_MAX) + 1; range < bound; range <<= 15)
        r = (r << 15) | static_cast<uint32_t>(QvRand());
    return static_cast<uint32_t>(r % bound);
}

namespace {
CQvnCompeticion* CompeticionDe(const CQvnPartido* fixture)
{
    return QvnComp::Host().GetCompeticion(fixture->GetCompeticion().c_str());
}

// Fixtures reach their competition through this port.
class CFixtureCompetition final : public IQvnPartidoCompeticion
{
public:
    bool Tiene(const CQvnPartido* fixture) override { return CompeticionDe(fixture) != nullptr; }
    void OnJugado(CQvnPartido* fixture) override
    {
        if (CQvnCompeticion* comp = CompeticionDe(fixture))
            comp->OnPartidoJugado(fixture);
    }
    bool Terminada(const CQvnPartido* fixture) override
    {
        CQvnCompeticion* comp = CompeticionDe(fixture);
        return comp && !comp->m_bAuxiliar && comp->m_eTipo != 1 && comp->m_bFinished;
    }
    void PushFinal(const CQvnPartido* fixture, int32_t division) override
    {
        if (CQvnCompeticion* comp = CompeticionDe(fixture))
            QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, comp, division, 0);
    }
    CQvnPartido* PartidoIda(CQvnPartido* fixture) override
    {
        CQvnCompeticion* comp = CompeticionDe(fixture);
        return comp ? comp->GetPartidoIda(fixture) : nullptr;
    }
    CQvEString PartidoInfo(CQvnPartido* fixture) override
    {
        CQvnCompeticion* comp = CompeticionDe(fixture);
        return comp ? comp->GetPartidoInfo(fixture) : CQvEString();
    }
    void PushEvento(int32_t type, void* data, int32_t value, int32_t value2) override
    {
        QvnComp::Host().PushEvento(type, data, value, value2);
    }
};
CFixtureCompetition s_tFixtureCompetition;
const bool s_bPartidoCompeticion = (QvnSetPartidoCompeticion(&s_tFixtureCompetition), true);
} // namespace
