// Evaluation runs, the built-in conditions and the actions of the assistant.
#include <algorithm>
#include <cstring>

#include "Lua/QvnStats.h"
#include "assistant/QvnSIP.h"
#include "assistant/QvnTransferView.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnHelpOverlay.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "gamedata/QvnCompSaved.h"
#include "matchsim/QvnPartido.h"

namespace {
using CParams = CQvnSIP::CParams;
using Players = std::vector<CQvnJugador*>;

// Ids resolved by the assistant itself on a delegated screen.
const uint32_t kAutoResolved[] = {1001, 1002, 1003, 1011, 1032, 1051, 1064, 1167, 1171,
                                  1172, 1173, 1174, 1175, 1178, 1179, 1180, 1181};

CQvnEquipo* Team(CQvnSIP& sip) { return sip.GetUser() ? sip.GetUser()->GetEquipo() : nullptr; }

CQvnPartido* Fixture() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

// The lowest and highest ticket price steps.
constexpr int32_t kPrecioEntradaMin = 10;
constexpr int32_t kPrecioEntradaMax = 90;

// Players at line-up positions [from, to).
Players LineUp(CQvnEquipo* team, uint32_t from, uint32_t to)
{
    Players out;
    to = std::min(to, team->GetNumJugadores());
    for (uint32_t i = from; i < to; ++i)
        if (CQvnJugador* p = team->GetJugadorPorTitularidad(i))
            out.push_back(p);
    return out;
}

Players Squad(CQvnEquipo* team) { return LineUp(team, 0, team->GetNumJugadores()); }

Players Starters(CQvnEquipo* team) { return LineUp(team, 0, 11); }

Players Substitutes(CQvnEquipo* team) { return LineUp(team, 11, 11 + team->GetNumJugadoresSuplentes()); }

Players Youth(CQvnEquipo* team)
{
    Players out;
    for (uint32_t i = 0; i < team->m_arrJuveniles.count; ++i)
        out.push_back(team->m_arrJuveniles[i]);
    return out;
}

bool Injured(CQvnJugador* p) { return p->GetDiasLesionado() != 0; }

uint32_t Count(const Players& players, bool (*test)(CQvnJugador*))
{
    return static_cast<uint32_t>(std::count_if(players.begin(), players.end(), test));
}

uint32_t CountCanPlay(const Players& players, const char* key, int32_t line = -1)
{
    uint32_t n = 0;
    for (CQvnJugador* p : players)
        if ((line < 0 || p->GetPosicion() == line) && p->CanPlay(key))
            ++n;
    return n;
}

uint32_t NonYouth(CQvnEquipo* team)
{
    return Count(Squad(team), [](CQvnJugador* p) { return !p->m_bJuvenil; });
}

// Lists the players that pass; plural when asked; true when any passed.
template <typename F> bool List(CParams& params, const Players& players, bool plural, F&& test)
{
    uint32_t n = 0;
    for (CQvnJugador* p : players)
        if (test(p))
        {
            params.AddPlayer(p);
            ++n;
        }
    if (plural)
        params.GetChild("plural")->SetBool(n > 1);
    return n > 0;
}

CQvnJObject* FindParam(CQvnUser* user, const char* a, const char* b = nullptr)
{
    CQvnJObject* node = QvnCompSaved::Find(&user->m_tParams, a);
    if (node && b)
        node = QvnCompSaved::Find(node, b);
    return node;
}

bool ParamTrue(CQvnUser* user, const char* a, const char* b = nullptr)
{
    CQvnJObject* node = FindParam(user, a, b);
    return node && node->GetBool();
}

uint32_t ParamUInt(CQvnUser* user, const char* a, const char* b = nullptr)
{
    CQvnJObject* node = FindParam(user, a, b);
    return node ? node->GetUInt() : 0u;
}

bool LigaEsStarted()
{
    CQvnCompeticion* liga = g_pQvnMain ? g_pQvnMain->m_tCompeticiones.GetCompeticion("liga_es") : nullptr;
    return liga && liga->m_bStarted;
}

const char* FixtureKey()
{
    CQvnPartido* f = Fixture();
    return f ? f->GetCompeticion().c_str() : "";
}

int32_t YearsLeft(CQvnJugador* p) { return p->GetYearsContrato(); }

// No accepted offer and no open offer from his own club.
bool FreeOfOffers(CQvnJugador* p) { return !p->GetOfertaAceptada() && !p->TieneOfertaPropia(); }

float Rating(CQvnSIP& sip, bool board)
{
    CQvnValoracion* v = sip.GetUser()->m_pValoracion;
    return board ? v->GetValoracionDirectiva() : v->GetValoracionPublico();
}

int32_t CompetitionType(const char* key)
{
    CQvnCompeticion* comp = g_pQvnMain ? g_pQvnMain->m_tCompeticiones.GetCompeticion(key) : nullptr;
    return comp ? comp->m_eTipo : -1;
}

float FirstRoleQuality(CQvnJugador* p, bool trained = true) { return p->GetCalidad(0x40000, trained); }

// Best first at the first role; ties by name, then id, both descending.
void SortByQuality(Players& players)
{
    std::stable_sort(players.begin(), players.end(), [](CQvnJugador* a, CQvnJugador* b) {
        const float qa = FirstRoleQuality(a);
        const float qb = FirstRoleQuality(b);
        if (qa != qb)
            return qa > qb;
        if (!(a->m_sNombreC == b->m_sNombreC))
            return b->m_sNombreC < a->m_sNombreC;
        return a->m_uId > b->m_uId;
    });
}

// Players of about the same level who earn less than a teammate of their role.
bool PayComparison(CQvnEquipo* t, CParams& prm)
{
    std::map<int32_t, Players> groups;
    for (CQvnJugador* p : Squad(t))
        if (!p->m_bJuvenil)
            groups[p->GetDemarcacion(0)].push_back(p);
    const int32_t season = g_pQvnMain ? g_pQvnMain->m_tCalendario.GetTemporada() : 0;
    std::vector<CQvnJugador*> listed;
    for (auto& [role, group] : groups)
    {
        if (group.size() < 2)
            continue;
        SortByQuality(group);
        for (size_t r = 0; r + 1 < group.size(); ++r)
        {
            CQvnJugador* ref = group[r];
            if (ref->m_iIncorporacion < season)
                break;
            for (size_t k = r + 1; k < group.size(); ++k)
            {
                CQvnJugador* p = group[k];
                const float gap = FirstRoleQuality(ref) - FirstRoleQuality(p);
                if (gap > 0.02f || gap < -0.02f || !(p->GetMoral().GetValor() < 80u))
                    break;
                if (p->m_iFicha < ref->m_iFicha && std::find(listed.begin(), listed.end(), p) == listed.end())
                {
                    listed.push_back(p);
                    prm.AddPlayer(p);
                    prm.GetChild("ficha")->AddItemAt(static_cast<int32_t>(p->m_uId))->SetInt64(ref->m_iFicha);
                }
            }
        }
    }
    return !listed.empty();
}

// A role held by one weak player only (or, with empty, by nobody).
bool ThinRole(CQvnEquipo* t, CParams& prm, bool empty)
{
    constexpr int32_t kRoles = 18;
    Players holders[kRoles];
    for (CQvnJugador* p : Squad(t))
    {
        if (p->m_bJuvenil)
            continue;
        for (int32_t slot = 0; slot < CQvnJugador::kNumDemarcaciones; ++slot)
        {
            const int32_t code = p->GetDemarcacion(slot);
            if (code == 0 || code == 0x40000)
                break;
            const int32_t bit = LowestBitIndex(static_cast<uint32_t>(code));
            if (bit >= 0 && bit < kRoles)
                holders[bit].push_back(p);
        }
    }
    int32_t order[kRoles];
    for (int32_t i = 0; i < kRoles; ++i)
        order[i] = i;
    for (int32_t i = kRoles - 1; i >= 1; --i)
        std::swap(order[i], order[RandomNext() % static_cast<uint32_t>(i + 1)]);
    const float mean = empty ? 0.0f : t->GetCalidadPlantilla();
    for (int32_t bit : order)
    {
        const Players& list = holders[bit];
        const bool pick = empty ? list.empty() : list.size() == 1 && FirstRoleQuality(list[0], true) < mean - 0.04f;
        if (!pick)
            continue;
        if (!empty)
            prm.AddPlayer(list[0]);
        prm.AddText("ROL", CQvnMain::GetNombreDemarcacion(1u << bit).c_str());
        return true;
    }
    return false;
}

// A condition that needs only the team.
template <typename F> CQvnSIP::FCondition OnTeam(F test)
{
    return [test](CQvnSIP& sip, CParams& params) {
        CQvnEquipo* team = Team(sip);
        return team && test(sip, team, params);
    };
}

// A condition that needs the team and the fixture.
template <typename F> CQvnSIP::FCondition OnFixture(F test)
{
    return [test](CQvnSIP& sip, CParams& params) {
        CQvnEquipo* team = Team(sip);
        return team && Fixture() && test(sip, team, params, FixtureKey());
    };
}

// A condition on the manager's parameters and ratings only.
template <typename F> CQvnSIP::FCondition OnUser(F test)
{
    return [test](CQvnSIP& sip, CParams&) { return sip.GetUser() && test(sip, sip.GetUser()); };
}

// The user's league and the team's group in it, with the current match week.
struct SLeague
{
    CQvnLiga* liga = nullptr;
    CQvnLeagueGroup* group = nullptr;
    uint32_t week = 0;
};

SLeague LeagueOf(CQvnEquipo* t)
{
    SLeague l;
    if (!g_pQvnMain || !t)
        return l;
    l.liga = dynamic_cast<CQvnLiga*>(g_pQvnMain->GetLiga(t->m_iPais));
    if (!l.liga)
        return l;
    l.group = l.liga->GetGroupEquipo(t);
    // The league's current match week (its name here: GetCurrentWeek).
    l.week = l.liga->GetCurrentWeek();
    return l;
}

uint32_t LigaEsWeek()
{
    auto* liga = g_pQvnMain ? dynamic_cast<CQvnLiga*>(g_pQvnMain->m_tCompeticiones.GetCompeticion("liga_es")) : nullptr;
    return liga ? liga->GetCurrentWeek() : 0u;
}

uint32_t ZonePlaces(const CQvnLeagueGroup* group, int32_t zone)
{
    const auto it = group->m_mapZonas.find(zone);
    return it == group->m_mapZonas.end() ? 0u : static_cast<uint32_t>(it->second);
}

// What a season-objective review reads, after the week before the current one.
struct SReview
{
    CQvnUser* user = nullptr;
    uint32_t week = 0;
    uint32_t rank = 0;
    uint32_t points = 0;
    uint32_t gap = 0;
    uint32_t teams = 0;
    uint32_t z1 = 0, z2 = 0, z3 = 0;
};

bool Review(CQvnSIP& sip, int32_t objective, SReview& r)
{
    r.user = sip.GetUser();
    CQvnEquipo* t = Team(sip);
    if (!r.user || !r.user->m_bDesafio || !t)
        return false;
    const SLeague l = LeagueOf(t);
    if (!l.group || l.week == 0 || t->GetTipoObjetivo() != objective)
        return false;
    r.week = l.week;
    const int32_t after = static_cast<int32_t>(l.week) - 1;
    r.rank = static_cast<uint32_t>(l.liga->GetPosicionEquipo(t, after));
    const auto row = l.liga->GetEquipoLiga(t, after);
    r.points = row ? static_cast<uint32_t>(row->m_iPuntos) : 0u;
    // The leader: the row at the top of the group's table after that week.
    r.gap = static_cast<uint32_t>(l.group->GetEquipoLigaPos(0, after).m_iPuntos) - r.points;
    r.teams = l.group->GetNumEquipos();
    r.z1 = ZonePlaces(l.group, ZONE_Upper_0);
    r.z2 = ZonePlaces(l.group, ZONE_Upper_1);
    r.z3 = ZonePlaces(l.group, ZONE_Lower_1);
    return true;
}

CQvnJObject* League(CQvnUser* u, const char* key) { return FindParam(u, "league", key); }

bool OnWeek(const SReview& r, const char* key, uint32_t offset)
{
    CQvnJObject* day = League(r.user, key);
    return day && r.week == day->GetUInt() + offset;
}

// The three reviews of a season objective: on the review week, four weeks
// and eight weeks later.
void AddObjectiveReviews(std::map<uint32_t, CQvnSIP::FCondition>& c, uint32_t firstId, int32_t objective,
                         uint32_t (*threshold)(const SReview&), uint32_t plusEight, uint32_t minGain)
{
    c[firstId] = [objective, threshold](CQvnSIP& sip, CParams&) {
        SReview r;
        if (!Review(sip, objective, r) || !OnWeek(r, "eval_day", 0) || !(r.rank >= threshold(r)))
            return false;
        r.user->GetParam("league")->GetChild("eval_day_points")->SetUInt(r.points);
        return true;
    };
    c[firstId + 1] = [objective, minGain](CQvnSIP& sip, CParams&) {
        SReview r;
        CQvnJObject* before = nullptr;
        return Review(sip, objective, r) && OnWeek(r, "eval_day", 4) &&
               (before = League(r.user, "eval_day_points")) != nullptr && r.points - before->GetUInt() < minGain;
    };
    c[firstId + 2] = [objective, threshold, plusEight](CQvnSIP& sip, CParams&) {
        SReview r;
        return Review(sip, objective, r) && OnWeek(r, "eval_day", 8) && League(r.user, "eval_day_points") &&
               r.rank + plusEight >= threshold(r);
    };
}

void AddLeagueReviews(std::map<uint32_t, CQvnSIP::FCondition>& c)
{
    AddObjectiveReviews(
        c, 1093, 5, [](const SReview& r) { return r.teams - r.z3; }, 0, 6);
    AddObjectiveReviews(
        c, 1096, 4, [](const SReview& r) { return r.teams - r.z3 - 2; }, 1, 6);
    AddObjectiveReviews(
        c, 1099, 3, [](const SReview& r) { return r.z2 + 2; }, 1, 6);
    AddObjectiveReviews(
        c, 1102, 2, [](const SReview& r) { return r.z2 + 4; }, 0, 8);
    AddObjectiveReviews(
        c, 1105, 1, [](const SReview& r) { return r.z1 + 2; }, 0, 8);

    c[1108] = [](CQvnSIP& sip, CParams&) {
        SReview r;
        if (!Review(sip, 0, r) || !OnWeek(r, "eval_day", 0) || r.gap < 10)
            return false;
        r.user->GetParam("league")->GetChild("far_from_first")->SetBool(true);
        return true;
    };
    c[1109] = [](CQvnSIP& sip, CParams&) {
        SReview r;
        return Review(sip, 0, r) && OnWeek(r, "eval_day2", 0) && League(r.user, "far_from_first") && r.gap > 9;
    };
    c[1110] = [](CQvnSIP& sip, CParams&) {
        SReview r;
        if (!Review(sip, 0, r) || !OnWeek(r, "eval_day2", 0) || League(r.user, "far_from_first") || r.gap < 10)
            return false;
        r.user->GetParam("league")->GetChild("distance_from_first")->SetInt(static_cast<int32_t>(r.gap));
        return true;
    };
    c[1111] = [](CQvnSIP& sip, CParams&) {
        SReview r;
        CQvnJObject* d = nullptr;
        return Review(sip, 0, r) && OnWeek(r, "eval_day2", 4) &&
               (d = League(r.user, "distance_from_first")) != nullptr && r.gap >= static_cast<uint32_t>(d->GetInt());
    };
    c[1112] = [](CQvnSIP& sip, CParams&) {
        SReview r;
        return Review(sip, 0, r) && OnWeek(r, "eval_day3", 0) &&
               (League(r.user, "far_from_first") || League(r.user, "distance_from_first")) && r.gap > 9;
    };
    c[1113] = [](CQvnSIP& sip, CParams&) {
        SReview r;
        if (!Review(sip, 0, r) || !OnWeek(r, "eval_day3", 0) || League(r.user, "far_from_first") ||
            League(r.user, "distance_from_first") || r.gap < 10)
            return false;
        r.user->GetParam("league")->GetChild("distance_from_first2")->SetInt(static_cast<int32_t>(r.gap));
        return true;
    };
    c[1114] = [](CQvnSIP& sip, CParams&) {
        SReview r;
        CQvnJObject* d = nullptr;
        return Review(sip, 0, r) && OnWeek(r, "eval_day3", 4) &&
               (d = League(r.user, "distance_from_first2")) != nullptr && r.gap >= static_cast<uint32_t>(d->GetInt());
    };
}

std::map<uint32_t, CQvnSIP::FCondition> BuildConditions()
{
    std::map<uint32_t, CQvnSIP::FCondition> c;
    // Players.
    c[1002] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams& prm, const char* key) {
        return List(prm, Starters(t), true, [&](CQvnJugador* p) {
            const SSancion& s = p->GetSancion(key);
            if (s.jornadas == 0)
                return false;
            prm.AddTextInt("JORNADAS", static_cast<int32_t>(s.jornadas));
            return true;
        });
    });
    c[1003] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        return List(prm, Starters(t), true, [&](CQvnJugador* p) {
            if (!Injured(p))
                return false;
            prm.AddTextInt("WEEKS", static_cast<int32_t>(p->GetDiasLesionado()));
            return true;
        });
    });
    c[1032] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams& prm, const char* key) {
        return List(prm, Substitutes(t), true,
                    [&](CQvnJugador* p) { return p->GetSancion(key).jornadas > 0 || Injured(p); });
    });
    c[1051] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        return List(prm, Starters(t), false, [](CQvnJugador* p) {
            return p->m_bJuvenil && p->m_pStats && p->m_pStats->Get("PartidosJugados") >= 20;
        });
    });
    c[1052] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        return List(prm, Squad(t), false, [](CQvnJugador* p) {
            const uint32_t age = p->GetEdad();
            return age >= 31 && age <= 35 && YearsLeft(p) <= 1 && !p->GetOfertaAceptada();
        });
    });
    c[1075] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        return List(prm, Squad(t), false, [t](CQvnJugador* p) {
            return t->GetRendimientoJugador(p) > 1.1f * t->GetRendimientoOptimoJugador(p);
        });
    });
    c[1076] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        return List(prm, Squad(t), false, [t](CQvnJugador* p) {
            return p->GetSemanasLesionado() == 0 &&
                   t->GetRendimientoJugador(p) < 0.75f * t->GetRendimientoOptimoJugador(p);
        });
    });
    c[1189] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        if (t->IsTratamientoLleno())
            return false;
        for (CQvnJugador* p : Squad(t))
            if (Injured(p) && !t->ContainsJugadorTratamiento(p) && t->GetTitularidadJugador(p) >= 11)
            {
                prm.AddPlayer(p);
                return true;
            }
        return false;
    });
    c[1001] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams& prm, const char* key) {
        return List(prm, Squad(t), true,
                    [key](CQvnJugador* p) { return p->CanPlay(key) && p->GetFormaEfectiva() < 60; });
    });
    c[1170] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams& prm, const char* key) {
        if (CompetitionType(key) != QVN_TIPO_COMPETICION_LIGA)
            return false;
        return List(prm, Starters(t), false, [key](CQvnJugador* p) {
            const SSancion& s = p->GetSancion(key);
            return p->CanPlay(key) && s.reason == 2 && s.amarillas == 4;
        });
    });
    c[1178] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams& prm, const char* key) {
        if (std::strcmp(key, "amistosa") == 0 || CompetitionType(key) == QVN_TIPO_COMPETICION_LIGA)
            return false;
        prm.GetChild("competition")->SetString(key);
        return List(prm, Starters(t), false, [key](CQvnJugador* p) {
            const SSancion& s = p->GetSancion(key);
            return p->CanPlay(key) && s.jornadas == 0 && (s.amarillas == 2 || (s.amarillas == 1 && !s.primer_ciclo));
        });
    });
    c[1174] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams& prm, const char* key) {
        CQvnPartido* f = Fixture();
        CQvnEquipo* visitor = f->GetEquipoVisitante();
        if (f->GetEquipoLocal() != t || !visitor || !(t->GetCalidadMovil() < visitor->GetCalidadMovil()))
            return false;
        return List(prm, LineUp(t, 11, t->GetNumJugadores()), false,
                    [key](CQvnJugador* p) { return p->CanPlay(key) && p->GetRank() == E_RANK_IDOLO; });
    });
    c[1077] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        Players candidates;
        for (CQvnJugador* p : Squad(t))
            if (p->m_bJuvenil)
                candidates.push_back(p);
        for (CQvnJugador* p : Youth(t))
            candidates.push_back(p);
        return List(prm, candidates, false, [](CQvnJugador* p) { return p->GetEdad() >= 20 && FreeOfOffers(p); });
    });
    c[1066] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) { return PayComparison(t, prm); });
    c[11001] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) { return ThinRole(t, prm, false); });
    c[11002] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) { return ThinRole(t, prm, true); });
    c[1086] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        return g_pQvnMain->m_tCalendario.GetSemanaActual() <= 5 && LigaEsStarted() && t->GetFinanzas() &&
               t->GetFinanzas()->GetDineroCaja() < 0;
    });
    c[1049] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        if (!t->m_pStats || t->m_pStats->Get("_multado_estadio") == 0)
            return false;
        CQvnCompeticion* comp = g_pQvnMain->m_tCompeticiones.GetCompeticion(t->m_pStats->Get("_multado_competicion"));
        prm.AddText("COMPETITION", comp ? comp->GetNombre(false).c_str() : "");
        prm.GetChild("money")->SetInt64(t->m_pStats->Get("_multado_estadio"));
        t->m_pStats->Set("_multado_estadio", 0);
        t->m_pStats->Set("_multado_competicion", 0);
        return true;
    });
    c[3007] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        if (!t->m_pStats || t->m_pStats->Get("_oferta_interesante") != 1)
            return false;
        CQvnJugador* p = g_pQvnMain->GetJugador(t->m_pStats->Get("_oferta_interesante_jug"));
        CQvnEquipo* bidder = g_pQvnMain->GetEquipo(t->m_pStats->Get("_oferta_interesante_eq"));
        if (!p || !bidder || p->m_iEquipo != t->m_iId)
            return false;
        prm.AddPlayer(p);
        prm.AddText("TEAM", bidder->m_sNombreLargo.c_str());
        t->m_pStats->Set("_oferta_interesante", 0);
        return true;
    });
    // Squad and staff.
    c[1009] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        return Count(Squad(t), [](CQvnJugador* p) { return p->IsPortero() && !Injured(p); }) == 2;
    });
    c[1024] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) { return t->GetNumJugadores() < 11; });
    c[1053] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) { return NonYouth(t) >= 18 && NonYouth(t) <= 21; });
    c[1054] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) { return NonYouth(t) < 18; });
    c[1055] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) { return NonYouth(t) < 15; });
    c[1056] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) { return NonYouth(t) >= 30; });
    c[1057] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams&, const char* key) {
        const uint32_t squad = CountCanPlay(Squad(t), key);
        return squad <= 14 && squad + CountCanPlay(Youth(t), key) >= 15;
    });
    c[1058] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams&, const char* key) {
        return CountCanPlay(Squad(t), key) + CountCanPlay(Youth(t), key) < 15;
    });
    c[1079] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams&, const char* key) {
        return CountCanPlay(Squad(t), key, 0) == 0 && CountCanPlay(Youth(t), key, 0) > 0;
    });
    c[1080] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams&, const char* key) {
        return CountCanPlay(Squad(t), key, 0) == 0 && CountCanPlay(Youth(t), key, 0) == 0;
    });
    c[1081] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        return Count(Squad(t), [](CQvnJugador* p) { return p->GetPosicion() == 1; }) < 6;
    });
    c[1082] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        return Count(Squad(t), [](CQvnJugador* p) { return p->GetPosicion() == 2; }) < 5;
    });
    c[1083] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        return Count(Squad(t), [](CQvnJugador* p) { return p->GetPosicion() == 3; }) < 3;
    });
    c[1183] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        for (int32_t kind = 0; kind < 6; ++kind)
            if (t->GetNumLanzadores(kind) > 0)
                return false;
        return true;
    });
    c[1184] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        return Count(Squad(t), Injured) > 0 && t->m_arrTratamiento.count == 0;
    });
    c[1014] = OnTeam([](CQvnSIP& sip, CQvnEquipo*, CParams&) {
        CQvnUser* user = sip.GetUser();
        CQvnEmpleado* staff = user->GetEmpleado(0);
        CQvnJObject* level = FindParam(user, "employees", "equipo_tecnico_initial_level");
        const float initial = level ? level->GetFloat() : 0.0f;
        if (!staff || !(staff->GetDatos().calidad < 0.8f) || staff->GetDatos().calidad > initial)
            return false;
        user->GetParam("employees")->GetChild("equipo_tecnico_initial_level")->SetFloat(0.0f);
        return true;
    });
    c[1155] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams&, const char*) {
        CQvnPartido* f = Fixture();
        CQvnEquipo* other = f->GetEquipoLocal() == t ? f->GetEquipoVisitante() : f->GetEquipoLocal();
        return other && t->GetRendimientoTitulares(f) >= other->GetRendimientoTitulares(f) + 0.2f;
    });
    // Habits, money and ratings.
    c[1008] = OnUser([](CQvnSIP&, CQvnUser* u) { return ParamUInt(u, "budget", "red_numbers_weeks") == 4; });
    c[1115] = OnUser([](CQvnSIP&, CQvnUser* u) { return ParamUInt(u, "budget", "red_numbers_weeks") == 10; });
    c[1013] = OnUser([](CQvnSIP&, CQvnUser* u) { return !ParamTrue(u, "screens_entered", QvnScreenName::kVerRival); });
    c[1017] = OnUser([](CQvnSIP&, CQvnUser* u) {
        return !ParamTrue(u, "screens_entered", QvnScreenName::kTacticasPartido) &&
               !ParamTrue(u, "screens_entered", QvnScreenName::kTacticas) && LigaEsStarted();
    });
    c[1018] = OnUser([](CQvnSIP&, CQvnUser* u) {
        if (!LigaEsStarted() || ParamTrue(u, "tactics", "changed_esquemas_personalizados"))
            return false;
        u->GetParam("tactics")->GetChild("changed_esquemas_personalizados")->SetBool(true);
        return true;
    });
    c[1059] = OnUser([](CQvnSIP&, CQvnUser* u) { return !ParamTrue(u, "has_analized"); });
    c[1158] = OnUser(
        [](CQvnSIP&, CQvnUser* u) { return ParamUInt(u, "played_matches") > 20 && !ParamTrue(u, "has_searched"); });
    c[1062] = OnUser([](CQvnSIP&, CQvnUser* u) { return ParamUInt(u, "stadium", "weeks_on_100") > 5; });
    c[1088] = OnFixture([](CQvnSIP& s, CQvnEquipo* t, CParams&, const char*) {
        const int32_t price = t->m_pStadium ? t->m_pStadium->GetPrecioEntrada() : -1;
        return Fixture()->GetEquipoLocal() == t && ParamUInt(s.GetUser(), "stadium", "weeks_under_60") > 2 &&
               price > kPrecioEntradaMin;
    });
    c[1141] = OnFixture([](CQvnSIP&, CQvnEquipo* t, CParams&, const char* key) {
        CQvnCompeticion* comp = g_pQvnMain->m_tCompeticiones.GetCompeticion(key);
        CQvnEquipo* visitor = Fixture()->GetEquipoVisitante();
        if (!comp || comp->m_eTipo != 1 || Fixture()->GetEquipoLocal() != t || !visitor)
            return false;
        const int32_t tier = visitor->GetTipo();
        const int32_t price = t->m_pStadium ? t->m_pStadium->GetPrecioEntrada() : -1;
        return (tier < t->GetTipo() || tier == 0) && comp->GetPosicion(visitor) < 5 && price >= 0 &&
               price < kPrecioEntradaMax;
    });
    c[1089] = OnUser([](CQvnSIP& s, CQvnUser* u) { return u->m_pValoracion && Rating(s, true) > 0.75f; });
    c[1090] = OnUser([](CQvnSIP& s, CQvnUser* u) { return u->m_pValoracion && Rating(s, true) < 0.4f; });
    c[1091] = OnUser([](CQvnSIP& s, CQvnUser* u) { return u->m_pValoracion && Rating(s, false) > 0.7f; });
    c[1092] = OnUser([](CQvnSIP& s, CQvnUser* u) { return u->m_pValoracion && Rating(s, false) < 0.45f; });
    // Calendar.
    c[1153] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        const SLeague l = LeagueOf(t);
        return l.liga && ((t->m_uDivision == 0 && l.week == 30) || (t->m_uDivision == 1 && l.week == 32));
    });
    c[1187] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams&) {
        const SLeague l = LeagueOf(t);
        return l.group && l.group->GetNumJornadas() - l.week == 5;
    });
    c[1142] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        if (LigaEsWeek() < 30)
            return false;
        return List(prm, Squad(t), false, [](CQvnJugador* p) {
            const int32_t played = p->m_pStats ? p->m_pStats->Get("PartidosJugados") : 0;
            return !p->m_bJuvenil && !p->m_bTransferible && played <= 4 && YearsLeft(p) > 1;
        });
    });
    c[1154] = OnTeam([](CQvnSIP& sip, CQvnEquipo* t, CParams& prm) {
        if (LigaEsWeek() != 30 || sip.IsAutomated(QvnScreenName::kPlantilla))
            return false;
        return List(prm, Squad(t), false, [](CQvnJugador* p) {
            return !p->m_bJuvenil && p->GetEquipoCedente() == nullptr && YearsLeft(p) <= 1 && !p->TieneOfertaPropia();
        });
    });
    c[1065] = OnTeam([](CQvnSIP&, CQvnEquipo* t, CParams& prm) {
        const SLeague l = LeagueOf(t);
        // The week test asks for a week of 8 or more that is also week 3: it never holds as it stands.
        if (!l.group || l.week < 8 || l.week > l.group->GetNumJornadas() || l.week != 3)
            return false;
        int32_t threshold = 100;
        switch (t->GetTipo())
        {
        case 0:
        case 4:
        case 7: threshold = 5; break;
        case 1:
        case 5:
        case 8: threshold = 10; break;
        case 2: threshold = 15; break;
        case 3:
        case 6: threshold = 16; break;
        case 9: threshold = 14; break;
        default: break;
        }
        const int32_t rank = l.liga->GetPosicionEquipo(t, static_cast<int32_t>(l.week) - 1);
        if (rank < threshold)
            return false;
        prm.AddTextInt("RANK", rank + 1);
        return true;
    });
    auto lastFriendly = OnFixture([](CQvnSIP&, CQvnEquipo*, CParams&, const char* key) {
        return std::strcmp(key, "amistosa") == 0 && (Fixture()->GetFlags() & 0x4000000u) != 0 &&
               g_pQvnMain->m_tCalendario.GetTemporada() == QvnCalendarPort().GetTemporadaInicial();
    });
    c[1186] = lastFriendly;
    c[1191] = lastFriendly;
    AddLeagueReviews(c);
    c[1060] = [](CQvnSIP&, CParams&) { return false; };
    return c;
}

