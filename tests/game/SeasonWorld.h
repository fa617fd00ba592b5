#pragma once
// The sample world with its scripts, played day by day through the day loop
// as the screens would, with one manager whose matches are simulated as the
// pre-match screen does. One object is one run of the program: its game,
// its script machine and its data folder; a second one made after it is
// gone starts as the program does again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/QvnLua.h"
#include "Lua/QvnStats.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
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
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

// A home folder of its own for the run's saved games.
struct CSeasonHome
{
    CSeasonHome() { std::filesystem::create_directories(m_home.Host("Documents")); }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
};

class CSeasonWorld
{
public:
    static inline const std::string kGame = QV_TEST_FIXTURES + "/../../game";

    CSeasonWorld()
    {
        CQvEventManager::Init();
        CQvETranslateTable::Get().Clear();
        ReadTranslateTable((kGame + "/text/TranslateTable.esp").c_str());
        CQvEFileManager::PushDirectory(kGame.c_str());
        m_main = std::make_unique<CQvnMain>();
        g_pQvnMain = m_main.get();
        g_pLuaVM = new CQvnLua;
        g_pLuaVM->Init("scripts");
        CLuaVM::RegisterExposedFunctions();
        m_main->LoadGlobalVars();
        g_pLuaVM->LoadScripts("", false);
        m_main->m_tCompeticiones.CreateCompeticiones();
    }
    ~CSeasonWorld()
    {
        m_main.reset();
        CQvEFileManager::PopDirectory();
        CQvnProfile::InvalidateList();
        g_pQvnMain = nullptr;
        delete g_pLuaVM;
        g_pLuaVM = nullptr;
    }
    CSeasonWorld(const CSeasonWorld&) = delete;
    CSeasonWorld& operator=(const CSeasonWorld&) = delete;

    CQvnMain& Main() { return *m_main; }

    // A new game from a seed, with Ana Gil managing club 1001.
    bool NewGame(uint32_t seed)
    {
        g_RandomState = seed;
        QvSRand(seed);
        m_main->StartNewGame();
        auto* user = new CQvnUser();
        user->m_sName = "Ana Gil";
        m_main->m_vecUsers.push_back(user);
        if (!user->SetEquipo(m_main->GetEquipo(kClub)))
            return false;
        m_main->GetEquipo(kClub)->SetUserManaged();
        return true;
    }

    // Both generators of the game from one seed, as a run that starts anew.
    static void Reseed(uint32_t seed)
    {
        g_RandomState = seed;
        QvSRand(seed);
    }

    // Nothing waits in the day loop but the screen it asked for: a point at
    // which the player can save.
    bool Quiet() const { return m_main->m_lstEventos.empty() && m_main->m_sNextScreen != "Scr_Cortinilla"; }

    // Runs the day loop, every screen it asks for left at once with the
    // continue action, until `stop` holds or the loop asks for the season's
    // end screen. False when the loop stalls.
    template <class Stop> bool Advance(Stop stop)
    {
        CQvnMain& main = *m_main;
        for (int guard = 0; guard < 20000; ++guard)
        {
            if (stop())
                return true;
            const CQvnDate before = main.m_tCalendario.GetDiaActual();
            if (main.m_sNextScreen == "Scr_Cortinilla" && main.m_pPartidoActual &&
                main.m_pPartidoActual->GetEstado() != 5)
                PlayManagersMatch();
            main.m_sNextScreen.Clear();
            // The program runs the loop again on the next frame while no
            // screen is asked for: handling what was queued is progress.
            const size_t queued = main.m_lstEventos.size();
            main.RunDayLoop();
            if (main.m_sNextScreen == "Scr_FinalTemporada" || main.m_sNextScreen == "Scr_GameOver")
                return true;
            if (main.m_sNextScreen.IsEmpty() && before == main.m_tCalendario.GetDiaActual() &&
                main.m_lstEventos.empty() && queued == 0)
                return false;
        }
        return false;
    }

    // The season's end screen's continue: the next season is set up.
    void ContinueSeason()
    {
        for (CQvnUser* user : m_main->m_vecUsers)
            m_main->PushEvento(QVN_MAINEVENT_CHECK_DESPIDOS, user, 0, 0);
        m_main->PushEvento(QVN_MAINEVENT_NEW_TEMPORADA, nullptr, 0, 0);
        m_main->PushEvento(QVN_MAINEVENT_START_TEMPORADA, nullptr, 0, 0);
        m_main->PushEvento(QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION, nullptr, 0, 0);
        m_main->m_sNextScreen.Clear();
    }

