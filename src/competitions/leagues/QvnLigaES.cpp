#include "competitions/leagues/QvnLigaES.h"

#include <algorithm>

#include "club/QvnEquipo.h"
#include "club/ports/QvnManagerPort.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "core/QvProperties.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

using QvnCompSaved::Find;
using QvnCompSaved::NumChildren;

namespace {
constexpr const char* kPlayOut = "playout";
constexpr int32_t kDomingo = 6;
constexpr int32_t kMiercoles = 2;

CQvnDate HastaDia(CQvnDate date, int32_t weekDay)
{
    if (date.IsValidDate())
        date.NextWeekDay(weekDay);
    return date;
}

// The first such week day strictly after the date.
CQvnDate DespuesDe(CQvnDate date, int32_t weekDay)
{
    if (date.IsValidDate())
        date.IncDay().NextWeekDay(weekDay);
    return date;
}

CQvnDate DiaSiguiente(CQvnDate date)
{
    if (date.IsValidDate())
        date.IncDay();
    return date;
}

void AddUnico(std::vector<CQvnEquipo*>& set, CQvnEquipo* team)
{
    if (team && std::find(set.begin(), set.end(), team) == set.end())
        set.push_back(team);
}

bool EsPadre(const std::vector<CQvnEquipo*>& parents, const CQvnEquipo* team)
{
    return team->m_iParent != 0 && std::any_of(parents.begin(), parents.end(), [team](const CQvnEquipo* p) {
               return p && p->m_iId == team->m_iParent;
           });
}

std::vector<CQvnEquipo*> Ganadores(CQvnStage& stage, bool winners)
{
    std::vector<CQvnEquipo*> out;
    for (const CQvnPairing& tie : stage.m_arrPairings)
        out.push_back(winners ? tie.GetWinner() : (tie.GetWinner() ? tie.GetLoser() : nullptr));
    return out;
}
} // namespace

CQvnLigaES::CQvnLigaES() : CQvnLigaES("liga_es", 0) {}

CQvnLigaES::CQvnLigaES(const char* key, int32_t country)
    : CQvnLigaNacional(key, country, "4", 3, country == 0 ? 3 : 2, 2, E_REGLA_COPA_ES)
{
}

void CQvnLigaES::InstalarComparadores()
{
    for (const auto& group : m_arrGrupos)
        group->SetSorter(new CQvnCompareLigaESIT(group.get()));
}

void CQvnLigaES::Reset()
{
    CQvnLiga::Reset();
    for (CQvnTournament& t : m_aTorneos)
        t.Clear();
}

CQvnLeagueGroup::TPairList CQvnLigaES::GetParejasFijas(const CQvnLeagueGroup& group) const
{
    if (group.m_iDivision != 0)
        return {};
    return {{1, 4}, {2, 14}, {3, 6}, {9, 13}, {10, 12}, {18, 19}, {15, 11}};
}

void CQvnLigaES::MarcarPrimeraTemporada()
{
    TPlazas places = GetPlazasPrimeraTemporada();
    if (places.empty())
        return;
    const int32_t n1 = static_cast<int32_t>(GetGroup(1, 0)->GetNumEquipos());
    const CQvnLeagueGroup* second = GetGroup(1, 0);
    for (int32_t j = 0; j < 4; ++j)
    {
        places.push_back({second->GetEquipo(static_cast<uint32_t>(n1 - 4 + j)), {2, 0, j}});
        if (const CQvnLeagueGroup* g = GetGroup(2, j))
        {
            places.push_back({g->GetEquipo(0), {1, 0, n1 - 4 + j}});
            const int32_t ng = static_cast<int32_t>(g->GetNumEquipos());
            for (int32_t k = 0; k < 4; ++k)
                places.push_back({g->GetEquipo(static_cast<uint32_t>(ng - 4 + k)), {3, 0, 0}});
            if (j < 2)
                places.push_back({g->GetEquipo(static_cast<uint32_t>(ng - 5)), {3, 0, 0}});
        }
    }
    AplicarPlazas(places);
}