CQvnJugador* FirstPlayer(CQvnSIP::CMessage& message)
{
    const std::vector<uint32_t> ids = message.params.GetPlayers();
    return ids.empty() || !g_pQvnMain ? nullptr : g_pQvnMain->GetJugador(static_cast<int32_t>(ids[0]));
}

bool MarcarTransferible(CQvnSIP& sip, CQvnSIP::CMessage& message)
{
    CQvnJugador* chosen = FirstPlayer(message);
    CQvnEquipo* team = Team(sip);
    if (!chosen && team)
    {
        int32_t fewest = 0;
        for (CQvnJugador* p : Squad(team))
        {
            if (p->m_bJuvenil || p->m_bTransferible || p->m_bCedible)
                continue;
            const int32_t played = p->m_pStats ? p->m_pStats->Get("PartidosJugados") : 0;
            if (!chosen || played < fewest || (played == fewest && p->m_iRescision > chosen->m_iRescision))
            {
                chosen = p;
                fewest = played;
            }
        }
    }
    if (!chosen)
        return false;
    chosen->SetTransferible(true);
    return true;
}

bool AumentarSueldo(CQvnSIP&, CQvnSIP::CMessage& message)
{
    CQvnJObject* fichas = QvnCompSaved::Find(&message.params, "ficha");
    for (uint32_t id : message.params.GetPlayers())
    {
        CQvnJugador* p = g_pQvnMain ? g_pQvnMain->GetJugador(static_cast<int32_t>(id)) : nullptr;
        CQvnJObject* amount = fichas ? fichas->FindChild(id) : nullptr;
        if (p && amount)
            p->m_iFicha = amount->GetInt64();
    }
    return true;
}