    // Every played fixture's score, in id order.
    static std::vector<int32_t> Scores()
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            const CQvnPartido* p = CQvnPartido::Get(i);
            if (p && p->GetEstado() == 5)
                out.push_back(p->GetGoles(true) * 100 + p->GetGoles(false));
        }
        return out;
    }

    // What a loaded game must carry on with: the leagues' tables, every
    // club's budget, cash and squad with its footballers' changing state,
    // a line for each table and club.
    std::vector<std::string> State()
    {
        std::vector<std::string> out;
        for (CQvnCompeticion* c = m_main->m_tCompeticiones.GetFirst(); c; c = m_main->m_tCompeticiones.GetNext())
            if (auto* liga = dynamic_cast<CQvnLiga*>(c))
                for (const auto& group : liga->m_arrGrupos)
                {
                    std::string line = c->m_sNombre.c_str();
                    for (const CQvnEquipo* team : group->m_vEquipos)
                        line += " " + std::to_string(team->m_iId);
                    out.push_back(line);
                }
        std::vector<const CQvnEquipo*> clubs{m_main->m_pEquipoLibres};
        for (const auto& [id, team] : m_main->m_mapEquipos)
            clubs.push_back(team);
        for (const CQvnEquipo* team : clubs)
        {
            char head[200];
            std::snprintf(head, sizeof head, "%d: budget %.6f cash %lld played %d tier %d/%d/%d taker %u", team->m_iId,
                          team->GetPresupuestoInicial(),
                          static_cast<long long>(team->GetFinanzas() ? team->GetFinanzas()->GetDineroCaja() : 0),
                          team->m_iPartidosJugados, team->m_iTipo, team->m_iTipoObjetivo, team->m_iOldObjetivo,
                          team->GetLanzador(0, 0) ? team->GetLanzador(0, 0)->m_uId : 0u);
            std::string club = head;
            // A healed footballer's days left below zero come back as none:
            // the saved game keeps only days still to come.
            for (CQvnJugador* j : team->m_arrJugadores)
            {
                char line[300];
                std::snprintf(
                    line, sizeof line, " %u/%.3f/%.3f/%u/%d/%.2f/%d/%d/%d/%d/%d/%d/%d/%d/%lld/%d%d/%zu/%u", j->m_uId,
                    static_cast<double>(j->m_tMoral.valor), static_cast<double>(j->m_tCansancio.m_fCansancio),
                    static_cast<unsigned>(j->m_tEstadoForma.m_uValorEstadoForma), j->m_iLesion,
                    static_cast<double>(std::max(j->m_fSemanasLesionado, 0.0f)),
                    static_cast<int>(j->m_aParametros[E_PARAM_TIRO].act),
                    static_cast<int>(j->m_aParametros[E_PARAM_VELOCIDAD].act),
                    static_cast<int>(j->m_aParametros[E_PARAM_PASE].act),
                    static_cast<int>(j->m_aParametros[E_PARAM_REGATE].act),
                    static_cast<int>(j->m_aParametros[E_PARAM_DEFENSA].act),
                    static_cast<int>(j->m_aParametros[E_PARAM_AGRESIVIDAD].act), j->m_aParamEvol[E_PARAM_AGRESIVIDAD],
                    j->m_pStats ? j->m_pStats->Get("PartidosJugados") : 0, static_cast<long long>(j->m_iFicha),
                    j->m_bCedible ? 1 : 0, static_cast<bool>(j->m_bTransferible) ? 1 : 0, Sanciones(j),
                    j->m_tCansancio.m_uPartidos);
                club += line;
            }
            club += " |";
            for (CQvnJugador* j : team->m_arrJuveniles)
                club += " " + std::to_string(j->m_uId);
            out.push_back(club);
        }
        return out;
    }

    // A footballer's records of cards that still count (a clean one is as
    // none).
    static size_t Sanciones(const CQvnJugador* j)
    {
        size_t n = 0;
        for (const auto& [competicion, s] : j->m_mapSanciones)
            n += s.jornadas != 0 || s.amarillas != 0 || !s.primer_ciclo;
        return n;
    }

    static constexpr int32_t kClub = 1001;
    int m_iManagerMatches = 0;

    // A notice the manager's assistant raised: its id, the day and the
    // footballers it names.
    struct SNotice
    {
        uint32_t id;
        CQvnDate day;
        std::vector<uint32_t> players;
    };
    // The manager only presses continue: his match day's hub evaluates the
    // assistant's notices as the screen does and a stopping notice is mended
    // with its own action. Either way he plays the line-up his assistant
    // proposes.
    bool m_bOnlyContinues = false;
    std::vector<SNotice> m_vecNotices;
    // Stopping notices met on continue, and those without an action to mend
    // them (the manager could not go on).
    int m_iStoppers = 0;
    std::vector<uint32_t> m_vecStuck;
    // The day his board sacked the manager who only continues, if it did.
    CQvnDate m_tSacked;

