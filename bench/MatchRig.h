#pragma once
// A headless 3-D match for the benchmarks, as the match tests make it: the
// game's main object with a current fixture between two clubs of eleven, the
// club tests' ports and their scripts (no test framework), the program's own
// trees installed, and the match controller started through its real Load
// state. No device: nothing is drawn. With the game's scene (as the whole
// match tests and the program have it) the ball and the players' animated
// models take part too.
#include <algorithm>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua.h"
#include "ai/trees/QvTreeBuilders.h"
#include "app/QvnProperties.h"
#include "club/ClubTestPorts.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "core/files/QvEFileManager.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "match/QvBehaviour.h"
#include "match/pitch/QvCamp.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/QvnSimMain.h"
#include "matchsim/QvnPartido.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "stadium/QvnPlayerPositioning.h"

class CMatchRigPorts : public CAllClubPorts
{
public:
    CQvnDate GetFechaActual() override { return CQvnDate(1, 9, 2012); }
    int32_t GetTemporadaActual() override { return 2012; }
    int32_t GetTemporadaInicial() override { return 2012; }
    CQvnJugador* GetJugador(uint32_t id) override
    {
        auto it = m_mapJugadores.find(id);
        return it == m_mapJugadores.end() ? nullptr : it->second;
    }
    CQvnEquipo* GetEquipo(int32_t id) override
    {
        auto it = m_mapEquipos.find(id);
        return it == m_mapEquipos.end() ? nullptr : it->second;
    }
    std::map<uint32_t, CQvnJugador*> m_mapJugadores;
    std::map<int32_t, CQvnEquipo*> m_mapEquipos;
};

// The scripts' side of a footballer and a club, as the club tests give it.
inline const char kMatchRigScripts[] = R"(
local Stats = {}
Stats.__index = Stats
function QvnStats() return setmetatable({data = {}}, Stats) end
function Stats:Get(k) return self.data[k] end
function Stats:Reset(k, v) self.data[k] = v end
function Stats:Add(k, n) self.data[k] = (self.data[k] or 0) + n end
function Stats:Clear(flag) self.data = {} end

local Traits_ = {}
Traits_.__index = Traits_
function TraitList() return setmetatable({names = {}}, Traits_) end
function Traits_:ForceAdd(n) self.names[#self.names + 1] = n end
function Traits_:Has(n) for _, v in ipairs(self.names) do if v == n then return true end end return false end
function Traits_:Clear(who) self.names = {} end
function Traits_:SetOwner(who) return nil end

local Log = {}
Log.__index = Log
function EventLog() return setmetatable({events = {}}, Log) end
function Log:Clear() self.events = {} end
function Log:AddTeamEvent(name, team) self.events[#self.events + 1] = name end
)";

class CMatchRig
{
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // withScene: the game's folder, its start scene, model cache and the
    // sample data's positioning, as the program runs the match.
    explicit CMatchRig(bool withScene = false)
    {
        m_bScene = withScene;
        if (withScene)
            m_bSceneRead = OpenScene();
        g_pLuaVM = new CQvnLua();
        g_pLuaVM->Init("scripts");
        CLuaVM::RegisterExposedFunctions();
        LuaRunString(kMatchRigScripts);
        QvnInstallClubPorts(&m_tPorts);
        CQvEventManager::Init();
        QvInstallBehaviourTrees();
        Seed(1234);
        Club(1, 60);
        Club(2, 55);
        m_tFixture.Init(CQvnDate(1, 9, 2012), 1, 2, CQvnPartido::FLAG_LIGA, "liga", 1);
        m_tMain.m_pPartidoActual = &m_tFixture;
        g_pQvnMain = &m_tMain;
        g_pQvnSimMain = &m_tSim;
    }

    ~CMatchRig()
    {
        m_tSim.Shutdown();
        delete m_tSim.m_pCamp;
        m_tSim.m_pCamp = nullptr;
        if (m_bScene)
            CloseScene();
        g_pQvnSimMain = nullptr;
        g_pQvnMain = nullptr;
        CQvBehaviour<CQvSoccerPlayer>::InstallTreeBuilder(nullptr);
        m_vEquipos.clear();
        m_vJugadores.clear();
        QvnReleasePoolJugadores();
        QvnResetClubPorts();
        CQvEventManager::Shutdown();
        delete g_pLuaVM;
        g_pLuaVM = nullptr;
        if (m_bScene)
            DestroySceneTypes();
    }
    CMatchRig(const CMatchRig&) = delete;
    CMatchRig& operator=(const CMatchRig&) = delete;

    static void Seed(uint32_t seed)
    {
        g_RandomState = seed;
        QvSRand(seed);
    }

    // The Load state's frame; false when the match did not start.
    bool Start()
    {
        // The same draws on every run: without a seed the match takes the clock's.
        m_tSim.SetSeed(1234);
        if (!m_tSim.Initialize())
            return false;
        m_tSim.Update(kFrame);
        return m_tSim.m_pCamp && m_tSim.m_pCamp->m_pTeams[0] && m_tSim.m_pCamp->m_pTeams[1];
    }

    // Rendered frames until the ball is in play; false after the limit.
    bool RunUntilPlaying(int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (Playing())
                return true;
            m_tSim.Update(kFrame);
        }
        return Playing();
    }

    static bool Playing()
    {
        return g_pQvMainGameState && g_pQvMainGameState->GetSM()->m_pCurrent == g_pQvMatchGameState &&
               g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvPlayingGameState;
    }

    // The 22 players on the pitch.
    std::vector<CQvSoccerPlayer*> Players() const
    {
        std::vector<CQvSoccerPlayer*> out;
        for (int t = 0; m_tSim.m_pCamp && t < 2; ++t)
            if (CQvSoccerTeam* team = m_tSim.m_pCamp->m_pTeams[t])
                for (int32_t i = 0; i < team->m_tPlayers.m_iCount; ++i)
                    if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i])
                        out.push_back(p);
        return out;
    }

    CQvnMain m_tMain;
    CQvnSimMain m_tSim;
    CQvnPartido m_tFixture;
    bool m_bScene = false;
    bool m_bSceneRead = false;

