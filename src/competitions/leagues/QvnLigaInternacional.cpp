#include "competitions/leagues/QvnLigaInternacional.h"

#include <pugixml.hpp>

#include "competitions/base/QvnLeagueGroup.h"
#include "matchsim/QvnPartido.h"

CQvnLigaInternacional::CQvnLigaInternacional() : CQvnCompeticion("liga_intl") {}

void CQvnLigaInternacional::Reset()
{
    m_bStarted = false;
    SetFinalizada(false);
    m_arrEquipos.clear();
}

void CQvnLigaInternacional::LoadDefinition(const pugi::xml_node& element)
{
    for (pugi::xml_node liga : element.child("ligas").children("liga"))
    {
        m_arrEquipos.emplace_back();
        LeerEquipos(liga, m_arrEquipos.back());
    }
}

void CQvnLigaInternacional::InitTemporada(int32_t year)
{
    // Match week w falls w - 1 weeks after the first Sunday of September,
    // on the leagues' day: on 1 September itself, whatever its week day,
    // it met the European days midweek, and its clubs play there too.
    CQvnMatchDay anchor;
    anchor.m_uNumero = 1;
    anchor.m_tFecha = CQvnDate(1, 9, year);
    anchor.m_iDiaSemana = 6;
    anchor.m_tFecha.NextWeekDay(anchor.m_iDiaSemana);
    const std::vector<CQvnMatchDay> anchors = {anchor};
    for (const std::vector<CQvnEquipo*>& teams : m_arrEquipos)
    {
        CQvnLeagueGroup group(teams, nullptr, 0, 0);
        group.GenerarCalendario(anchors, {}, "liga_intl");
    }
}

void CQvnLigaInternacional::OnPartidoJugado(CQvnPartido* fixture)
{
    if (fixture)
        fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
}