private:
    // Notes the queued notices not seen before.
    void NoteNotices(CQvnSIP& sip)
    {
        for (CQvnSIP::CMessage& m : sip.m_arrMessages)
            if (m_setNoticed.insert(m.serial).second)
                m_vecNotices.push_back({m.id, m_main->m_tCalendario.GetDiaActual(), m.params.GetPlayers()});
    }

    // The match day's hub, entered and left with its continue.
    void Hub()
    {
        CQvnSIP* sip = m_main->m_vecUsers[0]->GetSIP();
        if (!sip)
            return;
        // The notices' definitions and texts, read as the game's start reads
        // them (a notice about one footballer is told apart by its text).
        if (!m_bNoticesRead)
        {
            CQvnSIP::Init();
            ReadTranslateTable((kGame + "/text/TranslateTableSIP.esp").c_str());
            m_bNoticesRead = true;
        }
        sip->EvalMessages("Scr_DiaPartido", false);
        NoteNotices(*sip);
        for (int tries = 0; tries < 8; ++tries)
        {
            sip->DailyUpdate(true);
            sip->EvalMessages("Scr_DiaPartido", true);
            NoteNotices(*sip);
            CQvnSIP::CMessage* stopper = sip->GetStopperMessage("Scr_DiaPartido");
            if (!stopper)
                break;
            ++m_iStoppers;
            const CQvEString action = stopper->GetDefinition().accion;
            if (action.IsEmpty() || tries == 7)
            {
                m_vecStuck.push_back(stopper->id);
                sip->RemoveMessage(stopper);
                break;
            }
            const uint32_t serial = stopper->serial;
            sip->RunAction(action, *stopper);
            if (CQvnSIP::CMessage* still = sip->FindMessage(serial))
                sip->RemoveMessage(still);
        }
        sip->DailyUpdate(false);
    }

    // The manager's match day: counted as the match-day screen counts it,
    // simulated as the pre-match screen can.
    void PlayManagersMatch()
    {
        if (m_bOnlyContinues)
        {
            Hub();
            // Sacked in the hub: the day loop plays the fixture again
            // without him.
            if (!m_main->m_vecUsers[0]->GetEquipo())
            {
                m_tSacked = m_main->m_tCalendario.GetDiaActual();
                return;
            }
        }
        for (const char* counter : {"played_matches", "played_matches_season"})
        {
            CQvnJObject* played = m_main->m_vecUsers[0]->GetParam(counter);
            played->SetUInt(played->GetUInt() + 1);
        }
        CQvnPartido* partido = m_main->m_pPartidoActual;
        for (CQvnEquipo* e : {partido->GetEquipoLocal(), partido->GetEquipoVisitante()})
            if (e && e->IsUserManaged())
                CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(e, partido->GetCompeticion().c_str());
        partido->PrePartidoActions();
        partido->PlayNonInteractiveMatch();
        partido->CalcularPuntuaciones();
        partido->PostPartidoActions();
        ++m_iManagerMatches;
    }

    std::unique_ptr<CQvnMain> m_main;
    std::set<uint32_t> m_setNoticed;
    bool m_bNoticesRead = false;
};

// The manager's record of a season: his final league standing, champion
// when his club won the league, and his cups, each with his club.
inline void ExpectManagerRecord(CQvnMain& main, int32_t season, bool justEnded)
{
    const auto& history = main.m_vecUsers[0]->m_tStats.historial;
    ASSERT_EQ(history.count(season), 1u) << season;
    const auto& competitions = history.at(season);
    for (const char* key : {"liga_es", "copa_es"})
    {
        ASSERT_EQ(competitions.count(key), 1u) << key << " in " << season;
        const CQvnUser::SCompeticionStats& record = competitions.at(key);
        EXPECT_EQ(record.equipo, static_cast<uint32_t>(CSeasonWorld::kClub)) << key;
        EXPECT_FALSE(record.resultado.IsEmpty()) << key;
    }
    if (justEnded)
    {
        CQvnCompeticion* league = main.m_tCompeticiones.GetCompeticion("liga_es");
        EXPECT_EQ(competitions.at("liga_es").campeon,
                  league->GetCampeon() && league->GetCampeon()->m_iId == CSeasonWorld::kClub);
    }
    std::printf("season %d:", season);
    for (const auto& [key, record] : competitions)
        std::printf(" %s \"%s\"%s", key.c_str(), record.resultado.c_str(), record.campeon ? " (champion)" : "");
    std::printf("\n");
}
