#include "competitions/supercups/QvnSupercopas.h"

#include <pugixml.hpp>

#include <string>

#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/cups/QvnCopa.h"
#include "competitions/europe/QvnCompeticionEuropea.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace SavedSupercopa {
constexpr const char* kCampeon = "campeon";
constexpr const char* kFinal = "final";
} // namespace SavedSupercopa

CQvnSupercopa::CQvnSupercopa(const char* key, int32_t country) : CQvnCompeticion(key)
{
    m_eTipo = QVN_TIPO_COMPETICION_SUPERCOPA;
    m_iPais = country;
}

void CQvnSupercopa::Reset()
{
    m_bStarted = false;
    SetFinalizada(false);
    m_tFinal = CQvnPairing();
    m_pCampeon = nullptr;
}

void CQvnSupercopa::LeerEstadio(const pugi::xml_node& element, const char* root)
{
    const int32_t id = element.child(root).child("estadio_final").child("equipo").text().as_int(0);
    m_pEstadio = id > 0 ? QvnComp::Host().GetEstadioEquipo(id) : nullptr;
    if (id > 0 && !m_pEstadio)
        TracePrintf("#?WARN: [%s] sede de la final desconocida [%d]", m_sNombre.c_str(), id);
}

CQvnDate CQvnSupercopa::GetFecha(int32_t day, int32_t year)
{
    CQvnDate date(day, 8, year);
    date.NextWeekDay(2);
    return date;
}

CQvnPartido* CQvnSupercopa::AddPartido(const CQvnDate& date, CQvnEquipo* home, CQvnEquipo* away, uint32_t flags)
{
    CQvnPartido* fixture = QvnComp::AddPartido(date, home, away, flags, m_sNombre.c_str(), 0);
    fixture->SetPairingId(0);
    return fixture;
}

bool CQvnSupercopa::GetEquiposTemporada(CQvnEquipo*& champion, CQvnEquipo*& cupSide)
{
    const std::string key = m_sNombre.c_str();
    const std::string suffix = key.substr(key.find('_') + 1);
    CQvnLiga* league = QvnComp::Host().GetLiga(m_iPais);
    auto* cup = dynamic_cast<CQvnCopa*>(QvnComp::Host().GetCompeticion(("copa_" + suffix).c_str()));
    champion = league ? league->GetPrevCampeon(0) : nullptr;
    cupSide = cup ? cup->GetUltimoCampeon() : nullptr;
    if (champion && champion == cupSide)
        cupSide = SustitutoDeLiga() ? league->GetPrevSubcampeon(0) : cup->GetUltimoSubcampeon();
    return champion && cupSide && champion != cupSide;
}

void CQvnSupercopa::CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide)
{
    m_tFinal.m_pIda = AddPartido(GetFecha(15, year), cupSide, champion, CQvnPartido::FLAG_FINAL);
}

void CQvnSupercopa::InitTemporada(int32_t year)
{
    m_pCampeon = nullptr;
    m_tFinal = CQvnPairing();
    CQvnEquipo* champion = nullptr;
    CQvnEquipo* cupSide = nullptr;
    if (!GetEquiposTemporada(champion, cupSide))
    {
        // Without both sides there is nothing to play this season.
        TracePrintf("#!ERROR: [%s] sin equipos para la temporada %d", m_sNombre.c_str(), year);
        m_bStarted = false;
        SetFinalizada(false);
        return;
    }
    CrearPartidos(year, champion, cupSide);
    m_tFinal.m_iId = 0;
    m_bStarted = true;
    SetFinalizada(false);
}

void CQvnSupercopa::OnPartidoJugado(CQvnPartido* fixture)
{
    if (!fixture || (fixture != m_tFinal.m_pIda && fixture != m_tFinal.m_pVuelta))
        return;
    CQvnEquipo* winner = QvnDecidirPairing(this, &m_tFinal, fixture);
    if (fixture->GetEstado() != CQvnPartido::ESTADO_JUGADO || (m_tFinal.m_pVuelta && fixture == m_tFinal.m_pIda) ||
        !winner)
        return;
    m_pCampeon = winner;
    SetFinalizada(true);
    QvnFireEventoCompeticion("OnPairingSolved", this, &m_tFinal, 0, nullptr);
    OnCampeon(winner, fixture);
}

int32_t CQvnSupercopa::GetPosicion(CQvnEquipo* team)
{
    if (!team)
        return -1;
    if (m_tFinal.GetWinner() == team)
        return 0;
    if (!m_tFinal.HasEquipo(team))
        return -1;
    return m_tFinal.GetWinner() ? 1 : 100;
}

CQvEString CQvnSupercopa::GetPartidoInfo(CQvnPartido* /*fixture*/)
{
    return CQvEString(Translate("COMPETICION_FASE_FINAL"));
}

void CQvnSupercopa::GetEquipos(std::vector<CQvnEquipo*>& out)
{
    if (!m_tFinal.m_pIda)
        return;
    for (CQvnEquipo* team : {m_tFinal.m_pIda->GetEquipoLocal(), m_tFinal.m_pIda->GetEquipoVisitante()})
        if (team)
            out.push_back(team);
}

