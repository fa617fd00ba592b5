// What the match-scene effects read of the running match, installed with the
// application's other match services.
#include "app/QvendoApp.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvnIntroCameras.h"
#include "match/view/QvnMatchReplay.h"
#include "scene/QvEScene.h"
#include "stadium/MatchSceneEffects.h"

namespace {

bool MatchCamera(int32_t* mode, bool* slowMotion)
{
    const CQvCamera* camera = g_pQvnSimMain ? g_pQvnSimMain->m_pCamera : nullptr;
    if (!camera)
        return false;
    *mode = camera->m_iMode;
    *slowMotion = camera->IsSlowMotionRunning();
    return true;
}

bool Paused() { return g_pQvMatchGameState && g_pQvMatchGameState->m_bPaused; }

bool MatchLoaded() { return g_pCamp != nullptr; }

bool Clock(float* seconds, int32_t* minute)
{
    if (!g_pMatchClock)
        return false;
    *seconds = g_pMatchClock->GetTime();
    *minute = g_pMatchClock->m_iMinute;
    return true;
}

void ShadowCasters(TQvEDArray<CQvE3DObject*>& out)
{
    if (g_pCamp)
        for (CQvSoccerTeam* team : g_pCamp->m_arrTeams)
            for (int32_t i = 0; team && i < team->m_tPlayers.m_iCount && i < CQvSoccerTeam::kSlots; ++i)
                if (CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i]; player && player->m_pModel)
                    out.Append(player->m_pModel);
    if (g_pBall)
        out.Append(g_pBall);
}

CQvE3DObject* Ball() { return g_pBall; }

bool IntroPlaying()
{
    const auto* intro = qvfx::FirstOf<CQvnIntroCameras>(CQvEScene::s_pCurrent, false);
    return intro && intro->m_uCurrent < intro->m_arrActiveCameras.count;
}

bool ReplayPlaying() { return CQvnMatchReplay::IsPlayingBack(); }

float ApplicationTime() { return QvnSimApp().GetApplicationTime(); }

int32_t MatchKind() { return g_pQvnSimMain ? g_pQvnSimMain->m_iMatchKind : 0; }
const CQvnEquipo* Club(int32_t slot)
{
    const CQvSoccerTeam* team = g_pCamp && slot >= 0 && slot < 2 ? g_pCamp->m_pTeams[slot] : nullptr;
    return team ? team->m_pEquipo : nullptr;
}

} // namespace

void QvnInstallMatchSceneHooks()
{
    qvfx::SMatchSceneHooks& h = qvfx::g_tMatchSceneHooks;
    h.matchCamera = &MatchCamera;
    h.paused = &Paused;
    h.matchLoaded = &MatchLoaded;
    h.clock = &Clock;
    h.shadowCasters = &ShadowCasters;
    h.ball = &Ball;
    h.introPlaying = &IntroPlaying;
    h.replayPlaying = &ReplayPlaying;
    h.applicationTime = &ApplicationTime;
    h.matchKind = &MatchKind;
    h.club = &Club;
}
