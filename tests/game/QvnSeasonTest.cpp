// A whole season of the sample world, its scripts loaded, day by day through
// the day loop, with one manager whose matches are simulated as the
// pre-match screen does: every competition plays out, the season ends on its
// last day and the next one starts clean and plays out too; a game saved in
// mid-season loads back, saves again to the same file and goes on to the same
// results as the game that kept running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/QvnLua.h"
#include "Lua/QvnStats.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "club/offers/QvnOferta.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnSaveHeader.h"
#include "game/QvnUser.h"
#include "game/SeasonFigures.h"
#include "game/SeasonWorld.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "matchsim/QvnPartido.h"
#include "support/FileFixtures.h"
#include "support/SaveCompare.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {
const std::string kGameSeason = QV_TEST_FIXTURES + "/../../game";

class QvnSeasonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_home.Host("Documents"));
        CQvEventManager::Init();
        CQvETranslateTable::Get().Clear();
        ReadTranslateTable((kGameSeason + "/text/TranslateTable.esp").c_str());
        CQvEFileManager::PushDirectory(kGameSeason.c_str());
        g_pQvnMain = &m_main;
        // The sample world's scripts, loaded as the game's start loads them:
        // statistics and traits live there and travel with the saved game.
        g_pLuaVM = new CQvnLua;
        g_pLuaVM->Init("scripts");
        CLuaVM::RegisterExposedFunctions();
        m_main.LoadGlobalVars();
        g_pLuaVM->LoadScripts("", false);
        m_main.m_tCompeticiones.CreateCompeticiones();
        g_RandomState = 20121;
        QvSRand(20121);
        m_main.StartNewGame();
        auto* user = new CQvnUser();
        user->m_sName = "Ana Gil";
        ASSERT_TRUE(user->SetEquipo(m_main.GetEquipo(1001)));
        m_main.GetEquipo(1001)->SetUserManaged();
        m_main.m_vecUsers.push_back(user);
        // He puts his squad's last footballers with a long enough contract on
        // the loan list.
        CQvnEquipo* club = m_main.GetEquipo(1001);
        int listed = 0;
        for (uint32_t i = club->m_arrJugadores.count; i-- > 11 && listed < 4;)
            if (CQvnJugador* j = club->m_arrJugadores[i]; j->GetYearsContrato() >= 2 && !j->m_bJuvenil)
            {
                j->SetCedible(true);
                ++listed;
            }
    }
    void TearDown() override
    {
        CQvEventManager::GetEvent<CQvProperties>("WeekChange")->Unsubscribe(this);
        CQvEventManager::GetEvent<CQvProperties>("StartTemporada")->Unsubscribe(this);
        CQvEFileManager::PopDirectory();
        CQvnProfile::InvalidateList();
        g_pQvnMain = nullptr;
        delete g_pLuaVM;
        g_pLuaVM = nullptr;
    }

    // Runs the day loop as the screens would: every screen it asks for is
    // left at once with the continue action, until `stop` holds or the loop
    // asks for the season's end screen. False when the loop stalls.
    template <class Stop> bool Advance(Stop stop)
    {
        for (int guard = 0; guard < 20000; ++guard)
        {
            if (stop())
                return true;
            const CQvnDate before = m_main.m_tCalendario.GetDiaActual();
            // The manager's match day: counted as the match-day screen counts
            // it, simulated as the pre-match screen can, with the line-up his
            // assistant proposes.
            if (m_main.m_sNextScreen == "Scr_Cortinilla" && m_main.m_pPartidoActual &&
                m_main.m_pPartidoActual->GetEstado() != 5)
            {
                for (const char* counter : {"played_matches", "played_matches_season"})
                {
                    CQvnJObject* played = m_main.m_vecUsers[0]->GetParam(counter);
                    played->SetUInt(played->GetUInt() + 1);
                }
                CQvnPartido* partido = m_main.m_pPartidoActual;
                for (CQvnEquipo* e : {partido->GetEquipoLocal(), partido->GetEquipoVisitante()})
                    if (e && e->IsUserManaged())
                        CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(e, partido->GetCompeticion().c_str());
                partido->PrePartidoActions();
                partido->PlayNonInteractiveMatch();
                partido->CalcularPuntuaciones();
                partido->PostPartidoActions();
                ++m_iManagerMatches;
            }
            LendAsked();
            if (m_bNoteSuspended)
                NoteSuspended();
            m_main.m_sNextScreen.Clear();
            m_main.RunDayLoop();
            ++m_iRuns;
            if (m_main.m_sNextScreen == "Scr_FinalTemporada" || m_main.m_sNextScreen == "Scr_GameOver")
                return true;
            if (m_main.m_sNextScreen.IsEmpty() && before == m_main.m_tCalendario.GetDiaActual() &&
                m_main.m_lstEventos.empty())
                return false;
        }
        return false;
    }

    // The manager lends every footballer of his loan list that a club asks
    // for, as he would from the offers window.
    void LendAsked()
    {
        const TQvEDArray<CQvnJugador*> squad = m_main.GetEquipo(1001)->m_arrJugadores;
        for (CQvnJugador* j : squad)
            for (CQvnOferta* o : j->m_arrOfertas)
                if (o->m_bCesion && !o->m_bAnalisis && o->m_iState == CQvnOferta::STATE_EVAL_EQUIPO)
                {
                    o->ResponderEquipo(true);
                    break;
                }
    }

    // The footballers suspended in its competition, for every fixture of
    // today and tomorrow still to play, as the day loop is about to run: a
    // suspension changes only with a match of the club in that competition.
    void NoteSuspended()
    {
        const CQvnDate today = m_main.m_tCalendario.GetDiaActual();
        CQvnDate tomorrow = today;
        tomorrow.AddToDay(1);
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            const CQvnPartido* p = CQvnPartido::Get(i);
            if (!p || p->GetEstado() == 5 || p->GetFecha() < today || tomorrow < p->GetFecha() ||
                p->GetCompeticion() == "amistosa")
                continue;
            std::set<const CQvnJugador*>& out = m_suspended[i];
            out.clear();
            for (CQvnEquipo* e : {p->GetEquipoLocal(), p->GetEquipoVisitante()})
                if (e)
                    for (CQvnJugador* j : e->m_arrJugadores)
                        if (const SSancion* s = j->GetSancionLeida(p->GetCompeticion().c_str()); s && s->jornadas > 0)
                            out.insert(j);
        }
    }

    // Each competition's champion, by key.
    std::map<std::string, int32_t> Champions()
    {
        std::map<std::string, int32_t> out;
        for (CQvnCompeticion* c = m_main.m_tCompeticiones.GetFirst(); c; c = m_main.m_tCompeticiones.GetNext())
        {
            CQvnEquipo* champion = c->GetCampeon();
            out[c->m_sNombre.c_str()] = champion ? champion->m_iId : -1;
        }
        return out;
    }

    // Both generators of the game from one seed, as a run that starts anew.
    static void Reseed()
    {
        g_RandomState = 777;
        QvSRand(777);
    }

    // Nothing waits in the day loop but the screen it asked for: a point at
    // which the player can save.
    bool Quiet() const { return m_main.m_lstEventos.empty() && m_main.m_sNextScreen != "Scr_Cortinilla"; }

    static std::vector<int32_t> Scores() { return CSeasonWorld::Scores(); }

    // The season's end screen's continue: the next season is set up.
    void ContinueSeason()
    {
        for (CQvnUser* user : m_main.m_vecUsers)
            m_main.PushEvento(QVN_MAINEVENT_CHECK_DESPIDOS, user, 0, 0);
        m_main.PushEvento(QVN_MAINEVENT_NEW_TEMPORADA, nullptr, 0, 0);
        m_main.PushEvento(QVN_MAINEVENT_START_TEMPORADA, nullptr, 0, 0);
        m_main.PushEvento(QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION, nullptr, 0, 0);
    }

    // The leagues' tables and every club's squad with its footballers'
    // changing state, a line for each table and club.
    std::vector<std::string> Tabla()
    {
        std::vector<std::string> out;
        for (CQvnCompeticion* c = m_main.m_tCompeticiones.GetFirst(); c; c = m_main.m_tCompeticiones.GetNext())
            if (auto* liga = dynamic_cast<CQvnLiga*>(c))
                for (const auto& group : liga->m_arrGrupos)
                {
                    std::string line = c->m_sNombre.c_str();
                    for (const CQvnEquipo* team : group->m_vEquipos)
                        line += " " + std::to_string(team->m_iId);
                    out.push_back(line);
                }
        for (const auto& [id, team] : m_main.m_mapEquipos)
        {
            std::string club = std::to_string(id) + ":";
            // A healed footballer's days left below zero come back as none:
            // the saved game keeps only days still to come.
            for (CQvnJugador* j : team->m_arrJugadores)
            {
                char line[200];
                std::snprintf(line, sizeof line, " %u/%.3f/%.3f/%u/%d/%.2f/%d/%d", j->m_uId,
                              static_cast<double>(j->m_tMoral.valor), static_cast<double>(j->m_tCansancio.m_fCansancio),
                              static_cast<unsigned>(j->m_tEstadoForma.m_uValorEstadoForma), j->m_iLesion,
                              static_cast<double>(std::max(j->m_fSemanasLesionado, 0.0f)),
                              static_cast<int>(j->m_aParametros[E_PARAM_TIRO].act),
                              j->m_pStats->Get("PartidosJugados"));
                club += line;
            }
            out.push_back(club);
        }
        return out;
    }

    // Each Monday: the footballers of computer clubs injured for the whole
    // week (read without bringing their injuries up to date, which would
    // change the game), and whether any of them started a match of the
    // week before.
    void CheckInjuredStarters(const CQvnDate& monday)
    {
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            const CQvnPartido* p = CQvnPartido::Get(i);
            if (!p || p->GetEstado() != 5 || !p->GetPrimeraParte() || !m_monday.IsValidDate() ||
                p->GetFecha() < m_monday || !(p->GetFecha() < monday))
                continue;
            for (bool local : {true, false})
                for (CQvnJugador* j : p->GetPrimeraParte()->GetTitularesInicio(local))
                    if (m_injured.count(j))
                        ++m_iInjuredStarters;
        }
        m_injured.clear();
        m_monday = monday;
        for (const auto& [id, team] : m_main.m_mapEquipos)
            if (!team->IsUserManaged())
                for (CQvnJugador* j : team->m_arrJugadores)
                    if (j->m_fSemanasLesionado - static_cast<float>(monday.DiffDays(j->m_tLastUpdateLesion)) > 21.0f)
                        m_injured.insert(j);
    }

    // What a season start finds left over from the season before.
    struct SLeftOver
    {
        int footballers = 0, stats = 0, suspensions = 0, form = 0, ratings = 0, fatigue = 0, clubs = 0;
        std::string first;
        void Note(int& count, const std::string& what)
        {
            if (++count == 1 && first.empty())
                first = what;
        }
    };

    // Every squad footballer, the free agents included, and every club
    // after the clubs' season start.
    SLeftOver CheckSeasonStart()
    {
        SLeftOver left;
        std::vector<CQvnEquipo*> clubs{m_main.m_pEquipoLibres};
        for (const auto& [id, team] : m_main.m_mapEquipos)
        {
            clubs.push_back(team);
            if (team->m_iPartidosJugados != 0)
                left.Note(left.clubs,
                          "club " + std::to_string(id) + " played " + std::to_string(team->m_iPartidosJugados));
        }
        for (CQvnEquipo* club : clubs)
            for (CQvnJugador* j : club->m_arrJugadores)
            {
                ++left.footballers;
                const std::string who = "footballer " + std::to_string(j->m_uId);
                for (const char* key : {"PartidosJugados", "Goles", "Amarillas", "Rojas", "PartidosLigaJugados"})
                    if (j->m_pStats && j->m_pStats->Get(key) != 0)
                        left.Note(left.stats, who + " " + key + " " + std::to_string(j->m_pStats->Get(key)));
                if (!j->m_mapSanciones.empty())
                    left.Note(left.suspensions, who + " suspended");
                // A new form of 68 to 72, 5 less for the fragile, and no training.
                const uint32_t forma = j->m_tEstadoForma.m_uValorEstadoForma;
                if (forma < 63 || forma > 72 || j->m_tEstadoForma.m_bEntrenando)
                    left.Note(left.form, who + " form " + std::to_string(forma));
                if (j->m_tPuntuacion.GetCalificacionMedia() || j->m_tPuntuacion.GetPuntuacion(true, 1) != 0)
                    left.Note(left.ratings, who + " rated");
                if (!std::isfinite(j->m_tCansancio.m_fCansancio) || j->m_tCansancio.m_fCansancio < 0.0f)
                    left.Note(left.fatigue, who + " fatigue");
            }
        return left;
    }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
    CQvnMain m_main;
    int m_iRuns = 0;
    int m_iManagerMatches = 0;
    int m_iInjuredStarters = 0;
    std::set<const CQvnJugador*> m_injured;
    bool m_bNoteSuspended = true;
    std::map<int32_t, std::set<const CQvnJugador*>> m_suspended; // by fixture
    CQvnDate m_monday;
};