void CQvnLigaES::InitTemporada(int32_t year)
{
    for (CQvnTournament& t : m_aTorneos)
        t.Clear();
    IniciarTemporada(year, "CQvnLigaES", true);
    auto w = [this](int32_t week) { return CQvnLeagueGroup::GetFechaJornada(week, m_arrFechas); };
    const CQvnDate d = HastaDia(w(42), kMiercoles);
    const CQvnDate d2 = HastaDia(d, kDomingo);
    const CQvnDate f = HastaDia(d2, kMiercoles);
    const CQvnDate f2 = HastaDia(f, kDomingo);
    const CQvnDate w39 = w(39), w40 = w(40), w41 = w(41), w42 = w(42);
    const CQvnDate s = DespuesDe(w42, kDomingo);
    const CQvnDate s2 = DespuesDe(s, kDomingo);
    const uint32_t firstTie[2] = {0x1002, 0x1004};
    CrearFase(m_aTorneos[0], 1, "$COMPETICION_FASE_PLAYOFF", CQvnStage::Advance_auto, 2, d, 0x1002, &d2, 0x1004);
    CrearFase(m_aTorneos[0], 0, "$COMPETICION_FASE_PLAYOFF", CQvnStage::Advance_none, 1, f, 0x2002, &f2, 0x2004);
    CrearFase(m_aTorneos[1], 1, "$COMPETICION_FASE_PLAYOFF_G1_R1", CQvnStage::Advance_auto, 2, w39, 0x1002, &w40,
              0x1004);
    CrearFase(m_aTorneos[2], 0, "$COMPETICION_FASE_PLAYOFF_G2_R1", CQvnStage::Advance_none, 4, w39, 0x2002, &w40,
              0x2004, firstTie);
    CrearFase(m_aTorneos[3], 0, "$COMPETICION_FASE_PLAYOFF_G3_R1", CQvnStage::Advance_none, 2, w39, 0x2002, &w40,
              0x2004);
    CrearFase(m_aTorneos[1], 0, "$COMPETICION_FASE_PLAYOFF_G1_R2", CQvnStage::Advance_none, 1, w41, 0x2002, &w42,
              0x2004);
    CrearFase(m_aTorneos[4], 2, "$COMPETICION_FASE_PLAYOFF_G2_R2", CQvnStage::Advance_auto, 4, w41, 0x802, &w42, 0x804);
    CrearFase(m_aTorneos[4], 1, "$COMPETICION_FASE_PLAYOFF_G2_R3", CQvnStage::Advance_none, 2, s, 0x1002, &s2, 0x1004);
    CrearFase(m_aTorneos[5], 1, "$COMPETICION_FASE_PLAYOUT", CQvnStage::Advance_none, 2, w41, 0x1002, &w42, 0x1004);
    if (d.IsValidDate())
    {
        AddSorteo(d, 1, 0, 1);
        AddSorteo(DiaSiguiente(w(38)), 2, 0, 1);
        AddSorteo(DiaSiguiente(w40), 2, 1, 2);
        AddSorteo(w42, 2, 2, 1);
    }
    CerrarTemporada({&m_aTorneos[0], &m_aTorneos[1], &m_aTorneos[2], &m_aTorneos[3], &m_aTorneos[4], &m_aTorneos[5]});
}

void CQvnLigaES::OnPartidoJugado(CQvnPartido* fixture)
{
    if (fixture->GetStageId() == CQvnTournament::E_FASE_NINGUNA)
        ProcesarPartidoLiga(fixture);
    else
        ProcesarPartidoPlayOff(fixture);
}

bool CQvnLigaES::ProcesarDia(const CQvnDate& date)
{
    if (m_arrFechas.empty() || !(date == m_arrFechas[0].m_tFecha))
        return false;
    m_bStarted = true;
    SetFinalizada(false);
    if (m_iPais == 0)
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_INICIOCOMPETICION, this, 0, 0);
    for (int32_t i = 0; i < QvnComp::GetNumUsuarios(); ++i)
    {
        CQvnEquipo* team = QvnComp::Host().GetEquipoUsuario(i);
        if (!team)
            continue;
        CQvnLiga* league = QvnComp::Host().GetLiga(team->m_iPais);
        const CQvnLeagueGroup* group = league ? league->GetGroupEquipo(team) : nullptr;
        const float weeks = group ? static_cast<float>(group->GetNumJornadas()) : 0.0f;
        auto set = [team](const char* key, int32_t value) {
            QvnManagerPort().SetParametroUsuario(team->GetUser(), "league", key, value);
        };
        if (QvnComp::Host().GetObjetivoEquipo(team, false) != E_OBJ_GANAR_LIGA)
        {
            RandomNext();
            set("eval_day", static_cast<int32_t>(weeks * 0.5f) + static_cast<int32_t>(g_RandomState.load() % 7u) - 3);
            continue;
        }
        const float parts[3] = {0.25f, 0.5f, 0.75f};
        const char* keys[3] = {"eval_day", "eval_day2", "eval_day3"};
        for (int k = 0; k < 3; ++k)
        {
            RandomNext();
            set(keys[k], static_cast<int32_t>(weeks * parts[k]) + static_cast<int32_t>(g_RandomState.load() & 3u) - 2);
        }
    }
    return true;
}

int32_t CQvnLigaES::GetTorneoPairing(int32_t id) const
{
    if (id < 0)
        return -1;
    if (id >= m_aTorneos[5].m_iFirstId)
        return 5;
    for (int32_t i = 4; i >= 0; --i)
        if (m_aTorneos[i].m_iFirstId <= id)
            return i;
    return -1;
}

CQvnPairing* CQvnLigaES::GetPairingById(int32_t id)
{
    const int32_t t = GetTorneoPairing(id);
    return t < 0 ? nullptr : m_aTorneos[t].GetPairing(id);
}

CQvnPartido* CQvnLigaES::GetPartidoIda(CQvnPartido* fixture)
{
    CQvnPairing* tie = fixture ? GetPairingById(fixture->GetPairingId()) : nullptr;
    return tie && tie->m_pVuelta == fixture ? tie->m_pIda : nullptr;
}

