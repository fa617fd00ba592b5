#include "competitions/base/QvnEquipoSorter.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "matchsim/QvnPartido.h"

namespace {
CQvnEquipoLiga RowOf(CQvnLeagueGroup* group, CQvnEquipo* team)
{
    if (group)
        if (auto row = group->GetEquipoLiga(team, -1))
            return *row;
    CQvnEquipoLiga row;
    row.m_pEquipo = team;
    return row;
}

// Decides a criterion: 1 when a is above, -1 when below, 0 when level.
int Higher(int32_t a, int32_t b) { return a > b ? 1 : (a < b ? -1 : 0); }

bool LowerId(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    return QvnComp::EquipoId(a.m_pEquipo) < QvnComp::EquipoId(b.m_pEquipo);
}

// The fully played match weeks from the first on.
uint32_t SemanasJugadas(const CQvnLeagueGroup* full)
{
    uint32_t jugadas = 0;
    while (jugadas < full->GetNumJornadas() && full->IsJornadaJugada(static_cast<int32_t>(jugadas + 1)))
        ++jugadas;
    return jugadas;
}

// Replaces a run of teams level on points by the order of their
// mini-league: the results among them in the first `jugadas` weeks, those
// fully played. The mini-league's comparator reads only its rows and the
// full group, never its calendar.
template <class TMini> void SortMiniLiga(CQvnLeagueGroup* full, uint32_t jugadas, CQvnEquipo** first, CQvnEquipo** last)
{
    const std::vector<CQvnEquipo*> run(first, last);
    CQvnLeagueGroup mini(run, nullptr, full->m_iDivision, full->m_iGroup);
    // Only a fixture between two of these teams counts: the others are
    // passed over by id before any team is looked up.
    std::vector<int32_t> ids;
    for (const CQvnEquipo* team : run)
        ids.push_back(QvnComp::EquipoId(team));
    auto deLaRacha = [&ids](int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (uint32_t k = 1; k <= jugadas; ++k)
    {
        for (const CQvnPartido* fixture : full->GetJornada(static_cast<int32_t>(k)))
        {
            if (!deLaRacha(fixture->GetEquipoLocalId()) || !deLaRacha(fixture->GetEquipoVisitanteId()))
                continue;
            const CQvnEquipo* home = QvnComp::GetEquipo(fixture->GetEquipoLocalId());
            const CQvnEquipo* away = QvnComp::GetEquipo(fixture->GetEquipoVisitanteId());
            if (home && away && mini.HasEquipo(home) && mini.HasEquipo(away))
                mini.RegistrarResultado(fixture);
        }
    }
    mini.SetSorter(new TMini(&mini, full));
    mini.Sort();
    for (size_t i = 0; i < mini.m_vEquipos.size(); ++i)
        first[i] = mini.m_vEquipos[i];
}

// Walks the runs of equal points and hands those of at least minRun teams
// to the mini-league. `filas` are the range's rows in its order: a
// mini-league reorders only its own run, so those from the next run on
// still match their places.
template <class TMini>
void SortRuns(CQvnLeagueGroup* group, CQvnEquipo** first, CQvnEquipo** last, const std::vector<CQvnEquipoLiga>& filas,
              std::ptrdiff_t minRun)
{
    const std::ptrdiff_t n = last - first;
    std::optional<uint32_t> jugadas; // the same for every run: read once
    std::ptrdiff_t start = 0;
    while (start < n)
    {
        const int32_t points = filas[static_cast<size_t>(start)].m_iPuntos;
        std::ptrdiff_t end = start + 1;
        while (end < n && filas[static_cast<size_t>(end)].m_iPuntos == points)
            ++end;
        if (end - start >= minRun)
        {
            if (!jugadas)
                jugadas = SemanasJugadas(group);
            SortMiniLiga<TMini>(group, *jugadas, first + start, first + end);
        }
        start = end;
    }
}
} // namespace

void CQvnEquipoSorter::SortRange(CQvnEquipo** first, CQvnEquipo** last)
{
    // Insertion sort: never leaves the range whatever the relation answers.
    for (CQvnEquipo** i = first + 1; i < last; ++i)
    {
        CQvnEquipo* value = *i;
        CQvnEquipo** j = i;
        while (j > first && CompareEquipos(value, *(j - 1)))
        {
            *j = *(j - 1);
            --j;
        }
        *j = value;
    }
}

void CQvnEquipoSorter::SortRangeFilas(CQvnLeagueGroup* group, CQvnEquipo** first, CQvnEquipo** last,
                                      std::vector<CQvnEquipoLiga>& filas)
{
    // SortRange's steps, each row moving with its team.
    filas.clear();
    // A team's row is the one kept under its own address: the rows are
    // walked once instead of searched by id for every team.
    std::vector<std::pair<const CQvnEquipo*, const CQvnEquipoLiga*>> guardadas;
    if (group)
    {
        guardadas.reserve(group->m_mapEquipoLiga.size());
        for (const auto& [team, row] : group->m_mapEquipoLiga)
            guardadas.emplace_back(team, &row);
    }
    for (CQvnEquipo** p = first; p < last; ++p)
    {
        auto it = std::find_if(guardadas.begin(), guardadas.end(), [t = *p](const auto& g) { return g.first == t; });
        filas.push_back(it != guardadas.end() ? *it->second : RowOf(nullptr, *p));
    }
    const size_t n = filas.size();
    for (size_t i = 1; i < n; ++i)
    {
        CQvnEquipo* value = first[i];
        const CQvnEquipoLiga fila = filas[i];
        size_t j = i;
        while (j > 0 && Compare(fila, filas[j - 1]))
        {
            first[j] = first[j - 1];
            filas[j] = filas[j - 1];
            --j;
        }
        first[j] = value;
        filas[j] = fila;
    }
}

void CQvnEquipoSorter::SortRangeFilas(CQvnLeagueGroup* group, CQvnEquipo** first, CQvnEquipo** last)
{
    std::vector<CQvnEquipoLiga> filas;
    SortRangeFilas(group, first, last, filas);
}

bool CQvnCompareLigaBase::CompareEquipos(CQvnEquipo* a, CQvnEquipo* b)
{
    return Compare(RowOf(m_pGroup, a), RowOf(m_pGroup, b));
}

int32_t CQvnCompareLigaBase::GetDiferenciaEnfrentamiento(const CQvnEquipo* a, const CQvnEquipo* b) const
{
    if (!m_pGroup)
        return 0;
    const CQvnPairing meetings = m_pGroup->GetEmparejamiento(a, b);
    const int32_t ia = QvnComp::EquipoId(a);
    int32_t diff = 0;
    for (const CQvnPartido* fixture : {meetings.m_pIda, meetings.m_pVuelta})
    {
        if (!fixture)
            continue;
        const int32_t h = fixture->GetGoles(true);
        const int32_t v = fixture->GetGoles(false);
        diff += fixture->GetEquipoLocalId() == ia ? h - v : v - h;
    }
    return diff;
}

// ---------------------------------------------------------------------------

void CQvnCompareLigaESIT::Sort(CQvnEquipo** first, CQvnEquipo** last)
{
    std::vector<CQvnEquipoLiga> filas;
    SortRangeFilas(m_pGroup, first, last, filas);
    SortRuns<CQvnCompareLigaESIT3>(m_pGroup, first, last, filas, 3);
}

bool CQvnCompareLigaESIT::Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    if (int r = Higher(a.m_iPuntos, b.m_iPuntos))
        return r > 0;
    if (int r = Higher(GetDiferenciaEnfrentamiento(a.m_pEquipo, b.m_pEquipo), 0))
        return r > 0;
    if (int r = Higher(a.GetDiferencia(), b.GetDiferencia()))
        return r > 0;
    if (int r = Higher(a.m_iGolesFavor, b.m_iGolesFavor))
        return r > 0;
    return LowerId(a, b);
}