// The European competitions: each qualifies the count its draw needs, is
// drawn and is played to a champion in every season, not only in the one
// whose pots the definitions give.
struct SEuropean
{
    const char* key;
    size_t clubs; // the draw's count
    int fixtures; // groups of four in home and away games, then the knock-out
};
// Cup: 8 groups, a round of 16 on; league: 12 groups, a round of 32 on; the
// super cup: one match of the two holders.
const SEuropean kEuropean[] = {
    {"copa_europa", 32, 8 * 12 + (8 + 4 + 2) * 2 + 1},
    {"liga_europa", 48, 12 * 12 + (16 + 8 + 4 + 2) * 2 + 1},
    {"supercopa_europa", 0, 1},
};

// Played fixtures of a competition dated in the season that starts in July
// of `year`.
int PlayedIn(const char* key, int32_t year)
{
    const CQvnDate from(1, 7, year), to(1, 7, year + 1);
    int n = 0;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (const CQvnPartido* p = CQvnPartido::Get(i);
            p && p->GetEstado() == 5 && p->GetCompeticion() == key && !(p->GetFecha() < from) && p->GetFecha() < to)
            ++n;
    return n;
}

// Cards a league match in the season that starts in July of `year`.
void PrintCards(CQvnMain& main, int32_t year)
{
    const CQvnDate from(1, 7, year), to(1, 7, year + 1);
    int matches = 0, yellow = 0, red = 0;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
    {
        const CQvnPartido* p = CQvnPartido::Get(i);
        if (!p || p->GetEstado() != 5 || p->GetFecha() < from || !(p->GetFecha() < to))
            continue;
        const CQvnCompeticion* c = main.m_tCompeticiones.GetCompeticion(p->GetCompeticion().c_str());
        if (!c || c->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
            continue;
        ++matches;
        for (bool home : {true, false})
        {
            yellow += static_cast<int>(p->GetAmarillas(home).size());
            red += static_cast<int>(p->GetRojas(home).size());
        }
    }
    if (matches)
        std::printf("season %d: %d league matches, %.2f yellow and %.3f red cards a match\n", year, matches,
                    static_cast<double>(yellow) / matches, static_cast<double>(red) / matches);
}

// The market's loans as the weeks see them: footballers on a loan list, loan
// requests made and loans that began.
struct SLoans
{
    std::map<uint32_t, int32_t> lender;
    std::set<const CQvnOferta*> requests;
    int listed = 0, begun = 0;

    void Week(CQvnMain& main)
    {
        int now = 0;
        for (const auto& [id, j] : main.m_mapJugadores)
        {
            now += j->m_bCedible ? 1 : 0;
            for (const CQvnOferta* o : j->m_arrOfertas)
                if (o->m_bCesion && !o->m_bAnalisis)
                    requests.insert(o);
            int32_t& before = lender[j->m_uId];
            begun += before == 0 && j->m_iCedente != 0 ? 1 : 0;
            before = j->m_iCedente;
        }
        listed = std::max(listed, now);
    }
    void Print(int32_t year)
    {
        std::printf("season %d: at most %d footballers on loan lists in a week, %zu loan requests, %d loans begun\n",
                    year, listed, requests.size(), begun);
        listed = begun = 0;
        requests.clear();
    }
};

// A season just ended (the `season`th of the game, from 0, starting in July
// of `year`): the manager's record holds it, every European competition was
// drawn in full and played to a champion, and no club played both.
void ExpectEuropeanSeason(CQvnMain& main, int32_t year, int season)
{
    ASSERT_STREQ(main.m_sNextScreen.c_str(), "Scr_FinalTemporada") << "season " << season;
    ASSERT_EQ(main.m_tCalendario.GetTemporada(), year);
    ExpectManagerRecord(main, year, true);
    PrintCards(main, year);
    for (const SEuropean& e : kEuropean)
    {
        CQvnCompeticion* c = main.m_tCompeticiones.GetCompeticion(e.key);
        ASSERT_NE(c, nullptr) << e.key;
        SCOPED_TRACE(std::string(e.key) + " in season " + std::to_string(season));
        EXPECT_TRUE(c->m_bStarted);
        EXPECT_TRUE(c->m_bFinished);
        EXPECT_NE(c->GetCampeon(), nullptr);
        EXPECT_EQ(PlayedIn(e.key, year), e.fixtures);
        if (!e.clubs)
            continue;
        std::vector<CQvnEquipo*> clubs;
        c->GetEquipos(clubs);
        EXPECT_EQ(clubs.size(), e.clubs);
        EXPECT_EQ(std::set<CQvnEquipo*>(clubs.begin(), clubs.end()).size(), e.clubs) << "a club drawn twice";
    }
    std::vector<CQvnEquipo*> cup, league;
    main.m_tCompeticiones.GetCompeticion("copa_europa")->GetEquipos(cup);
    main.m_tCompeticiones.GetCompeticion("liga_europa")->GetEquipos(league);
    for (CQvnEquipo* team : league)
        EXPECT_EQ(std::count(cup.begin(), cup.end(), team), 0) << team->m_iId << " in season " << season;
}
} // namespace

