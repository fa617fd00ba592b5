#include "competitions/base/QvnCompServicios.h"

#include "club/QvnCalendarPort.h"
#include "club/QvnEquipo.h"
#include "club/QvnManagerPort.h"
#include "club/QvnWorldPort.h"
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

// Fixtures reach their competition through these calls.
const bool s_bPartidoCompeticion = [] {
    SQvnPartidoCompeticion& calls = QvnPartidoCompeticion();
    calls.pfnTiene = [](const CQvnPartido* fixture) { return CompeticionDe(fixture) != nullptr; };
    calls.pfnOnJugado = [](CQvnPartido* fixture) {
        if (CQvnCompeticion* comp = CompeticionDe(fixture))
            comp->OnPartidoJugado(fixture);
    };
    calls.pfnTerminada = [](const CQvnPartido* fixture) {
        CQvnCompeticion* comp = CompeticionDe(fixture);
        return comp && !comp->m_bAuxiliar && comp->m_eTipo != 1 && comp->m_bFinished;
    };
    calls.pfnPushFinal = [](const CQvnPartido* fixture, int32_t division) {
        if (CQvnCompeticion* comp = CompeticionDe(fixture))
            QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, comp, division, 0);
    };
    calls.pfnPartidoIda = [](CQvnPartido* fixture) {
        CQvnCompeticion* comp = CompeticionDe(fixture);
        return comp ? comp->GetPartidoIda(fixture) : nullptr;
    };
    calls.pfnPartidoInfo = [](CQvnPartido* fixture) {
        CQvnCompeticion* comp = CompeticionDe(fixture);
        return comp ? comp->GetPartidoInfo(fixture) : CQvEString();
    };
    calls.pfnPushEvento = [](int32_t type, void* data, int32_t value, int32_t value2) {
        QvnComp::Host().PushEvento(type, data, value, value2);
    };
    return true;
}();
} // namespace