bool PromocionarPOR(CQvnSIP& sip, CQvnSIP::CMessage&)
{
    CQvnEquipo* team = Team(sip);
    if (!team)
        return false;
    const char* key = Fixture() ? FixtureKey() : "amistosa";
    Players keepers;
    for (CQvnJugador* p : Youth(team))
        if (p->GetPosicion() == 0 && p->CanPlay(key))
            keepers.push_back(p);
    if (keepers.empty())
        return false;
    auto quality = [](CQvnJugador* p) { return p->GetCalidad(0x40000); };
    std::stable_sort(keepers.begin(), keepers.end(), [&](CQvnJugador* a, CQvnJugador* b) {
        if (quality(a) != quality(b))
            return quality(a) > quality(b);
        if (!(a->m_sNombreC == b->m_sNombreC))
            return b->m_sNombreC < a->m_sNombreC;
        return a->m_uId > b->m_uId;
    });
    CQvnJugador* best = keepers.front();
    best->SetEquipo(team->m_iId, false, nullptr, false);
    if (CQvnJugador* first = team->GetJugadorPorTitularidad(0))
        team->SwapTitularidades(best, first);
    return true;
}

// The competition of the team's next fixture; a friendly when it has none.
CQvEString NextCompetition(CQvnEquipo* team)
{
    CQvnPartido* next = g_pQvnMain ? g_pQvnMain->GetNextPartido(team) : nullptr;
    return next ? next->GetCompeticion() : CQvEString("amistosa");
}