CQvnTournament* CQvnLigaES::GetPlayOff(int32_t division, int32_t group)
{
    if (division == 1 && group == 0)
        return &m_aTorneos[0];
    if (division == 2 && group >= 0 && group < 4)
        return m_apPlayOff2[group];
    return nullptr;
}

CQvnTournament* CQvnLigaES::GetPlayOut(int32_t division, int32_t group)
{
    return division == 2 && group == 0 ? &m_aTorneos[5] : nullptr;
}

bool CQvnLigaES::IsPlayOff(CQvnPartido* fixture)
{
    return fixture && fixture->GetPairingId() < m_aTorneos[5].m_iFirstId;
}

CQvnEquipo* CQvnLigaES::GetWinner(int32_t division, int32_t group)
{
    if (division == 2 && group < 4)
    {
        const CQvnPairing* final = m_aTorneos[1].GetPairing(m_aTorneos[1].m_iFirstId);
        return final ? final->GetWinner() : nullptr;
    }
    return CQvnLiga::GetWinner(division, group);
}

CQvnEquipo* CQvnLigaES::GetSubcampeonGrupo(int32_t division, int32_t group)
{
    if (division == 2 && group < 4)
    {
        const CQvnPairing* final = m_aTorneos[1].GetPairing(m_aTorneos[1].m_iFirstId);
        return final && final->GetWinner() ? final->GetLoser() : nullptr;
    }
    return CQvnLiga::GetSubcampeonGrupo(division, group);
}

bool CQvnLigaES::PuedeAscender(const CQvnEquipo* team) const
{
    const CQvnEquipo* parent = team->m_iParent ? QvnComp::GetEquipo(team->m_iParent) : nullptr;
    if (!parent)
        return true;
    if (parent->m_uDivision + 1 == team->m_uDivision)
        return false;
    if (team->m_uDivision == 2 && parent->m_uDivision >= 2)
        return false;
    if (team->m_uDivision == 2 && parent->m_uDivision == 0)
    {
        CQvnLeagueGroup* group = GetGroupEquipo(parent);
        if (group && group->GetZonaEquipo(parent, -1) == ZONE_Lower_0)
            return false;
    }
    return true;
}

CQvnEquipo* CQvnLigaES::GetEquipoPromocionable(const CQvnLeagueGroup* group, uint32_t n) const
{
    if (!group)
        return nullptr;
    for (CQvnEquipo* team : group->m_vEquipos)
        if (team && PuedeAscender(team) && n-- == 0)
            return team;
    return nullptr;
}

void CQvnLigaES::PushSorteo(CQvnTournament& tournament, int32_t stage)
{
    QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION,
                               new CQvnDrawDescriptor(this, &tournament.GetStage(stage)), 0, 0);
}

void CQvnLigaES::OnSorteo(const CQvProperties& bag)
{
    const CQvnDate day = bag.Get<CQvnDate>("Day");
    const std::vector<CQvnDraw> draws = m_arrSorteos;
    for (const CQvnDraw& draw : draws)
    {
        if (!(draw.m_tFecha == day))
            continue;
        if (draw.m_uDivision == 1)
            SetEquiposPlayOff(1);
        else if (draw.m_uDivision == 2 && draw.m_uGroup == 0)
        {
            SetEquiposPlayOff(2);
            PushSorteo(m_aTorneos[1], 1);
            PushSorteo(m_aTorneos[2], 0);
            PushSorteo(m_aTorneos[3], 0);
            PushSorteo(m_aTorneos[5], 1);
        }
        else if (draw.m_uDivision == 2 && draw.m_uGroup == 1)
            PushSorteo(m_aTorneos[4], 2);
        else if (draw.m_uDivision == 2 && draw.m_uGroup == 2)
            PushSorteo(m_aTorneos[4], 1);
    }
}

void CQvnLigaES::SetEquiposPlayOff(int32_t division)
{
    if (division == 1)
    {
        const CQvnLeagueGroup* group = GetGroup(1, 0);
        auto& ties = m_aTorneos[0].GetStage(1).m_arrPairings;
        if (ties.size() < 2)
            return;
        ties[0].SetEquipos(GetEquipoPromocionable(group, 5), GetEquipoPromocionable(group, 2));
        ties[1].SetEquipos(GetEquipoPromocionable(group, 4), GetEquipoPromocionable(group, 3));
        return;
    }
    std::vector<CQvnEquipo*> path1, a, b, path3, playout;
    for (int32_t g = 0; g < 4; ++g)
    {
        const CQvnLeagueGroup* group = GetGroup(2, g);
        if (!group)
            continue;
        path1.push_back(GetEquipoPromocionable(group, 0));
        b.push_back(GetEquipoPromocionable(group, 1));
        path3.push_back(GetEquipoPromocionable(group, 2));
        a.push_back(GetEquipoPromocionable(group, 3));
        if (group->GetNumEquipos() >= 5)
            playout.push_back(group->GetEquipo(group->GetNumEquipos() - 5));
    }
    m_aTorneos[1].GetStage(1).SetEquipos(path1);
    // Path 2 pairs teams of different groups when the draw allows it.
    QvnShuffle(a);
    QvnShuffle(b);
    auto sameGroup = [&] {
        for (size_t j = 0; j < a.size() && j < b.size(); ++j)
            if (a[j] && b[j] && a[j]->m_uGroup == b[j]->m_uGroup)
                return true;
        return false;
    };
    for (int tries = 0; tries < 25 && sameGroup(); ++tries)
        QvnShuffle(b);
    auto& ties = m_aTorneos[2].GetStage(0).m_arrPairings;
    for (size_t j = 0; j < ties.size() && j < a.size() && j < b.size(); ++j)
        ties[j].SetEquipos(a[j], b[j]);
    m_aTorneos[3].GetStage(0).SetEquipos(path3);
    m_aTorneos[5].GetStage(1).SetEquipos(playout);
}