bool CQvnCompareLigaESIT3::CompareEquipos(CQvnEquipo* a, CQvnEquipo* b)
{
    return Compare(RowOf(m_pMini, a), RowOf(m_pMini, b));
}

bool CQvnCompareLigaESIT3::Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    if (int r = Higher(a.GetDiferencia(), b.GetDiferencia()))
        return r > 0;
    const CQvnEquipoLiga fa = RowOf(m_pFull, a.m_pEquipo);
    const CQvnEquipoLiga fb = RowOf(m_pFull, b.m_pEquipo);
    if (int r = Higher(fa.GetDiferencia(), fb.GetDiferencia()))
        return r > 0;
    if (int r = Higher(fa.m_iGolesFavor, fb.m_iGolesFavor))
        return r > 0;
    return LowerId(a, b);
}

// ---------------------------------------------------------------------------

void CQvnCompareLigaDE::Sort(CQvnEquipo** first, CQvnEquipo** last)
{
    std::vector<CQvnEquipoLiga> filas;
    SortRangeFilas(m_pGroup, first, last, filas);
    SortRuns<CQvnCompareLigaDE3>(m_pGroup, first, last, filas, 2);
}

bool CQvnCompareLigaDE::Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b) { return a.m_iPuntos > b.m_iPuntos; }