// The listed players who still play for the team.
Players ListedOf(CQvnEquipo* team, CQvnSIP::CMessage& message)
{
    Players out;
    for (uint32_t id : message.params.GetPlayers())
    {
        CQvnJugador* p = g_pQvnMain ? g_pQvnMain->GetJugador(static_cast<int32_t>(id)) : nullptr;
        if (p && team->GetTitularidadJugador(p) >= 0)
            out.push_back(p);
    }
    return out;
}

// The technical staff's replacement for a player among squad positions
// [from, end) or, with youth, among the youth squad; a youngster chosen
// joins the first team.
CQvnJugador* Replacement(CQvnEquipo* team, CQvnJugador* p, uint32_t from, bool youth, bool anyPlayer,
                         const CQvEString& key)
{
    TQvEDArray<CQvnJugador*> range;
    if (youth)
        range = team->m_arrJuveniles;
    else
        for (CQvnJugador* q : LineUp(team, from, team->GetNumJugadores()))
            range.Append(q);
    const uint32_t k = CQvnEmpleadoEquipoTecnico::ElegirSustituto(p, range, team, key.c_str(), anyPlayer);
    if (k >= range.count)
        return nullptr;
    CQvnJugador* found = range[k];
    if (youth)
        found->SetEquipo(team->m_iId, false, nullptr, false);
    return found;
}