void CQvnLigaES::ProcesarPartidoPlayOff(CQvnPartido* fixture)
{
    const CQvnEquipo* home = fixture->GetEquipoLocal();
    const int32_t d = home ? home->m_uDivision : -1;
    const int32_t id = fixture->GetPairingId();
    const int32_t t = GetTorneoPairing(id);
    CQvnPairing* tie = t < 0 ? nullptr : m_aTorneos[t].GetPairing(id);
    if (!tie)
    {
        TracePrintf("#!ERROR: [%s] partido %d sin eliminatoria", m_sNombre.c_str(), fixture->GetId());
        return;
    }
    CQvnEquipo* winner = ResolverPairing(tie, false);
    if (!winner)
        return;
    const int32_t stage = m_aTorneos[t].GetFasePairing(id);
    if (d == 1)
    {
        if (id == m_aTorneos[0].m_iFirstId)
        {
            QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, this, 1, 0);
            Recompensar(winner);
        }
        else
            m_aTorneos[0].AvanzarGanador(id);
    }
    else if (d == 2 && t == 4)
    {
        if (stage == 2 && m_aTorneos[4].GetStage(2).IsCompleta())
        {
            std::vector<CQvnEquipo*> winners = Ganadores(m_aTorneos[4].GetStage(2), true);
            m_aTorneos[4].GetStage(1).SetEquipos(winners);
        }
    }
    else if (d == 2 && t != 5)
    {
        if (t == 1)
            m_aTorneos[1].AvanzarGanador(id);
        if ((t == 2 || t == 3 || (t == 1 && stage == 1)) && m_aTorneos[1].GetStage(1).IsCompleta() &&
            m_aTorneos[2].GetStage(0).IsCompleta() && m_aTorneos[3].GetStage(0).IsCompleta())
        {
            std::vector<CQvnEquipo*> teams = Ganadores(m_aTorneos[1].GetStage(1), false);
            for (CQvnEquipo* team : Ganadores(m_aTorneos[2].GetStage(0), true))
                teams.push_back(team);
            for (CQvnEquipo* team : Ganadores(m_aTorneos[3].GetStage(0), true))
                teams.push_back(team);
            m_aTorneos[4].GetStage(2).SetEquipos(teams);
        }
    }
    const CQvnPairing* final0 = m_aTorneos[0].GetPairing(m_aTorneos[0].m_iFirstId);
    if (final0 && final0->GetWinner() && m_aTorneos[1].IsCompleta() && m_aTorneos[4].GetStage(1).IsCompleta() &&
        m_aTorneos[5].GetStage(1).IsCompleta() && !m_bFinished)
    {
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, this, 2, 0);
        SetFinalizada(true);
        Recompensar(GetWinner(2, 0));
    }
}

void CQvnLigaES::Save(CQvnJObject* node)
{
    CQvnLigaNacional::Save(node);
    CQvnJObject* list = node->GetChild(kPlayOut);
    list->Reset();
    m_aTorneos[5].Save(list->AddItem());
}

void CQvnLigaES::Load(CQvnJObject* node)
{
    CQvnLigaNacional::Load(node);
    m_aTorneos[5].Clear();
    CQvnJObject* list = Find(node, kPlayOut);
    if (NumChildren(list) > 0)
        m_aTorneos[5].Load(list->GetChildAt(0));
}

