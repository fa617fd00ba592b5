#include "competitions/friendlies/QvnAmistosos.h"

#include <algorithm>
#include <cstring>

#include "club/QvnEquipo.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnWorldPort.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvETrace.h"
#include "matchsim/QvnPartido.h"

namespace {
constexpr const char* kClave = "amistosa";
constexpr int32_t kMaxRelajacion = 13;
constexpr uint32_t kTallyHumano = 999;
constexpr uint32_t kTallyTope = 999999;

// Pools of each friendly by club tier: a lowercase letter names a home
// tier, an uppercase letter a foreign tier.
const char* const kTablaRivales[10][CQvnAmistosos::kNumAmistosos] = {
    {"hi", "efg", "de", "bc", "Ab"},   {"hi", "efg", "de", "bc", "abAB"}, {"hij", "fg", "ef", "cd", "bcBC"},
    {"hij", "fg", "ef", "cd", "bcBC"}, {"ij", "gh", "fg", "de", "cdCD"},  {"ij", "gh", "fg", "de", "cdCD"},
    {"ij", "hi", "gh", "ef", "de"},    {"ij", "hi", "gh", "ef", "de"},    {"j", "i", "hi", "fg", "ef"},
    {"j", "i", "hi", "fg", "ef"},
};

int32_t Tipo(CQvnEquipo* team) { return std::clamp(team->GetTipo(), 0, 9); }

bool EsAmistosoDe(const CQvnPartido* fixture, const CQvnEquipo* team)
{
    return fixture->GetCompeticion() == kClave &&
           (fixture->GetEquipoLocalId() == team->m_iId || fixture->GetEquipoVisitanteId() == team->m_iId);
}

std::vector<CQvnPartido*> PartidosDia(const CQvnDate& date)
{
    std::vector<CQvnPartido*> fixtures;
    QvnComp::Host().GetPartidosDia(date, fixtures);
    return fixtures;
}
} // namespace

void CQvnAmistosos::InitFechas()
{
    const int32_t year = QvnCalendarPort().GetTemporadaActual();
    m_atFechas[0] = CQvnDate(1, 8, year);
    m_atFechas[0].NextWeekDay(6);
    m_atFechas[1] = m_atFechas[0];
    m_atFechas[1].NextWeekDay(2);
    for (uint32_t i = 2; i < kNumAmistosos; ++i)
    {
        m_atFechas[i] = CQvnDate(static_cast<int>(8 + 7 * (i - 2)), 8, year);
        m_atFechas[i].NextWeekDay(6);
    }
}

void CQvnAmistosos::InitCandidatos(int32_t country)
{
    for (auto& pool : m_arrLocales)
        pool.clear();
    for (auto& pool : m_arrExtranjeros)
        pool.clear();
    int32_t divisions = 0;
    if (CQvnLiga* league = QvnComp::Host().GetLiga(country))
        while (league->GetGroup(divisions, 0))
            ++divisions;
    TQvEDArray<CQvnEquipo*> all;
    QvnWorldPort().GetEquipos(all);
    std::vector<CQvnEquipo*> teams(all.begin(), all.end());
    std::sort(teams.begin(), teams.end(), SQvnEquipoIdLess());
    for (CQvnEquipo* team : teams)
    {
        if (!team || team->m_uDivision >= divisions)
            continue;
        m_mapTally.emplace(team, team->IsUserManaged() ? kTallyHumano : 0u);
        const int32_t tier = Tipo(team);
        if (team->m_iPais == country)
            m_arrLocales[tier].push_back(team);
        else if (tier < static_cast<int32_t>(kNumTiposExtranjeros))
            m_arrExtranjeros[tier].push_back(team);
    }
    for (auto& pool : m_arrLocales)
        std::sort(pool.begin(), pool.end(), SQvnEquipoIdLess());
    for (auto& pool : m_arrExtranjeros)
        std::sort(pool.begin(), pool.end(), SQvnEquipoIdLess());
}

std::vector<CQvnEquipo*> CQvnAmistosos::GetExcluidos(uint32_t n) const
{
    std::vector<CQvnEquipo*> out(m_setExcluidos.begin(), m_setExcluidos.end());
    out.push_back(m_pEquipo);
    for (uint32_t m = 0; m < kNumAmistosos; ++m)
        if (m != n && m_apRivales[m])
            out.push_back(m_apRivales[m]);
    for (CQvnPartido* fixture : PartidosDia(m_atFechas[n]))
    {
        if (fixture == m_apPartidos[n] || (m_pEquipo && EsAmistosoDe(fixture, m_pEquipo)))
            continue;
        for (CQvnEquipo* team : {fixture->GetEquipoLocal(), fixture->GetEquipoVisitante()})
            if (team && team != m_apRivales[n])
                out.push_back(team);
    }
    return out;
}

bool CQvnAmistosos::OcupadoDia(uint32_t n) const
{
    for (CQvnPartido* fixture : PartidosDia(m_atFechas[n]))
        if (fixture != m_apPartidos[n] && fixture->GetCompeticion() != kClave &&
            (fixture->GetEquipoLocalId() == m_pEquipo->m_iId || fixture->GetEquipoVisitanteId() == m_pEquipo->m_iId))
            return true;
    return false;
}