// Swaps a player with the staff's choice from beyond the substitutes or,
// failing that, from the youth squad.
void ReplaceFromBeyondBench(CQvnEquipo* team, CQvnJugador* p, uint32_t subs, const CQvEString& key)
{
    CQvnJugador* r = Replacement(team, p, subs + 11, false, false, key);
    if (!r)
        r = Replacement(team, p, 0, true, true, key);
    if (r)
        team->SwapTitularidades(p, r);
}

// Runs a replacement for each listed player of the manager's team, against
// the competition of its next fixture and its number of substitutes.
template <typename F> bool ForEachListed(CQvnSIP& sip, CQvnSIP::CMessage& message, F replace)
{
    CQvnEquipo* team = Team(sip);
    if (!team)
        return false;
    const CQvEString key = NextCompetition(team);
    for (CQvnJugador* p : ListedOf(team, message))
        replace(team, p, team->GetNumJugadoresSuplentes(), key);
    return true;
}

bool ReemplazarJugador(CQvnSIP& sip, CQvnSIP::CMessage& message)
{
    return ForEachListed(sip, message, [](CQvnEquipo* team, CQvnJugador* p, uint32_t subs, const CQvEString& key) {
        CQvnJugador* r = nullptr;
        for (const bool anyPlayer : {false, true})
        {
            if (!r && team->GetNumJugadores() >= 12)
                r = Replacement(team, p, 11, false, anyPlayer, key);
            if (!r)
                r = Replacement(team, p, 0, true, anyPlayer, key);
        }
        if (!r)
            return;
        team->SwapTitularidades(p, r);
        // Now among the substitutes: someone from beyond them takes that seat.
        const int32_t at = team->GetTitularidadJugador(p);
        if (at >= 0 && static_cast<uint32_t>(at) < subs + 11)
            ReplaceFromBeyondBench(team, p, subs, key);
    });
}