void CQvnLigaES::FinalTemporada()
{
    std::vector<CQvnEquipo*> o0, o1;
    if (!TomarOrdenes(o0, o1, 0))
        return;
    CQvnLeagueGroup* second = GetGroup(1, 0);
    const uint32_t n0 = static_cast<uint32_t>(o0.size());
    const uint32_t n1 = static_cast<uint32_t>(o1.size());
    auto posicion = [](const CQvnLeagueGroup* g, const CQvnEquipo* team) {
        const auto it = std::find(g->m_vEquipos.begin(), g->m_vEquipos.end(), team);
        return static_cast<uint32_t>(it - g->m_vEquipos.begin());
    };

    // Division 0 and division 1 exchange three teams.
    const CQvnPairing* final0 = m_aTorneos[0].GetPairing(m_aTorneos[0].m_iFirstId);
    CQvnEquipo* up0[3] = {GetEquipoPromocionable(second, 0), GetEquipoPromocionable(second, 1),
                          final0 ? final0->GetWinner() : nullptr};
    std::vector<CQvnEquipo*> down0 = {o0[n0 - 3], o0[n0 - 2], o0[n0 - 1]};
    for (uint32_t i = 0; i < 3; ++i)
    {
        if (!up0[i])
            continue;
        const uint32_t from = posicion(second, up0[i]);
        Colocar(0, 0, n0 - 3 + i, up0[i]);
        Colocar(1, 0, from, down0[i]);
    }

    // Down from division 1: reserve teams of the relegated clubs first.
    std::vector<CQvnEquipo*> down1;
    for (CQvnEquipo* team : std::vector<CQvnEquipo*>(second->m_vEquipos))
        if (team && EsPadre(down0, team))
            AddUnico(down1, team);
    for (uint32_t k = 1; k <= 4 && down1.size() < 4; ++k)
        AddUnico(down1, o1[n1 - k]);

    // Up from division 2: the two path-1 semi-final winners and the two
    // third-round winners.
    std::vector<CQvnEquipo*> up1;
    for (const CQvnPairing& tie : m_aTorneos[1].GetStage(1).m_arrPairings)
        up1.push_back(tie.GetWinner());
    for (const CQvnPairing& tie : m_aTorneos[4].GetStage(1).m_arrPairings)
        up1.push_back(tie.GetWinner());
    for (size_t i = 0; i < down1.size() && i < up1.size(); ++i)
    {
        CQvnEquipo* goingUp = up1[i];
        CQvnLeagueGroup* from = goingUp ? GetGroupEquipo(goingUp) : nullptr;
        if (!from || from->m_iDivision != 2)
            continue;
        const int32_t group = from->m_iGroup;
        const uint32_t at = posicion(from, goingUp);
        Colocar(1, 0, posicion(second, down1[i]), goingUp);
        Colocar(2, group, at, down1[i]);
    }

    // Down from division 2 into the reserve division.
    std::vector<CQvnEquipo*> down2;
    for (int32_t g = 0; g < 4; ++g)
        if (const CQvnLeagueGroup* group = GetGroup(2, g))
            for (CQvnEquipo* team : group->m_vEquipos)
                if (team && EsPadre(down1, team))
                    AddUnico(down2, team);
    for (uint32_t offset = 4; offset >= 1 && down2.size() < 18; --offset)
        for (int32_t g = 0; g < 4 && down2.size() < 18; ++g)
        {
            const CQvnLeagueGroup* group = GetGroup(2, g);
            if (group && group->GetNumEquipos() >= offset)
                AddUnico(down2, group->GetEquipo(group->GetNumEquipos() - offset));
        }
    for (const CQvnPairing& tie : m_aTorneos[5].GetStage(1).m_arrPairings)
        if (down2.size() < 18 && tie.GetWinner())
            AddUnico(down2, tie.GetLoser());
    for (size_t k = 0; k < down2.size(); ++k)
    {
        CQvnLeagueGroup* group = GetGroupEquipo(down2[k]);
        CQvnEquipo* newcomer = GetBolsa(k);
        if (!group || !newcomer)
        {
            TracePrintf("#!ERROR: [%s] la bolsa no tiene la entrada %zu", m_sNombre.c_str(), k);
            break;
        }
        Colocar(group->m_iDivision, group->m_iGroup, posicion(group, down2[k]), newcomer);
        PonerEnBolsa(k, down2[k]);
    }
    UpdateRanking();
    for (CQvnEquipo* team : down0)
        Promocionar(team, false);
    for (CQvnEquipo* team : down1)
        Promocionar(team, false);
    for (CQvnEquipo* team : down2)
        Promocionar(team, false);
    for (CQvnEquipo* team : up0)
        Promocionar(team, true);
    for (CQvnEquipo* team : up1)
        Promocionar(team, true);
}

// ---------------------------------------------------------------------------
// Italy

namespace {
constexpr const char* kPlayPlayoff = "play_playoff";
constexpr const char* kPlayPlayout = "play_playout";
constexpr const char* kGrupo0 = " $COMPETICION_GROUP $COMPETICION_GROUP_0";
constexpr const char* kGrupo1 = " $COMPETICION_GROUP $COMPETICION_GROUP_1";
} // namespace

CQvnLigaIT::CQvnLigaIT() : CQvnLigaES("liga_it", 1) {}

void CQvnLigaIT::Reset()
{
    CQvnLigaES::Reset();
    for (CQvnTournament& t : m_aPlayOut)
        t.Clear();
    m_bPlayPlayoff = true;
    m_bPlayPlayout = true;
}