// One run serves five checks, to keep the sanitizer build's time down: the
// season plays out; a game saved in the European knock-outs, loaded back and
// continued with the same seeds reaches the same results as the game that
// kept running; the next season starts with every club's and footballer's
// season record clean; that second season plays out within the bands; and in
// each of three seasons every European competition is drawn in full and
// played out, and the season goes into the manager's career record.
TEST_F(QvnSeasonTest, AWholeSeasonPlaysOutAGameSavedOnTheWayEndsTheSameAndTheNextTwoPlayOutFromACleanStart)
{
    SLoans loans;
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->SubscribeFn(this, [&](const CQvProperties&) {
        loans.Week(m_main);
    });
    std::vector<CQvnDate> days;
    bool recording = true;
    // Every footballer's club and loan, his attributes at the start, the
    // offers of the week before (a club that signs him with one paid its
    // fee), and the weeks that found a fatigue or form that is not a number.
    struct SClub
    {
        int32_t equipo;
        int32_t cedente;
    };
    std::map<uint32_t, SClub> clubs;
    std::map<uint32_t, std::pair<uint32_t, int32_t>> start; // age, sum of five attributes
    struct SMes
    {
        int offered = 0, withFee = 0, other = 0, loans = 0;
        int64_t fees = 0;
    };
    std::map<int32_t, SMes> moves;                           // by month
    std::map<std::pair<uint32_t, uint32_t>, int64_t> offers; // footballer, buying club: fee
    std::vector<double> feeShares;                           // each fee over the buyer's budget
    int nonFinite = 0;
    float maxFatigue = 0.0f;
    uint32_t maxMorale = 0;
    auto sumaAtributos = [](CQvnJugador* j) {
        int32_t s = 0;
        for (int k : {E_PARAM_VELOCIDAD, E_PARAM_PASE, E_PARAM_REGATE, E_PARAM_TIRO, E_PARAM_DEFENSA})
            s += j->m_aParametros[k].act;
        return s;
    };
    for (const auto& [id, team] : m_main.m_mapEquipos)
        for (CQvnJugador* j : team->m_arrJugadores)
            clubs[j->m_uId] = {j->m_iEquipo, j->m_iCedente};
    // Every footballer of the world, the young ones without a club included.
    for (const auto& [id, j] : m_main.m_mapJugadores)
        start[j->m_uId] = {j->GetEdad(), sumaAtributos(j)};
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->SubscribeFn(this, [&](const CQvProperties&) {
        if (!recording)
            return;
        days.push_back(m_main.m_tCalendario.GetDiaActual());
        CheckInjuredStarters(m_main.m_tCalendario.GetDiaActual());
        const int32_t month = m_main.m_tCalendario.GetDiaActual().Month();
        for (const auto& [id, team] : m_main.m_mapEquipos)
            for (CQvnJugador* j : team->m_arrJugadores)
            {
                if (!std::isfinite(j->m_tCansancio.m_fCansancio))
                    ++nonFinite;
                maxFatigue = std::max(maxFatigue, j->m_tCansancio.m_fCansancio);
                maxMorale = std::max(maxMorale, j->m_tMoral.GetValor());
                auto it = clubs.find(j->m_uId);
                if (it == clubs.end())
                {
                    clubs[j->m_uId] = {j->m_iEquipo, j->m_iCedente};
                    continue;
                }
                SMes& m = moves[month];
                if (j->m_iCedente != 0 && it->second.cedente == 0)
                    ++m.loans;
                else if (j->m_iEquipo != it->second.equipo && j->m_iCedente == 0 && it->second.cedente == 0)
                {
                    const auto offer = offers.find({j->m_uId, static_cast<uint32_t>(j->m_iEquipo)});
                    if (offer == offers.end())
                        ++m.other;
                    else
                    {
                        ++m.offered;
                        m.withFee += offer->second > 0;
                        m.fees += offer->second;
                        if (offer->second > 0)
                            feeShares.push_back(static_cast<double>(offer->second) /
                                                (team->GetPresupuestoInicial() * 1e6));
                    }
                }
                it->second = {j->m_iEquipo, j->m_iCedente};
            }
        offers.clear();
        for (const auto& [id, j] : m_main.m_mapJugadores)
            for (const CQvnOferta* o : j->m_arrOfertas)
                if (!o->m_bAnalisis && !o->m_bRenovacion && !o->m_bCesion)
                    offers[{j->m_uId, o->m_uEquipo}] = o->m_iCantEquipo;
    });
    const int32_t season = m_main.m_tCalendario.GetTemporada();
    // Saved between the legs of the quarter-finals, with the leagues and the
    // cups under way.
    const CQvnDate saveDay(5, 4, season + 1);
    ASSERT_TRUE(Advance([&] { return saveDay <= m_main.m_tCalendario.GetDiaActual() && Quiet(); }));
    const CQvnDate saved = m_main.m_tCalendario.GetDiaActual();
    ASSERT_LT(saved, CQvnDate(10, 4, season + 1)) << "the second legs are still to come";
    // The manager's career record counted every match he played.
    const CQvnUser::SStats& record = m_main.m_vecUsers[0]->m_tStats;
    EXPECT_EQ(record.partidosJugados, static_cast<uint32_t>(m_iManagerMatches));
    EXPECT_EQ(record.partidosGanados + record.partidosEmpatados + record.partidosPerdidos, record.partidosJugados);
    EXPECT_GT(record.partidosGanados, 0u);
    const CQvEString screen = m_main.m_sNextScreen;
    ASSERT_TRUE(m_main.SavePartida("midseason", "Cuartos"));
    Reseed();
    ASSERT_TRUE(Advance([] { return false; }));
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
    EXPECT_EQ(m_main.m_tCalendario.GetDiaActual(), CQvnDate(30, 7, season + 1));
    ExpectEuropeanSeason(m_main, season, 0);
    loans.Print(season);
    // Weeks came one after the other, every Monday of the season.
    ASSERT_GE(days.size(), 50u);
    for (size_t i = 1; i < days.size(); ++i)
        EXPECT_EQ(days[i].DiffDays(days[i - 1]), 7) << i;

    // Every competition that started has finished, with a champion.
    int finished = 0;
    for (CQvnCompeticion* c = m_main.m_tCompeticiones.GetFirst(); c; c = m_main.m_tCompeticiones.GetNext())
    {
        if (!c->m_bStarted)
            continue;
        EXPECT_TRUE(c->m_bFinished) << c->m_sNombre.c_str();
        if (!c->m_bAuxiliar && c->m_eTipo != QVN_TIPO_COMPETICION_AMISTOSA)
            EXPECT_NE(c->GetCampeon(), nullptr) << c->m_sNombre.c_str();
        ++finished;
    }
    EXPECT_GE(finished, 15);
    for (const char* key : {"liga_es", "liga_it", "liga_fr", "liga_uk", "liga_de", "copa_europa", "liga_europa"})
        EXPECT_TRUE(m_main.m_tCompeticiones.GetCompeticion(key)->m_bFinished) << key;
    // No fixture of the season was left unplayed.
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
    {
        const CQvnPartido* p = CQvnPartido::Get(i);
        if (p && p->GetEquipoLocalId() >= 0 && p->GetEquipoVisitanteId() >= 0)
            EXPECT_EQ(p->GetEstado(), 5) << "fixture " << i << " " << p->GetCompeticion().c_str();
    }
    // The manager played his league and cup, and the scripts counted it
    // (the season's end keeps the season's matches as last season's).
    EXPECT_GE(m_iManagerMatches, 38);
    int32_t played = 0;
    for (CQvnJugador* j : m_main.GetEquipo(1001)->m_arrJugadores)
        played += j->m_pStats->Get("PartidosJugadosTemporadaAnterior");
    // (Footballers who left during the season took their matches with them,
    // and the line-up rotates with fatigue, injuries and suspensions.)
    EXPECT_GE(played, 11 * 30);

    // What a fan sees: league results within real football's bands, no club
    // on two fixtures a day, suspensions served, sound fatigue, no injured
    // starters.
    ExpectLeagueBands(LeagueFigures(m_main));
    const std::vector<const CQvnPartido*> inOrder = PlayedInOrder();
    const SDoubleBooked doubleBooked = DoubleBooked(inOrder);
    EXPECT_EQ(doubleBooked.count, 0) << "club-days with two fixtures, the first " << doubleBooked.first;
    // No side makes more substitutions than its competition allows, and no
    // starter unable to play (injured, suspended) takes the field.
    int overSubstituted = 0;
    std::string firstOver;
    for (const CQvnPartido* p : inOrder)
        for (bool local : {true, false})
        {
            int made = 0;
            for (const SCambioPartido& c : p->GetCambios(local))
                made += c.jugadorEntra != nullptr;
            if (made > p->GetMaxCambios() && ++overSubstituted == 1)
                firstOver = "fixture " + std::to_string(p->GetId()) + " of " + p->GetCompeticion().c_str() + ": " +
                            std::to_string(made);
        }
    EXPECT_EQ(overSubstituted, 0) << "sides over their substitutions, the first " << firstOver;
    ExpectLastInReachOfTheLeader(m_main);
    int sentOff = 0, servedAtOnce = 0;
    for (size_t k = 0; k < inOrder.size(); ++k)
    {
        const CQvnPartido* p = inOrder[k];
        const CQvnCompeticion* c = m_main.m_tCompeticiones.GetCompeticion(p->GetCompeticion().c_str());
        if (!c || c->m_eTipo == QVN_TIPO_COMPETICION_AMISTOSA)
            continue;
        for (bool local : {true, false})
        {
            const int32_t club = local ? p->GetEquipoLocalId() : p->GetEquipoVisitanteId();
            for (const SEventoPartido& e : p->GetExpulsados(local))
            {
                const CQvnPartido* next = nullptr;
                for (size_t m = k + 1; m < inOrder.size() && !next; ++m)
                    if (inOrder[m]->GetCompeticion() == p->GetCompeticion() && p->GetFecha() < inOrder[m]->GetFecha() &&
                        (inOrder[m]->GetEquipoLocalId() == club || inOrder[m]->GetEquipoVisitanteId() == club))
                        next = inOrder[m];
                if (!next)
                    continue;
                ++sentOff;
                const TJugadores line = next->GetJugadoresAlineados(next->GetEquipoLocalId() == club);
                if (std::find(line.begin(), line.end(), e.jugador) != line.end())
                    ++servedAtOnce;
            }
        }
    }
    EXPECT_GT(sentOff, 100);
    EXPECT_EQ(servedAtOnce, 0) << "of " << sentOff << " sent off played the next match of the competition";
    // Nobody suspended at kick-off takes part, whoever picked the line-up.
    int suspendedAtKickOff = 0, suspendedPlayed = 0;
    for (const auto& [id, suspended] : m_suspended)
    {
        const CQvnPartido* p = CQvnPartido::Get(id);
        if (!p || p->GetEstado() != 5)
            continue;
        suspendedAtKickOff += static_cast<int>(suspended.size());
        for (bool local : {true, false})
            for (const CQvnJugador* j : p->GetJugadoresAlineados(local))
                suspendedPlayed += static_cast<int>(suspended.count(j));
    }
    EXPECT_GT(suspendedAtKickOff, 30);
    EXPECT_EQ(suspendedPlayed, 0) << "of " << suspendedAtKickOff << " suspended at kick-off took part";
    m_bNoteSuspended = false;
    EXPECT_EQ(nonFinite, 0) << "weekly samples of a fatigue that is not a number";
    // A fatigue past 9,999,999 would read as none at all; the effective
    // morale stays within its cap.
    std::printf("largest weekly fatigue %.0f, largest effective morale %u\n", static_cast<double>(maxFatigue),
                maxMorale);
    EXPECT_LE(maxFatigue, 9999999.0f);
    EXPECT_LE(maxMorale, 99u);
    CheckInjuredStarters(m_main.m_tCalendario.GetDiaActual());
    EXPECT_EQ(m_iInjuredStarters, 0) << "injured footballers who started for a computer club";
    // The market: clubs sign footballers by offers, paying fees that their
    // budgets can take, and fill the rest of their gaps with free agents and
    // youth. (Computer clubs borrow only footballers that a manager put on
    // his loan list: they list none of their own for each other.)
    SMes total;
    for (const auto& [month, m] : moves)
    {
        std::printf("month %2d: %4d signed by offer (%3d for a fee, %7.1f M), %4d other moves, %3d loans\n", month,
                    m.offered, m.withFee, static_cast<double>(m.fees) / 1e6, m.other, m.loans);
        total.offered += m.offered;
        total.withFee += m.withFee;
        total.fees += m.fees;
        total.other += m.other;
        total.loans += m.loans;
    }
    std::sort(feeShares.begin(), feeShares.end());
    ASSERT_FALSE(feeShares.empty());
    std::printf("season: %d signed by offer (%d for a fee, %.1f M), %d other moves, %d loans; fees over the "
                "buyer's budget: median %.2f, largest %.2f\n",
                total.offered, total.withFee, static_cast<double>(total.fees) / 1e6, total.other, total.loans,
                feeShares[feeShares.size() / 2], feeShares.back());
    EXPECT_GE(total.offered, 40);
    EXPECT_GE(total.withFee, 30);
    EXPECT_GE(total.other, 200);
    EXPECT_GE(total.loans, 1) << "nobody took a footballer from the manager's loan list";
    EXPECT_LE(feeShares.back(), 1.0) << "a fee above the buying club's budget";
    EXPECT_LE(feeShares[feeShares.size() / 2], 0.5);

    // The saved game, loaded and continued from the screen it was saved on.
    const std::map<std::string, int32_t> champions = Champions();
    const std::vector<int32_t> scores = Scores();
    const std::vector<std::string> table = Tabla();
    recording = false;
    CQvnMain::SSavegameData saveRecord;
    saveRecord.sPath = m_main.GetUserFolder(false) + CQvEString("midseason.sav");
    ASSERT_TRUE(m_main.LoadPartida(saveRecord));
    EXPECT_EQ(m_main.m_tCalendario.GetDiaActual(), saved);
    // Saved again at once, the loaded game gives the same file but for the
    // clock.
    ASSERT_TRUE(m_main.SavePartida("midseason2", "Cuartos"));
    const std::string folder = m_home.Host("Documents/Qvendo Games/Qvendo/");
    EXPECT_TRUE(qvtest::SameSave(folder + "midseason.sav", folder + "midseason2.sav"));
    m_main.m_sNextScreen = screen;
    Reseed();
    // (The loaded game's footballers are new objects: the loans are counted
    // afresh from here.)
    loans = SLoans();
    ASSERT_TRUE(Advance([] { return false; }));
    EXPECT_EQ(Champions(), champions);
    EXPECT_EQ(Scores(), scores);
    const std::vector<std::string> replayed = Tabla();
    ASSERT_EQ(replayed.size(), table.size());
    int differences = 0;
    for (size_t i = 0; i < table.size() && differences < 3; ++i)
        if (replayed[i] != table[i])
        {
            ++differences;
            ADD_FAILURE() << "line " << i << "\n  kept running: " << table[i] << "\n  loaded:       " << replayed[i];
        }

    // The season's end screen continues into the next season, which every
    // club and footballer starts with a clean season record (read once
    // every club has had its season start, before any match).
    int lastSeason = 0;
    for (const auto& [id, j] : m_main.m_mapJugadores)
        lastSeason += j->m_pStats ? j->m_pStats->Get("PartidosJugadosTemporadaAnterior") : 0;
    EXPECT_GT(lastSeason, 10000) << "the season's matches are last season's now";
    SLeftOver left;
    bool started = false;
    CQvEventManager::GetEvent<CQvProperties>("StartTemporada")->SubscribeFn(this, [&](const CQvProperties&) {
        left = CheckSeasonStart();
        started = true;
    });
    const int32_t managerMatches = m_iManagerMatches;
    ContinueSeason();
    ASSERT_TRUE(Advance([&] { return started; }));
    EXPECT_EQ(m_iManagerMatches, managerMatches) << "a match before the season start";
    EXPECT_GT(left.footballers, 1000);
    EXPECT_EQ(left.stats, 0) << left.first;
    EXPECT_EQ(left.suspensions, 0) << left.first;
    EXPECT_EQ(left.form, 0) << left.first;
    EXPECT_EQ(left.ratings, 0) << left.first;
    EXPECT_EQ(left.fatigue, 0) << left.first;
    EXPECT_EQ(left.clubs, 0) << left.first;
    ASSERT_TRUE(Advance([&] { return CQvnDate(1, 10, season + 1) <= m_main.m_tCalendario.GetDiaActual(); }));
    ASSERT_STRNE(m_main.m_sNextScreen.c_str(), "Scr_GameOver");
    EXPECT_EQ(m_main.m_tCalendario.GetTemporada(), season + 1);
    EXPECT_TRUE(m_main.m_tCompeticiones.GetCompeticion("liga_es")->m_bStarted);
    EXPECT_FALSE(m_main.m_tCompeticiones.GetCompeticion("liga_es")->m_bFinished);
    EXPECT_GT(Scores().size(), 100u);

    // A season's development: the young grow, the old decline.
    double young = 0, old = 0;
    int nYoung = 0, nOld = 0;
    for (const auto& [id, j] : m_main.m_mapJugadores)
    {
        auto it = start.find(j->m_uId);
        if (it == start.end())
            continue;
        const int32_t d = sumaAtributos(j) - it->second.second;
        if (it->second.first <= 21)
            young += d, ++nYoung;
        else if (it->second.first >= 30)
            old += d, ++nOld;
    }
    ASSERT_GT(nYoung, 0);
    ASSERT_GT(nOld, 0);
    std::printf(
        "development over the season (five attributes): %+.2f at 21 and under (%d), %+.2f at 30 and over (%d)\n",
        young / nYoung, nYoung, old / nOld, nOld);
    // (The team files' footballers are at their potential: the young who
    // grow are the generated ones, who start at 55 to 80 % of it.)
    EXPECT_GE(young / nYoung, 1.0);
    EXPECT_LT(old / nOld, 0.0);

    // The second season plays out like the first.
    ASSERT_TRUE(Advance([] { return false; }));
    ASSERT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
    EXPECT_EQ(m_main.m_tCalendario.GetDiaActual(), CQvnDate(30, 7, season + 2));
    for (CQvnCompeticion* c = m_main.m_tCompeticiones.GetFirst(); c; c = m_main.m_tCompeticiones.GetNext())
    {
        std::printf("second season: %s %s\n", c->m_sNombre.c_str(),
                    c->m_bFinished ? "finished" : (c->m_bStarted ? "started" : "not started"));
        if (!c->m_bStarted)
            continue;
        EXPECT_TRUE(c->m_bFinished) << c->m_sNombre.c_str();
        if (!c->m_bAuxiliar && c->m_eTipo != QVN_TIPO_COMPETICION_AMISTOSA)
            EXPECT_NE(c->GetCampeon(), nullptr) << c->m_sNombre.c_str();
    }
    for (const char* key : {"liga_es", "liga_it", "liga_fr", "liga_uk", "liga_de", "copa_europa"})
        EXPECT_TRUE(m_main.m_tCompeticiones.GetCompeticion(key)->m_bFinished) << key;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
    {
        const CQvnPartido* p = CQvnPartido::Get(i);
        if (p && p->GetEquipoLocalId() >= 0 && p->GetEquipoVisitanteId() >= 0)
            EXPECT_EQ(p->GetEstado(), 5) << "fixture " << i << " " << p->GetCompeticion().c_str();
    }
    EXPECT_GE(m_iManagerMatches - managerMatches, 38);
    ExpectLeagueBands(LeagueFigures(m_main));
    ExpectLastInReachOfTheLeader(m_main);
    ASSERT_NO_FATAL_FAILURE(ExpectEuropeanSeason(m_main, season + 1, 1));
    loans.Print(season + 1);

    // And a third season: its European draws come of the second's results.
    ContinueSeason();
    ASSERT_TRUE(Advance([] { return false; }));
    ASSERT_NO_FATAL_FAILURE(ExpectEuropeanSeason(m_main, season + 2, 2));
    loans.Print(season + 2);
}