void CQvnSupercopa::GetInfoCampeon(CQvnEquipo* team, CQvnPartido* /*fixture*/, CQvEString& text, bool& isChampion)
{
    isChampion = team && m_tFinal.GetWinner() == team;
    text = Translate(isChampion ? "PARTIDO_INFO_CAMPEON" : "PARTIDO_INFO_SUBCAMPEON");
}

void CQvnSupercopa::Save(CQvnJObject* node)
{
    CQvnCompeticion::Save(node);
    node->GetChild(SavedSupercopa::kCampeon)->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(m_pCampeon)));
    m_tFinal.Save(node->GetChild(SavedSupercopa::kFinal));
}

void CQvnSupercopa::Load(CQvnJObject* node)
{
    CQvnCompeticion::Load(node);
    m_pCampeon = QvnComp::GetEquipo(static_cast<int32_t>(QvnCompSaved::ReadUInt(node, SavedSupercopa::kCampeon)));
    m_tFinal = CQvnPairing();
    if (CQvnJObject* final = QvnCompSaved::Find(node, SavedSupercopa::kFinal))
        m_tFinal.Load(final);
}

// ---------------------------------------------------------------------------
// Each country's fixtures

void CQvnSupercopaDE::CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide)
{
    CQvnSupercopa::CrearPartidos(year, champion, cupSide);
    CQvnEquipo* host = (RandomNext() & 1) ? champion : cupSide;
    m_tFinal.m_pIda->SetEstadio(QvnComp::Host().GetEstadioEquipo(host->m_iId));
}

void CQvnSupercopaES::CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide)
{
    m_tFinal.m_pIda = AddPartido(GetFecha(8, year), cupSide, champion, CQvnPartido::FLAG_FINAL | CQvnPartido::FLAG_IDA);
    m_tFinal.m_pVuelta =
        AddPartido(GetFecha(15, year), champion, cupSide, CQvnPartido::FLAG_FINAL | CQvnPartido::FLAG_VUELTA);
}

CQvEString CQvnSupercopaES::GetPartidoInfo(CQvnPartido* fixture)
{
    if (fixture && (fixture->GetFlags() & CQvnPartido::FLAG_IDA))
        return CQvEString(Translate("PARTIDO_INFO_IDA"));
    if (fixture && (fixture->GetFlags() & CQvnPartido::FLAG_VUELTA))
        return CQvEString(Translate("PARTIDO_INFO_VUELTA"));
    return CQvnSupercopa::GetPartidoInfo(fixture);
}

CQvnPartido* CQvnSupercopaES::GetPartidoIda(CQvnPartido* fixture)
{
    return fixture && fixture == m_tFinal.m_pVuelta ? m_tFinal.m_pIda : nullptr;
}

void CQvnSupercopaUK::LoadDefinition(const pugi::xml_node& element) { LeerEstadio(element, "supercopa"); }

void CQvnSupercopaIT::LoadDefinition(const pugi::xml_node& element) { LeerEstadio(element, "copa"); }

void CQvnSupercopaIT::CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide)
{
    m_tFinal.m_pIda =
        AddPartido(GetFecha(15, year), champion, cupSide, CQvnPartido::FLAG_FINAL | CQvnPartido::FLAG_IDA);
    if (m_pEstadio)
        m_tFinal.m_pIda->SetEstadio(m_pEstadio);
}

CQvnSupercopaEuropa::CQvnSupercopaEuropa() : CQvnSupercopa("supercopa_europa", 246)
{
    m_eTipo = QVN_TIPO_COMPETICION_SUPERCOPA_EUROPA;
}

void CQvnSupercopaEuropa::LoadDefinition(const pugi::xml_node& element) { LeerEstadio(element, "copa"); }

bool CQvnSupercopaEuropa::GetEquiposTemporada(CQvnEquipo*& champion, CQvnEquipo*& cupSide)
{
    auto* cup = dynamic_cast<CQvnCompeticionEuropea*>(QvnComp::Host().GetCompeticion("copa_europa"));
    auto* league = dynamic_cast<CQvnCompeticionEuropea*>(QvnComp::Host().GetCompeticion("liga_europa"));
    champion = cup ? cup->m_pCampeon : nullptr;
    cupSide = league ? league->m_pCampeon : nullptr;
    return champion && cupSide && champion != cupSide;
}

void CQvnSupercopaEuropa::CrearPartidos(int32_t year, CQvnEquipo* champion, CQvnEquipo* cupSide)
{
    CQvnDate date(22, 8, year);
    date.NextWeekDay(6);
    date.NextWeekDay(2);
    m_tFinal.m_pIda = AddPartido(date, champion, cupSide, CQvnPartido::FLAG_FINAL);
    if (m_pEstadio)
        m_tFinal.m_pIda->SetEstadio(m_pEstadio);
}

void CQvnSupercopaEuropa::OnCampeon(CQvnEquipo* winner, CQvnPartido* fixture)
{
    CQvnEquipo* other = fixture->GetEquipoLocal() == winner ? fixture->GetEquipoVisitante() : fixture->GetEquipoLocal();
    QvnComp::Host().AddPremioCompeticion(winner, 8, m_sNombre.c_str());
    if (other)
        QvnComp::Host().AddPremioCompeticion(other, 7, m_sNombre.c_str());
}