void CQvnLigaIT::MarcarPrimeraTemporada()
{
    TPlazas places = GetPlazasPrimeraTemporada();
    if (places.empty())
        return;
    const int32_t n1 = static_cast<int32_t>(GetGroup(1, 0)->GetNumEquipos());
    const CQvnLeagueGroup* second = GetGroup(1, 0);
    for (int32_t j = 0; j < 4; ++j)
    {
        places.push_back({second->GetEquipo(static_cast<uint32_t>(n1 - 4 + j)), {2, 0, j}});
        // The relegated of the data fall on two teams: group 0's first and
        // group 1's second, each keeping the later place.
        if (const CQvnLeagueGroup* g = GetGroup(2, j & 1))
            places.push_back({g->GetEquipo(static_cast<uint32_t>(j & 1)), {1, 0, n1 - 4 + j}});
    }
    for (int32_t g = 0; g < 2; ++g)
        if (const CQvnLeagueGroup* group = GetGroup(2, g))
        {
            const int32_t ng = static_cast<int32_t>(group->GetNumEquipos());
            for (int32_t k = 0; k < 3; ++k)
                places.push_back({group->GetEquipo(static_cast<uint32_t>(ng - 3 + k)), {3, 0, 0}});
        }
    AplicarPlazas(places);
}

void CQvnLigaIT::InitTemporada(int32_t year)
{
    for (CQvnTournament& t : m_aTorneos)
        t.Clear();
    for (CQvnTournament& t : m_aPlayOut)
        t.Clear();
    IniciarTemporada(year, "CQvnLigaIT", true);
    m_bPlayPlayoff = true;
    m_bPlayPlayout = true;
    auto w = [this](int32_t week) { return CQvnLeagueGroup::GetFechaJornada(week, m_arrFechas); };
    const CQvnDate ws = DespuesDe(w(42), kDomingo);
    const CQvnDate wd = HastaDia(ws, kMiercoles);
    const CQvnDate ws2 = HastaDia(wd, kDomingo);
    const CQvnDate wd2 = HastaDia(ws2, kMiercoles);
    // The groups of division 2 play their rounds in the four weeks after
    // their own last match week (34 for groups of 18 clubs): a larger group
    // would otherwise meet its play-offs on its own league days.
    int32_t ultima = 34;
    for (int32_t g = 0; g < 2; ++g)
        if (const CQvnLeagueGroup* group = GetGroup(2, g))
        {
            const int32_t n = static_cast<int32_t>(group->GetNumEquipos());
            const int32_t semanas =
                group->GetNumJornadas() > 0 ? static_cast<int32_t>(group->GetNumJornadas()) : 2 * (n - 1 + (n & 1));
            ultima = std::max(ultima, semanas);
        }
    const CQvnDate w35 = w(ultima + 1), w36 = w(ultima + 2), w37 = w(ultima + 3), w38 = w(ultima + 4);
    const std::string po = "$COMPETICION_FASE_PLAYOFF";
    const std::string pu = "$COMPETICION_FASE_PLAYOUT";
    CrearFase(m_aTorneos[0], 1, po.c_str(), CQvnStage::Advance_auto, 2, ws, 0x1002, &wd, 0x1004);
    CrearFase(m_aTorneos[0], 0, po.c_str(), CQvnStage::Advance_none, 1, ws2, 0x2002, &wd2, 0x2004);
    CrearFase(m_aPlayOut[0], 0, pu.c_str(), CQvnStage::Advance_none, 1, wd, 0x2002, &wd2, 0x2004);
    const char* groups[2] = {kGrupo0, kGrupo1};
    for (int g = 0; g < 2; ++g)
    {
        CrearFase(m_aTorneos[g + 1], 1, (po + groups[g]).c_str(), CQvnStage::Advance_auto, 2, w35, 0x1002, &w36,
                  0x1004);
        CrearFase(m_aTorneos[g + 1], 0, (po + groups[g]).c_str(), CQvnStage::Advance_none, 1, w37, 0x2002, &w38,
                  0x2004);
        CrearFase(m_aPlayOut[g + 1], 0, (pu + groups[g]).c_str(), CQvnStage::Advance_none, 2, w36, 0x2002, &w38,
                  0x2004);
    }
    if (w(42).IsValidDate())
    {
        AddSorteo(DiaSiguiente(w(42)), 1, 0, 1);
        AddSorteo(DiaSiguiente(w(ultima)), 2, 0, 1);
    }
    CerrarTemporada({&m_aTorneos[0], &m_aTorneos[1], &m_aTorneos[2], &m_aPlayOut[0], &m_aPlayOut[1], &m_aPlayOut[2]});
}

CQvnPairing* CQvnLigaIT::GetPairingById(int32_t id)
{
    if (id < 0)
        return nullptr;
    CQvnTournament* list = id < m_aPlayOut[0].m_iFirstId ? m_aTorneos : m_aPlayOut;
    for (int32_t i = 2; i >= 0; --i)
        if (list[i].m_iFirstId <= id)
            return list[i].GetPairing(id);
    return nullptr;
}

CQvnPartido* CQvnLigaIT::GetPartidoIda(CQvnPartido* fixture)
{
    CQvnPairing* tie = fixture ? GetPairingById(fixture->GetPairingId()) : nullptr;
    return tie && tie->m_pVuelta == fixture ? tie->m_pIda : nullptr;
}

CQvnTournament* CQvnLigaIT::GetPlayOff(int32_t division, int32_t group)
{
    if (division == 1 && group == 0)
        return m_bPlayPlayoff ? &m_aTorneos[0] : nullptr;
    if (division == 2 && (group == 0 || group == 1))
        return &m_aTorneos[group + 1];
    return nullptr;
}