bool ReemplazarSuplente(CQvnSIP& sip, CQvnSIP::CMessage& message)
{
    return ForEachListed(sip, message, ReplaceFromBeyondBench);
}

} // namespace

int32_t QvnPrecioEntradaAnterior(int32_t price)
{
    constexpr int32_t kStep = 10;
    if (price <= kPrecioEntradaMin)
        return price;
    if (price > kPrecioEntradaMax)
        return kPrecioEntradaMax;
    return ((price - 1) / kStep) * kStep;
}

namespace {

CQvnJugador* FirstListed(CQvnSIP::CMessage& m)
{
    const std::vector<uint32_t> players = m.params.GetPlayers();
    return players.empty() || !g_pQvnMain ? nullptr : g_pQvnMain->GetJugador(static_cast<int32_t>(players.front()));
}

// The offer window for the first listed player, unless a new offer finds every slot taken.
bool HacerOferta(CQvnSIP& sip, CQvnSIP::CMessage& m)
{
    CQvnJugador* p = FirstListed(m);
    CQvnEquipo* team = Team(sip);
    if (!p || !team)
        return false;
    CQvnOferta* existing = team->GetOfertaJugador(p, true);
    if (!existing && CQvnEmpleadoDirectorDeportivo::GetNumAnalisis(team) +
                             CQvnEmpleadoDirectorDeportivo::GetNumOfertasAbiertas(team) >
                         6)
    {
        CQvnSIP::ShowDialog(CQvEString(Translate("WIN_PLAYER_OFERTA_NOSLOT")), 3);
        return false;
    }
    QvnTransferView().OpenOfferWindow(p, existing);
    return true;
}

std::map<CQvEString, CQvnSIP::FAction> BuildActions()
{
    std::map<CQvEString, CQvnSIP::FAction> a;
    a[CQvEString("ReemplazarJugador")] = ReemplazarJugador;
    a[CQvEString("ReemplazarSuplente")] = ReemplazarSuplente;
    a[CQvEString("EntrenarJugador")] = [](CQvnSIP&, CQvnSIP::CMessage& m) {
        for (uint32_t id : m.params.GetPlayers())
            if (g_pQvnMain)
                g_pQvnMain->GetJugador(static_cast<int32_t>(id));
        return true;
    };
    a[CQvEString("HacerOferta")] = HacerOferta;
    a[CQvEString("VerOferta")] = [](CQvnSIP&, CQvnSIP::CMessage& m) {
        CQvnJugador* p = FirstListed(m);
        if (p)
            QvnTransferView().OpenOffersList(p);
        return p != nullptr;
    };
    a[CQvEString("VerFicha")] = [](CQvnSIP&, CQvnSIP::CMessage& m) {
        CQvnJugador* p = FirstListed(m);
        if (p)
            QvnTransferView().OpenPlayerCard(p);
        return p != nullptr;
    };
    a[CQvEString("ShowOverlay")] = [](CQvnSIP&, CQvnSIP::CMessage&) {
        return QvnHelpOverlay().ToggleCurrentScreenHelp();
    };
    a[CQvEString("GameOver")] = [](CQvnSIP& sip, CQvnSIP::CMessage&) {
        if (!g_pQvnMain)
            return true;
        if (sip.GetUser() && sip.GetUser()->m_bDesafio)
            g_pQvnMain->ProcessGameOver(sip.GetUser());
        else
            g_pQvnMain->GoToScreen(QvnScreenName::kGameOver);
        return true;
    };
    a[CQvEString("CerrarAsistente")] = [](CQvnSIP&, CQvnSIP::CMessage&) { return true; };
    a[CQvEString("PromocionarPOR")] = PromocionarPOR;
    a[CQvEString("AumentarSueldo")] = AumentarSueldo;
    a[CQvEString("MarcarTransferible")] = MarcarTransferible;
    // The sporting director prepares each renewal without a message of his own.
    a[CQvEString("Renovar")] = [](CQvnSIP& sip, CQvnSIP::CMessage& m) {
        CQvnEquipo* team = Team(sip);
        if (!team)
            return false;
        for (uint32_t id : m.params.GetPlayers())
            if (CQvnJugador* p = g_pQvnMain ? g_pQvnMain->GetJugador(static_cast<int32_t>(id)) : nullptr)
                CQvnEmpleadoDirectorDeportivo::RenovarContrato(team, p, true);
        return true;
    };
    a[CQvEString("ContratarJuvenil")] = a[CQvEString("Renovar")];
    a[CQvEString("ReducirPrecioEntrada")] = [](CQvnSIP& sip, CQvnSIP::CMessage&) {
        CQvnEquipo* team = Team(sip);
        CQvnStadium* stadium = team ? team->m_pStadium : nullptr;
        // A price that cannot be read yet is left alone.
        if (stadium && stadium->GetPrecioEntrada() >= 0)
            stadium->SetPrecioEntrada(QvnPrecioEntradaAnterior(stadium->GetPrecioEntrada()));
        return true;
    };
    return a;
}
} // namespace