CQvnEquipo* CQvnAmistosos::ElegirRival(uint32_t n, int32_t relaxation)
{
    if (!m_pEquipo || n >= kNumAmistosos)
        return nullptr;
    // A club plays once a day: a date its competitions already hold gets no
    // friendly.
    if (OcupadoDia(n))
        return nullptr;
    std::vector<CQvnEquipo*> candidates;
    for (const char* c = kTablaRivales[Tipo(m_pEquipo)][n]; *c; ++c)
    {
        const bool home = *c >= 'a' && *c <= 'z';
        const int32_t tier = std::max((home ? *c - 'a' : *c - 'A') - relaxation, 0);
        const std::vector<CQvnEquipo*>& pool =
            home ? m_arrLocales[tier] : m_arrExtranjeros[std::min(tier, int32_t(kNumTiposExtranjeros) - 1)];
        candidates.insert(candidates.end(), pool.begin(), pool.end());
    }
    const std::vector<CQvnEquipo*> excluded = GetExcluidos(n);
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(),
                       [&](CQvnEquipo* t) { return std::find(excluded.begin(), excluded.end(), t) != excluded.end(); }),
        candidates.end());
    CQvnEquipo* result = nullptr;
    if (!candidates.empty())
        result = candidates[static_cast<size_t>(QvRand()) % candidates.size()];
    else if (relaxation < kMaxRelajacion && m_pEquipo->IsUserManaged())
        result = ElegirRival(n, relaxation + 1);
    else
    {
        // The least-chosen club that is free that day and not yet this
        // club's opponent (the excluded ones too: a club booked that day
        // would play twice on it).
        auto free = [&](CQvnEquipo* t) { return std::find(excluded.begin(), excluded.end(), t) == excluded.end(); };
        uint32_t best = kTallyTope;
        for (const auto& entry : m_mapTally)
            if (entry.second < best && free(entry.first))
            {
                best = entry.second;
                result = entry.first;
            }
        if (!result)
            for (const auto& entry : m_mapTally)
                if (free(entry.first))
                {
                    result = entry.first;
                    break;
                }
    }
    if (relaxation == 0 && result)
        ++m_mapTally[result];
    return result;
}

void CQvnAmistosos::Programar(CQvnEquipo* club)
{
    m_pEquipo = club;
    for (uint32_t n = 0; n < kNumAmistosos; ++n)
    {
        m_apRivales[n] = nullptr;
        m_apPartidos[n] = nullptr;
    }
    if (!club)
        return;
    for (uint32_t n = 0; n < kNumAmistosos; ++n)
        for (CQvnPartido* fixture : PartidosDia(m_atFechas[n]))
            if (EsAmistosoDe(fixture, club))
            {
                m_apPartidos[n] = fixture;
                m_apRivales[n] = fixture->GetEquipoLocalId() == club->m_iId ? fixture->GetEquipoVisitante()
                                                                            : fixture->GetEquipoLocal();
            }
    for (uint32_t n = 0; n < kNumAmistosos; ++n)
        if (!m_apRivales[n])
            m_apRivales[n] = ElegirRival(n, 0);
}

void CQvnAmistosos::ProgramarTemporada()
{
    TQvEDArray<CQvnEquipo*> all;
    QvnWorldPort().GetEquipos(all);
    std::map<int32_t, std::vector<CQvnEquipo*>> byCountry;
    for (CQvnEquipo* team : all)
        if (team && !team->IsUserManaged())
            byCountry[team->m_iPais].push_back(team);
    CQvnAmistosos scheduler;
    scheduler.InitFechas();
    for (int32_t i = 0; i < QvnComp::GetNumUsuarios(); ++i)
        if (CQvnEquipo* team = QvnComp::Host().GetEquipoUsuario(i))
            scheduler.m_setExcluidos.insert(team);
    for (auto& [country, clubs] : byCountry)
    {
        std::sort(clubs.begin(), clubs.end(), SQvnEquipoIdLess());
        scheduler.InitCandidatos(country);
        for (CQvnEquipo* club : clubs)
        {
            scheduler.Programar(club);
            for (uint32_t n = 0; n < kNumAmistosos; ++n)
            {
                CQvnEquipo* rival = scheduler.m_apRivales[n];
                if (scheduler.m_apPartidos[n])
                    continue;
                if (!rival)
                {
                    if (!scheduler.OcupadoDia(n))
                        TracePrintf("#?WARN: [%s] sin rival para el amistoso %u", QvnComp::EquipoNombre(club), n + 1);
                    continue;
                }
                const bool last = n == kNumAmistosos - 1;
                QvnComp::AddPartido(scheduler.m_atFechas[n], last ? club : rival, last ? rival : club,
                                    last ? CQvnPartido::FLAG_PRETEMPORADA : CQvnPartido::FLAG_LIGA, kClave, 0);
            }
        }
    }
    CheckAmistosos();
}

void CheckAmistosos()
{
    CQvnAmistosos scheduler;
    scheduler.InitFechas();
    std::map<CQvnEquipo*, uint32_t, SQvnEquipoIdLess> counts;
    for (const CQvnDate& date : scheduler.m_atFechas)
        for (CQvnPartido* fixture : PartidosDia(date))
        {
            if (fixture->GetCompeticion() != kClave)
                continue;
            for (CQvnEquipo* team : {fixture->GetEquipoLocal(), fixture->GetEquipoVisitante()})
                if (team)
                    ++counts[team];
        }
    uint32_t total = 0;
    for (const auto& [team, count] : counts)
    {
        total += count;
        if (count != CQvnAmistosos::kNumAmistosos)
            LogPrintf("No juega 5: %s juega %u\n", QvnComp::EquipoNombre(team), count);
    }
    LogPrintf("Equipos: %u\n", static_cast<uint32_t>(counts.size()));
    LogPrintf("media partidos: %f\n", counts.empty() ? 0.0 : double(total) / double(counts.size()));
}