CQvnTournament* CQvnLigaIT::GetPlayOut(int32_t division, int32_t group)
{
    if (division == 1 && group == 0)
        return m_bPlayPlayout ? &m_aPlayOut[0] : nullptr;
    if (division == 2 && (group == 0 || group == 1))
        return &m_aPlayOut[group + 1];
    return nullptr;
}

bool CQvnLigaIT::IsPlayOff(CQvnPartido* fixture)
{
    return fixture && fixture->GetPairingId() < m_aPlayOut[0].m_iFirstId;
}

void CQvnLigaIT::OnSorteo(const CQvProperties& bag)
{
    const CQvnDate day = bag.Get<CQvnDate>("Day");
    const std::vector<CQvnDraw> draws = m_arrSorteos;
    for (const CQvnDraw& draw : draws)
        if (draw.m_tFecha == day)
            SetEquiposPlayOff(static_cast<int32_t>(draw.m_uDivision));
}

void CQvnLigaIT::Cancelar(CQvnTournament& tournament, CQvnEquipo* winner)
{
    for (auto& [code, stage] : tournament.m_mapStages)
        for (CQvnPairing& tie : stage.m_arrPairings)
            for (CQvnPartido* p : {tie.m_pIda, tie.m_pVuelta})
                if (p)
                    QvnComp::Host().QuitarPartido(p);
    if (CQvnPairing* final = tournament.GetPairing(tournament.m_iFirstId))
        final->m_pGanador = winner;
}

void CQvnLigaIT::SetEquiposPlayOff(int32_t division)
{
    if (division == 1)
    {
        CQvnLeagueGroup* group = GetGroup(1, 0);
        if (!group || group->GetNumEquipos() < 19)
            return;
        auto points = [group](uint32_t pos) { return group->GetEquipoLigaPos(pos).m_iPuntos; };
        if (points(2) - points(3) > 9)
        {
            m_bPlayPlayoff = false;
            Cancelar(m_aTorneos[0], group->GetEquipo(2));
        }
        else
        {
            auto& ties = m_aTorneos[0].GetStage(1).m_arrPairings;
            if (ties.size() >= 2)
            {
                ties[0].SetEquipos(group->GetEquipo(5), group->GetEquipo(2));
                ties[1].SetEquipos(group->GetEquipo(4), group->GetEquipo(3));
            }
        }
        if (points(17) - points(18) > 4)
        {
            m_bPlayPlayout = false;
            Cancelar(m_aPlayOut[0], group->GetEquipo(17));
        }
        else
        {
            auto& ties = m_aPlayOut[0].GetStage(0).m_arrPairings;
            if (!ties.empty())
                ties[0].SetEquipos(group->GetEquipo(18), group->GetEquipo(17));
        }
        return;
    }
    for (int32_t g = 0; g < 2; ++g)
    {
        const CQvnLeagueGroup* group = GetGroup(2, g);
        if (!group || group->GetNumEquipos() < 5)
            continue;
        const uint32_t n = group->GetNumEquipos();
        auto& semis = m_aTorneos[g + 1].GetStage(1).m_arrPairings;
        auto& playout = m_aPlayOut[g + 1].GetStage(0).m_arrPairings;
        if (semis.size() >= 2)
        {
            semis[0].SetEquipos(group->GetEquipo(4), group->GetEquipo(1));
            semis[1].SetEquipos(group->GetEquipo(3), group->GetEquipo(2));
        }
        if (playout.size() >= 2)
        {
            playout[0].SetEquipos(group->GetEquipo(n - 2), group->GetEquipo(n - 5));
            playout[1].SetEquipos(group->GetEquipo(n - 4), group->GetEquipo(n - 3));
        }
    }
}

void CQvnLigaIT::ProcesarPartidoPlayOff(CQvnPartido* fixture)
{
    const CQvnEquipo* home = fixture->GetEquipoLocal();
    const int32_t d = home ? home->m_uDivision : -1;
    const int32_t g = home ? home->m_uGroup : -1;
    const int32_t id = fixture->GetPairingId();
    CQvnPairing* tie = GetPairingById(id);
    if (!tie)
    {
        TracePrintf("#!ERROR: [%s] partido %d sin eliminatoria", m_sNombre.c_str(), fixture->GetId());
        return;
    }
    if (!ResolverPairing(tie, false))
        return;
    if (id < m_aPlayOut[0].m_iFirstId)
    {
        if (d == 1)
            m_aTorneos[0].AvanzarGanador(id);
        else if (d == 2 && !(m_aTorneos[1].GetStage(0).IsCompleta() && m_aTorneos[2].GetStage(0).IsCompleta()))
        {
            if (CQvnTournament* playoff = GetPlayOff(2, g))
                playoff->AvanzarGanador(id);
        }
    }
    auto done = [](CQvnTournament* t) { return !t || t->IsCompleta(); };
    if (done(GetPlayOff(d, g)) && done(GetPlayOut(d, g)))
    {
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, this, d, g);
        Recompensar(GetWinner(d, g));
    }
    if (done(GetPlayOff(1, 0)) && done(GetPlayOut(1, 0)) && done(GetPlayOff(2, 0)) && done(GetPlayOut(2, 0)) &&
        done(GetPlayOff(2, 1)) && done(GetPlayOut(2, 1)))
        SetFinalizada(true);
}