const std::map<uint32_t, CQvnSIP::FCondition>& CQvnSIP::GetConditions()
{
    static const std::map<uint32_t, FCondition> s_conditions = BuildConditions();
    return s_conditions;
}

const std::map<uint32_t, std::function<void(CQvnUser*)>>& CQvnSIP::GetResetOperations()
{
    static const std::map<uint32_t, std::function<void(CQvnUser*)>> s_resets = [] {
        auto remove = [](const char* a, const char* b) {
            return [a, b](CQvnUser* user) {
                if (CQvnJObject* node = FindParam(user, a))
                    node->RemoveChild(b);
            };
        };
        std::map<uint32_t, std::function<void(CQvnUser*)>> r;
        r[1093] = remove("league", "eval_day_points");
        r[1108] = remove("league", "far_from_first");
        r[1110] = remove("league", "distance_from_first");
        r[1113] = remove("league", "distance_from_first2");
        r[1115] = remove("budget", "red_numbers_weeks");
        return r;
    }();
    return s_resets;
}

const std::map<CQvEString, CQvnSIP::FAction>& CQvnSIP::GetActions()
{
    static const std::map<CQvEString, FAction> s_actions = BuildActions();
    return s_actions;
}

bool CQvnSIP::HasScreen(const char* screen) const
{
    const CQvEString name(screen ? screen : "");
    return std::find(m_arrVisitedScreens.begin(), m_arrVisitedScreens.end(), name) != m_arrVisitedScreens.end();
}