private:
    // The program names folders with backslashes and a closing one.
    static std::string ProgramPath(std::string path)
    {
        path += "/";
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    bool OpenScene()
    {
        const std::string game = ProgramPath(std::string(QV_SOURCE_DIR) + "/game");
        CQvEFileManager::SetDirectory(game.c_str(), false);
        SetModelDataRoot(game.c_str());
        CQvEventManager::Init();
        m_pRegistry = std::make_unique<CQvnProperties>();
        m_pRegistry->m_tObjectPropertyValue.CreatePerType();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        CQvEModel::CreateCache();
        if (!m_pScene->Read("scene.qet"))
            return false;
        auto* positioning =
            dynamic_cast<CQvnPlayerPositioning*>(m_pScene->EnsureObjectOfType("PLAYER_POSITIONING", true));
        if (!positioning)
            return false;
        positioning->LoadFromFile();
        return positioning->m_arrPositioning.count > 0;
    }

    void CloseScene()
    {
        delete g_pMatchClock;
        g_pMatchClock = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        CQvEModel::PurgeCache(true);
        g_tSceneCommon.Clear();
    }

    void DestroySceneTypes()
    {
        m_pRegistry.reset();
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        SetModelDataRoot("");
    }

    std::unique_ptr<CQvnProperties> m_pRegistry;
    std::unique_ptr<CQvEScene> m_pScene;

    // A club on the first predefined scheme, one footballer per line-up
    // index at that index's demarcation, all of one level.
    void Club(int32_t id, int level)
    {
        auto e = std::make_unique<CQvnEquipo>(id);
        e->m_iPais = 0;
        CQvnEquipo* club = e.get();
        m_tPorts.m_mapEquipos[id] = club;
        m_vEquipos.push_back(std::move(e));
        club->GetTactica().InitWithPredefinedEsquema(0, SQvnCampo{435.0f, 621.0f, true});
        for (int i = 0; i < 11; ++i)
        {
            const int32_t demarcacion = CQvnTactica::GetDemarcacionFromEsquema(0, i);
            auto j = std::make_unique<CQvnJugador>();
            j->Init(m_uNextId++, id);
            for (int k = 0; k < E_PARAM_SIZE; ++k)
                j->m_aParametros[k].act = j->m_aParametros[k].db = static_cast<uint8_t>(k == 5 ? 50 : level);
            j->m_aDemarcaciones[0] = demarcacion;
            j->m_iPos = CQvnTactica::GetPosicionFromDemarcacion(demarcacion);
            j->m_tFechaNac = CQvnDate(1, 1, 1987);
            j->m_tEstadoForma.m_uValorEstadoForma = 70;
            j->m_tMoral.valor = 75.0f;
            j->m_uDorsal = static_cast<uint8_t>(j->m_uId % 100);
            m_tPorts.m_mapJugadores[j->m_uId] = j.get();
            club->AddJugador(j.get());
            m_vJugadores.push_back(std::move(j));
        }
    }

    CMatchRigPorts m_tPorts;
    std::vector<std::unique_ptr<CQvnEquipo>> m_vEquipos;
    std::vector<std::unique_ptr<CQvnJugador>> m_vJugadores;
    uint32_t m_uNextId = 100;
};