void CQvnLigaIT::Save(CQvnJObject* node)
{
    CQvnLigaNacional::Save(node);
    CQvnJObject* list = node->GetChild(kPlayOut);
    list->Reset();
    for (const CQvnTournament& t : m_aPlayOut)
        t.Save(list->AddItem());
    node->GetChild(kPlayPlayoff)->SetBool(m_bPlayPlayoff);
    node->GetChild(kPlayPlayout)->SetBool(m_bPlayPlayout);
}

void CQvnLigaIT::Load(CQvnJObject* node)
{
    CQvnLigaNacional::Load(node);
    m_aTorneos[5].Clear();
    CQvnJObject* list = Find(node, kPlayOut);
    for (uint32_t i = 0; i < 3; ++i)
    {
        m_aPlayOut[i].Clear();
        if (i < NumChildren(list))
            m_aPlayOut[i].Load(list->GetChildAt(i));
    }
    m_bPlayPlayoff = QvnCompSaved::ReadBool(node, kPlayPlayoff);
    m_bPlayPlayout = QvnCompSaved::ReadBool(node, kPlayPlayout);
}

void CQvnLigaIT::FinalTemporada()
{
    std::vector<CQvnEquipo*> o0, o1;
    CQvnLeagueGroup* groups[2] = {GetGroup(2, 0), GetGroup(2, 1)};
    if (!TomarOrdenes(o0, o1, 6) || !groups[0] || !groups[1])
        return;
    const uint32_t n0 = static_cast<uint32_t>(o0.size());
    const uint32_t n1 = static_cast<uint32_t>(o1.size());
    const CQvnPairing* final0 = m_aTorneos[0].GetPairing(m_aTorneos[0].m_iFirstId);
    CQvnEquipo* w = final0 ? final0->GetWinner() : nullptr;
    SubirConPlayOff(o0, o1, w);

    const CQvnPairing* out0 = m_aPlayOut[0].GetPairing(m_aPlayOut[0].m_iFirstId);
    CQvnEquipo* stays = out0 ? out0->GetWinner() : nullptr;
    Colocar(1, 0, n1 - 5, stays);
    std::vector<CQvnEquipo*> down1 = {GetPlayOut(1, 0) && stays ? out0->GetLoser() : o1[n1 - 4], o1[n1 - 3], o1[n1 - 2],
                                      o1[n1 - 1]};

    std::vector<CQvnEquipo*> down2[2];
    CQvnEquipo* up[4] = {groups[0]->GetEquipo(0), groups[1]->GetEquipo(0), nullptr, nullptr};
    for (int32_t g = 0; g < 2; ++g)
    {
        down2[g].push_back(groups[g]->GetEquipo(groups[g]->GetNumEquipos() - 1));
        for (const CQvnPairing& tie : m_aPlayOut[g + 1].GetStage(0).m_arrPairings)
            down2[g].push_back(tie.GetWinner() ? tie.GetLoser() : nullptr);
        const CQvnPairing* final = m_aTorneos[g + 1].GetPairing(m_aTorneos[g + 1].m_iFirstId);
        up[g + 2] = final ? final->GetWinner() : nullptr;
    }

    std::vector<CQvnEquipo*> shuffled = down1;
    QvnShuffle(shuffled);
    for (uint32_t i = 0; i < 4; ++i)
    {
        CQvnLeagueGroup* group = groups[i & 1];
        const auto it = std::find(group->m_vEquipos.begin(), group->m_vEquipos.end(), up[i]);
        if (!up[i] || it == group->m_vEquipos.end())
            continue;
        const auto from = static_cast<uint32_t>(it - group->m_vEquipos.begin());
        Colocar(1, 0, n1 - 4 + i, up[i]);
        Colocar(2, group->m_iGroup, from, shuffled[i]);
    }

    for (int32_t g = 0; g < 2; ++g)
        for (size_t j = 0; j < down2[g].size() && j < 3; ++j)
        {
            CQvnEquipo* team = down2[g][j];
            const auto it = std::find(groups[g]->m_vEquipos.begin(), groups[g]->m_vEquipos.end(), team);
            if (!team || it == groups[g]->m_vEquipos.end())
                continue;
            Colocar(2, g, static_cast<uint32_t>(it - groups[g]->m_vEquipos.begin()), GetBolsa(3 * g + j));
            PonerEnBolsa(3 * g + j, team);
        }
    UpdateRanking();
    for (CQvnEquipo* team : {o0[n0 - 3], o0[n0 - 2], o0[n0 - 1]})
        Promocionar(team, false);
    for (CQvnEquipo* team : down1)
        Promocionar(team, false);
    for (int32_t g = 0; g < 2; ++g)
        for (CQvnEquipo* team : down2[g])
            Promocionar(team, false);
    for (CQvnEquipo* team : {o1[0], o1[1], w})
        Promocionar(team, true);
    for (CQvnEquipo* team : up)
        Promocionar(team, true);
}