int32_t CQvnSIP::EvalMessages(const char* screen, bool onlyStoppers)
{
    const CQvEString name(screen);
    const bool visited =
        std::find(m_arrVisitedScreens.begin(), m_arrVisitedScreens.end(), name) != m_arrVisitedScreens.end();
    const bool firstMatchDayVisit = !visited && name == QvnScreenName::kDiaPartido;
    if (firstMatchDayVisit)
        RunAutomatic();
    if (!visited)
        m_arrVisitedScreens.push_back(name);
    const std::vector<uint32_t>* list = GetCheckList(screen);
    if (!list)
        return 0;
    const uint32_t played = GetPlayedMatches();
    // The list is copied: a condition's action may not change it, but the tables are shared.
    const std::vector<uint32_t> ids = *list;
    for (uint32_t id : ids)
    {
        const SMessageDef& def = GetDefinition(id);
        if (IsInCooldown(id) || played < def.espera)
            continue;
        const bool blocking = def.tipo == E_STOPPER || def.tipo == E_GAMEOVER;
        if (blocking || (!onlyStoppers && !visited))
            EvalMessage(id);
    }
    if (firstMatchDayVisit)
    {
        for (size_t i = 0; i < m_arrMessages.size();)
        {
            CMessage& m = m_arrMessages[i];
            const SMessageDef& def = m.GetDefinition();
            const bool resolved =
                std::find(std::begin(kAutoResolved), std::end(kAutoResolved), m.id) != std::end(kAutoResolved);
            if (resolved && IsAutomated(def.pantalla.c_str()) && !def.accion.IsEmpty())
            {
                // The handler may raise or withdraw messages: take this one out
                // first and run it on a copy.
                CMessage copy = m;
                const CQvEString action = def.accion;
                m_arrMessages.erase(m_arrMessages.begin() + static_cast<std::ptrdiff_t>(i));
                RunAction(action, copy);
                continue;
            }
            ++i;
        }
    }
    // The automatic debug run answers what would stop it and drops advice.
    // Only the messages queued now: an action may queue others.
    if (g_pQvnMain && g_pQvnMain->IsFastDebug())
        for (size_t i = 0, left = m_arrMessages.size(); left > 0 && i < m_arrMessages.size(); --left)
        {
            const SMessageDef& def = m_arrMessages[i].GetDefinition();
            const bool blocking = def.tipo == E_STOPPER || def.tipo == E_GAMEOVER;
            if (blocking && !def.accion.IsEmpty())
            {
                CMessage copy = m_arrMessages[i];
                const CQvEString action = def.accion;
                m_arrMessages.erase(m_arrMessages.begin() + static_cast<std::ptrdiff_t>(i));
                RunAction(action, copy);
                continue;
            }
            if (def.tipo == E_DESTACADO)
            {
                m_arrMessages.erase(m_arrMessages.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
    for (size_t i = 0; i < m_arrMessages.size(); ++i)
        TracePrintf("%s: Msg[%d]: %s", "CQvnSIP::EvalMessages", static_cast<int32_t>(i),
                    m_arrMessages[i].textShort.c_str());
    return 0;
}

bool CQvnSIP::EvalMessage(uint32_t id)
{
    if (IsInCooldown(id))
        return false;
    const auto it = GetConditions().find(id);
    if (it == GetConditions().end())
        return false;
    const SMessageDef& def = GetDefinition(id);
    CParams params;
    if (!it->second(*this, params))
    {
        if (def.tipo == E_STOPPER || def.tipo == E_GAMEOVER)
            RemoveMessagesById(id);
        return false;
    }
    const std::vector<uint32_t> players = params.GetPlayers();
    if (players.size() < 2 || (params.IsPlural() && def.tipo != E_TUTORIAL && def.tipo != E_JUGADOR))
    {
        AddMessage(id, params, true);
        return true;
    }
    for (uint32_t player : players)
    {
        CParams one(params);
        one.RemoveChild("players");
        one.AddPlayerId(player);
        AddMessage(id, one, true);
    }
    return true;
}

bool CQvnSIP::GetGameOverText(CQvEString& text)
{
    CQvnSIP probe(g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr);
    return probe.CheckGameOver(text);
}

bool CQvnSIP::CheckGameOver(CQvEString& text)
{
    const std::vector<uint32_t>* list = GetCheckList(QvnScreenName::kDiaPartido);
    if (!list)
        return false;
    for (uint32_t id : *list)
    {
        const auto it = GetConditions().find(id);
        if (GetDefinition(id).tipo != E_GAMEOVER || it == GetConditions().end())
            continue;
        CParams params;
        if (it->second(*this, params))
        {
            text = Translate(CQvEString::FromFormat("SIP_MSG_LONG_%u_0", id).c_str());
            return true;
        }
    }
    return false;
}

void CQvnSIP::ResetConditionFlags(CQvnUser* user)
{
    if (!user && g_pQvnMain)
        user = g_pQvnMain->GetCurrentUser();
    if (!user)
        return;
    for (const auto& [id, reset] : GetResetOperations())
        reset(user);
}

void CQvnSIP::RunAction(const CQvEString& name, CMessage& message)
{
    const SMessageDef& def = message.GetDefinition();
    if (!(name == def.accion) && !(name == def.accion2))
        return;
    const auto it = GetActions().find(name);
    if (it != GetActions().end())
        it->second(*this, message);
}

void CQvnSIP::RunAutomatic()
{
    if (!g_pQvnMain)
        return;
    // A task may hand a screen back to the manager: the list is copied first.
    const std::vector<CQvEString> screens = m_arrAutomatedScreens;
    for (const CQvEString& name : screens)
        if (IQvnScreen* screen = g_pQvnMain->GetScreen(name))
            screen->RunAutomatedTask(m_pUser);
}

const char* CQvnSIP::GetStaffPicture(int32_t category)
{
    static const char* const kPictures[] = {"empleados\\tecnico", "empleados\\fisico", "empleados\\medico",
                                            "empleados\\deportivo", "empleados\\directiva"};
    return (category >= 0 && category < 5) ? kPictures[category] : kPictures[0];
}
