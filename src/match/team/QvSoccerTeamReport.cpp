// The names of the tactic settings and the team's diagnostic report.
#include <cmath>
#include <sstream>

#include "club/QvnEquipo.h"
#include "game/QvnMain.h"
#include "match/QvnTeamStats.h"
#include "match/pitch/QvCamp.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartido.h"

namespace {
constexpr const char* kUndefined = "No_definido";

template <size_t N> CQvEString NameOf(const char* const (&names)[N], int32_t value)
{
    return CQvEString(value >= 0 && static_cast<size_t>(value) < N ? names[value] : kUndefined);
}

// Truncated to three decimals.
float Truncate3(float value) { return std::trunc(value * 1000.0f) / 1000.0f; }

CQvnEquipo* MatchLocalClub()
{
    const CQvnPartido* match = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    return match ? match->GetEquipoLocal() : nullptr;
}
} // namespace

CQvEString EstiloName(int32_t value)
{
    static const char* const kNames[] = {"Posesion", "Contraataque", "Directo", "Mixto"};
    return NameOf(kNames, value);
}

CQvEString EntradasName(int32_t value)
{
    static const char* const kNames[] = {"agresivas", "normal"};
    return NameOf(kNames, value);
}

CQvEString CornersName(int32_t value)
{
    static const char* const kNames[] = {"en_corto", "primer_palo", "segundo_palo"};
    return NameOf(kNames, value);
}

CQvEString MarcajeName(int32_t value)
{
    static const char* const kNames[] = {"individual", "zonal"};
    return NameOf(kNames, value);
}

CQvEString PresionName(int32_t value)
{
    static const char* const kNames[] = {"campo_contrario", "medio_campo", "defensa"};
    return NameOf(kNames, value);
}

CQvEString PasesName(int32_t value)
{
    static const char* const kNames[] = {"corto_seguro", "al_hueco", "largo"};
    return NameOf(kNames, value);
}

CQvEString TirosName(int32_t value)
{
    static const char* const kNames[] = {"al_area", "media_distancia", "largo"};
    return NameOf(kNames, value);
}

CQvEString ConduccionName(int32_t value)
{
    static const char* const kNames[] = {"a_menudo", "a_veces", "nunca"};
    return NameOf(kNames, value);
}

CQvEString DespejesName(int32_t value)
{
    static const char* const kNames[] = {"balon_jugado", "balon_largo"};
    return NameOf(kNames, value);
}

CQvEString FinalizacionName(int32_t value)
{
    static const char* const kNames[] = {"Pase_al_area", "Pared", "Tiro"};
    return NameOf(kNames, value);
}

CQvEString SideName(int32_t value)
{
    static const char* const kNames[] = {"Local", "Visitante"};
    return NameOf(kNames, value);
}

CQvEString CQvSoccerTeam::BuildDiagnosticReport() const
{
    std::ostringstream out;
    out << (m_pEquipo ? m_pEquipo->m_sNombreLargo.c_str() : "") << " (" << SideName(m_iSide).c_str() << ")\n";

    const bool local = m_pEquipo && m_pEquipo == MatchLocalClub();
    const int32_t goals = g_pCamp ? (local ? g_pCamp->m_iLocalForecastGoals : g_pCamp->m_iVisitorForecastGoals) : 0;
    out << "Goles: " << goals << " Dif mngr: " << (g_pCamp ? g_pCamp->m_iForecastDifference : 0) << "\n";

    // Without statistics every count reads 0.
    static const int32_t kKinds[] = {E_SIM_EVENT_GOL,   E_SIM_EVENT_LESION,    E_SIM_EVENT_TAMARILLA,
                                     E_SIM_EVENT_TROJA, E_SIM_EVENT_EXPULSION, E_SIM_EVENT_FALTA_NORMAL};
    static const char* const kLabels[] = {
        "Goles:", "Lesiones:", "Amarillas:", "Rojas:", "Expulsiones:", "Faltas leves:"};
    for (size_t k = 0; k < 6; ++k)
    {
        out << kLabels[k] << "(" << (m_pStats ? m_pStats->CountEvents(kKinds[k]) : 0) << ") ";
        if (m_pStats && kKinds[k] != E_SIM_EVENT_FALTA_NORMAL)
            for (uint32_t i = 0; i < m_pStats->m_arrEvents.count; ++i)
                if (m_pStats->m_arrEvents[i].m_iKind == kKinds[k])
                    out << m_pStats->m_arrEvents[i].m_iMinute << ", ";
        out << "\n";
    }

    const float quality = m_pEquipo ? Truncate3(m_pEquipo->GetRendimientoTitulares()) : 0.0f;
    out << "Calidad: " << quality << "\n";
    out << "Mod simulador: " << Truncate3(m_fSimModifier) << "\n";
    out << "Calidad final: " << Truncate3(quality + m_fSimModifier) << "\n";

    out << "Robos: " << (m_pStats ? m_pStats->m_iSteals : 0) << "\n";
    out << "Pases: " << (m_pStats ? m_pStats->m_iPasses : 0) << "\n";
    out << "Entradas: " << (m_pStats ? m_pStats->m_iTackles : 0) << "\n";
    out << "Tiros a puerta: " << (m_pStats ? m_pStats->GetShots() : 0) << "\n";
    out << "Paradas: " << (m_pStats ? m_pStats->m_iSaves : 0) << "\n";

    int32_t possession = 0;
    int32_t attack = 0;
    const CQvSoccerTeam* rival = nullptr;
    if (g_pCamp)
        rival = g_pCamp->m_pTeams[0] == this ? g_pCamp->m_pTeams[1] : g_pCamp->m_pTeams[0];
    if (m_pStats && rival && rival != this && rival->m_pStats)
    {
        const float p = m_pStats->GetPossessionTime();
        const float r = rival->m_pStats->GetPossessionTime();
        if (p > 0.0f && r > 0.0f)
        {
            possession = static_cast<int32_t>(100.0f * p / (p + r));
            attack = static_cast<int32_t>(100.0f * m_pStats->GetAttackTime() / (p + r));
        }
    }
    out << "Posesion: " << possession << "%\n";
    out << "Ataque: " << attack << "%\n";

    out << "Estilo: " << EstiloName(m_iEstilo).c_str() << "\n";
    out << "Entradas: " << EntradasName(m_tTacticMod.entrada).c_str() << "\n";
    out << "Marcaje: " << MarcajeName(m_tTacticMod.marcajes).c_str() << "\n";
    out << "Corner: " << CornersName(m_tTacticMod.corneres).c_str() << "\n";
    out << "Presion: " << PresionName(m_tTacticMod.presion).c_str() << "\n";
    out << "Pase: " << PasesName(m_tTacticMod.pases).c_str() << "\n";
    out << "Disparo: " << TirosName(m_tTacticMod.tiro).c_str() << "\n";
    out << "Conduccion: " << ConduccionName(m_tTacticMod.conduccion).c_str() << "\n";
    out << "Despejes: " << DespejesName(m_tTacticMod.despejes).c_str() << "\n";
    out << "Finalizacion: " << FinalizacionName(m_tTacticMod.finalizacion).c_str() << "\n";
    return CQvEString(out.str().c_str());
}