// A fixture of the sample world with its clubs' stadiums, as the scripts
// make them.
class QvnSeasonFixtureTest : public QvnSeasonTest
{
};

// A game over leaves the manager's away fixture to be played again: the
// pre-match screen finds the gate the home club expects at its ground, or
// the venue's estimate when the home club has none; a fixture's own venue
// comes back with a saved record.
TEST_F(QvnSeasonFixtureTest, AFixturePlayedAgainExpectsItsGateAtItsVenueAndKeepsTheVenueSaved)
{
    CQvnEquipo* manager = m_main.GetEquipo(1001);
    CQvnEquipo* home = nullptr;
    CQvnEquipo* other = nullptr;
    for (const auto& [id, team] : m_main.m_mapEquipos)
        if (team != manager && team->m_pStadium && team->m_iPais == manager->m_iPais)
        {
            if (!home)
                home = team;
            else if (!other)
                other = team;
        }
    ASSERT_NE(other, nullptr);
    CQvnPartido* fixture =
        CQvnPartido::Crear(m_main.m_tCalendario.GetDiaActual(), home->m_iId, manager->m_iId, 1, "liga_es", 1);
    auto playAgain = [&] {
        m_main.m_sNextScreen.Clear();
        m_main.m_pPartidoActual = fixture;
        m_main.PushEvento(QVN_MAINEVENT_PLAY_AGAIN, fixture, 0, 0);
        m_main.RunDayLoop();
        return std::string(m_main.m_sNextScreen.c_str());
    };

    home->m_pStadium->SetUltimaAsistencia(0, 0.0f);
    ASSERT_EQ(playAgain(), "Scr_PrevioPartido");
    const int32_t gate = home->m_pStadium->GetUltimaAsistencia();
    EXPECT_GT(gate, 0);
    EXPECT_LE(gate, home->m_pStadium->GetCapacity());
    EXPECT_EQ(fixture->GetEstado(), 0) << "not played: the manager plays it from the screen";

    // A home club without a ground of its own: the fixture's venue estimates it.
    CQvnStadium* own = home->m_pStadium;
    home->m_pStadium = nullptr;
    fixture->SetEstadio(other->m_pStadium);
    other->m_pStadium->SetUltimaAsistencia(0, 0.0f);
    ASSERT_EQ(playAgain(), "Scr_PrevioPartido");
    home->m_pStadium = own;
    EXPECT_GT(other->m_pStadium->GetUltimaAsistencia(), 0);
    EXPECT_LE(other->m_pStadium->GetUltimaAsistencia(), other->m_pStadium->GetCapacity());

    // The venue is saved as its owner's id and read back as that club's stadium.
    CQvnJObject node("p");
    fixture->Save(&node);
    ASSERT_NE(QvnCompSaved::Find(&node, "stadium"), nullptr);
    EXPECT_EQ(QvnCompSaved::Find(&node, "stadium")->GetUInt(), static_cast<uint32_t>(other->m_iId));
    auto copy = std::make_unique<CQvnPartido>();
    copy->Load(&node);
    EXPECT_EQ(copy->GetEstadio(), other->m_pStadium);
    EXPECT_EQ(copy->GetStadium(), other->m_pStadium);
    fixture->SetEstadio(nullptr);
    CQvnJObject plain("q");
    fixture->Save(&plain);
    EXPECT_EQ(QvnCompSaved::Find(&plain, "stadium"), nullptr) << "the home club's ground is not saved";
    copy->Load(&plain);
    EXPECT_EQ(copy->GetEstadio(), nullptr);
    EXPECT_EQ(copy->GetStadium(), home->m_pStadium);
    m_main.m_pPartidoActual = nullptr;
}