bool CQvnCompareLigaDE3::CompareEquipos(CQvnEquipo* a, CQvnEquipo* b)
{
    return Compare(RowOf(m_pMini, a), RowOf(m_pMini, b));
}

int32_t CQvnCompareLigaDE3::GetGolesFuera(const CQvnEquipo* team) const
{
    const int32_t id = QvnComp::EquipoId(team);
    int32_t goals = 0;
    for (const auto& week : m_pFull->m_arrJornadas)
        for (const CQvnPartido* fixture : week)
            if (fixture->GetEquipoVisitanteId() == id)
                goals += fixture->GetGoles(false);
    return goals;
}

bool CQvnCompareLigaDE3::Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    const CQvnEquipoLiga fa = RowOf(m_pFull, a.m_pEquipo);
    const CQvnEquipoLiga fb = RowOf(m_pFull, b.m_pEquipo);
    if (int r = Higher(fa.GetDiferencia(), fb.GetDiferencia()))
        return r > 0;
    if (int r = Higher(fa.m_iGolesFavor, fb.m_iGolesFavor))
        return r > 0;
    if (int r = Higher(a.GetDiferencia(), b.GetDiferencia()))
        return r > 0;
    if (int r = Higher(GetGolesFuera(a.m_pEquipo), GetGolesFuera(b.m_pEquipo)))
        return r > 0;
    return LowerId(a, b);
}

// ---------------------------------------------------------------------------

namespace {
// Points, then goal difference, then goals for.
int PuntosDiferenciaGoles(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    if (int r = Higher(a.m_iPuntos, b.m_iPuntos))
        return r;
    if (int r = Higher(a.GetDiferencia(), b.GetDiferencia()))
        return r;
    return Higher(a.m_iGolesFavor, b.m_iGolesFavor);
}
} // namespace

bool CQvnCompareLigaFRUK::Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    if (int r = PuntosDiferenciaGoles(a, b))
        return r > 0;
    return LowerId(a, b);
}

bool CQvnCompareLigaUK2::Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    if (int r = PuntosDiferenciaGoles(a, b))
        return r > 0;
    if (int r = Higher(GetDiferenciaEnfrentamiento(a.m_pEquipo, b.m_pEquipo), 0))
        return r > 0;
    return LowerId(a, b);
}

// ---------------------------------------------------------------------------

bool CQvnCompareEquipoName::Compare(const CQvnEquipoLiga& a, const CQvnEquipoLiga& b)
{
    return CompareEquipos(a.m_pEquipo, b.m_pEquipo);
}

bool CQvnCompareEquipoName::CompareEquipos(CQvnEquipo* a, CQvnEquipo* b)
{
    return std::strcmp(QvnComp::EquipoNombre(a), QvnComp::EquipoNombre(b)) < 0;
}
