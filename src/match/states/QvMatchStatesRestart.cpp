// The KickOff state's frames: the dead-ball wait with its replays, the fade
// to black, the placement while the screen is black, the fade back, the
// taker's kick and the return to Playing. The space bar shortens the wait.
#include <cfloat>
#include <cmath>

#include "core/InputEngine.h"
#include "core/QvELog.h"
#include "match/QvCommentaryManager.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvnMatchReplay.h"
#include "platform/input/KeyCodes.h"
#include "scene/QvEScene.h"
#include "scene/QvEScreenFade.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {
constexpr float kBlackMatchStatesRestart = 0.9999999f;
// Past the fade's own second, a fade that does not darken (no scene moves
// it) no longer holds the restart up.
constexpr float kFadeTimeOut = 1.5f;
} // namespace

void CQvKickOffGameState::Update(float dt)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    // The scoreboard slides out while the ball is dead.
    if (sim->m_pScoreBoard)
        sim->m_pScoreBoard->m_bBallInPlay = false;
    if (m_bReturnToPlay)
    {
        m_bReturnToPlay = false;
        ChangeState(g_pQvPlayingGameState);
        return;
    }
    if (m_bAwaitingKicker)
    {
        // The screen stays as the placement left it; the kick's delay starts
        // once the kicker is placed. Every kick taken is asked for again, so
        // the window reaches the end of the round it is showing.
        m_bAwaitingKicker = false;
        m_fTimer = 0.0f;
        RefreshPenaltyWindow();
        PlaceRestart();
        return;
    }
    const CQvnMatchReplay* replay = CQvnMatchReplay::Get(true);
    const bool space = g_pInputEngine && g_pInputEngine->IsKeyReleased(plat::DIK_SPACE);

    if (replay && replay->IsPlaying() && !m_bSkip &&
        replay->m_fPlayTime - replay->m_fStartTime < std::fmin(replay->m_fEndTime - replay->m_fStartTime, 6.0f) - 1.0f)
    {
        if (space)
            m_bSkip = true;
        return;
    }

    CQvEScreenFade& fade = CQvEScreenFade::Get();
    if (fade.m_iDirection >= 1)
        m_fTimer = -fade.m_fRemaining - 0.05f;
    else
        m_fTimer += dt;
    if (space && m_fTimer < -1.2f)
        m_fTimer = -1.2f;
    if (m_fWhistleDelay > 0.0f)
    {
        m_fWhistleDelay -= dt;
        if (m_fWhistleDelay <= 0.0f)
            SoundWhistle();
    }
    if (g_pQvMatchGameState && g_pQvMatchGameState->m_bSubstitutionWindow)
        return;

    if (m_fTimer >= 0.0f)
    {
        CQvBall* ball = sim->m_pBall;
        const float kickTime = ball ? ball->m_fLastKickTime : -FLT_MAX;
        if (!(kickTime > m_fBallKickTimeAtPlacement) && !(m_fTimer > m_fKickDelay + 0.33f))
            return;
        // A throw-in starts outside the touch line: play goes on once the ball is in.
        if (ball && camp && !camp->IsInsideField(ball->GetPosition()))
            return;
        ReturnToPlay();
        return;
    }

    // A replay's white flash is opaque too, but only a black screen hides the placement.
    const bool black = fade.GetAlpha() >= kBlackMatchStatesRestart && fade.m_tColour.r == 0.0f &&
                       fade.m_tColour.g == 0.0f && fade.m_tColour.b == 0.0f;
    if (!black)
    {
        if (camp && !camp->m_lstSubstitutionRequests.empty() && camp->m_lstSubstitutionRequests.front() &&
            camp->m_lstSubstitutionRequests.front()->GetSubstitutionRequest())
        {
            if (m_fTimer < -1.1f)
                return;
            if (g_pQvMatchGameState)
            {
                g_pQvMatchGameState->m_bPaused = true;
                g_pQvMatchGameState->SetSubstitutionWindow(true);
            }
            if (sim->m_pScoreBoard)
                sim->m_pScoreBoard->m_bBallInPlay = false;
            ApplyPendingSendOffs();
            return;
        }
        if (fade.m_iDirection >= 1)
        {
            m_fFadeWait += dt;
            if (m_fFadeWait < kFadeTimeOut)
                return;
            LogPrintf("#?[CQvKickOffGameState::Update] La pantalla no llega a negro: se prepara el saque\n");
            BeginPlacement();
            return;
        }
        if (m_fTimer <= -1.0f)
            return;
        if (m_iPendingReplays > 0 && !m_bSkip)
        {
            --m_iPendingReplays;
            if (CQvnMatchReplay* starting = CQvnMatchReplay::Get(true))
                starting->StartReplay(QvMatchTime() - m_fReplayStartTime, FLT_MAX);
        }
        else
        {
            fade.FadeToBlack(1.0f);
            m_fFadeWait = 0.0f;
        }
        if (m_fWhistleDelay > 0.0f)
        {
            SoundWhistle();
            m_fWhistleDelay = -FLT_MAX;
        }
        return;
    }
    BeginPlacement();
}

void CQvKickOffGameState::SoundWhistle()
{
    m_pWhistleEffect.CreateInstance(nullptr, CQvEVector3(0.0f, 0.0f, 0.0f), QVE_EFFECT_FLAT, 1.0f);
}

void CQvKickOffGameState::BeginPlacement()
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    LogPrintf("#*[CQvKickOffGameState::Update] Preparando saque %d\n", static_cast<int>(m_eKind));
    if (CQvnMatchReplay* replay = CQvnMatchReplay::Get(false); replay && replay->IsPlaying())
        replay->Stop();
    if (camp)
        camp->m_pCelebratingScorer = nullptr;
    ApplyPendingSendOffs();
    if (sim->m_iPeriod == 4 && g_pCommentaryManager)
        g_pCommentaryManager->AddComment(CQvCommentaryMessage("PENLAN", 2.0f));
    if (camp)
        camp->m_pBusyPlayer = nullptr;
    for (CQvSoccerTeam* team : {camp ? camp->m_pTeams[0] : nullptr, camp ? camp->m_pTeams[1] : nullptr})
        if (team)
            team->ResetKickOffState();
    m_fBallKickTimeAtPlacement = sim->m_pBall ? sim->m_pBall->m_fLastKickTime : -FLT_MAX;
    m_fTimer = 0.0f;
    CQvEScreenFade::Get().FadeOut(1.0f);
    if (g_pQvEUI)
        if (CQvEUIElement* loading = g_pQvEUI->FindElement("loading"))
            g_pQvEUI->RemoveElementIfPresent(loading);
    PlaceRestart();
}

void CQvKickOffGameState::ReturnToPlay()
{
    CQvnSimMain* sim = GetOwner();
    const float kickTime = sim->m_pBall ? sim->m_pBall->m_fLastKickTime : -FLT_MAX;
    LogPrintf("#*[CQvKickOffGameState::Update] Volviendo al juego %.02f %.02f\n", m_fTimer,
              kickTime - m_fBallKickTimeAtPlacement);
    ChangeState(g_pQvPlayingGameState);
    m_fReturnTime = QvMatchTime();
    // The foul is taken: a later dead ball is no foul of his.
    CQvCamp* camp = sim->m_pCamp;
    if (camp && camp->m_pInfringer)
    {
        camp->m_pInfringer->m_bFoulCommented = false;
        camp->m_pInfringer = nullptr;
    }
    // Everybody takes up his open-play position again on his next update.
    for (CQvSoccerTeam* team : {camp ? camp->m_pTeams[0] : nullptr, camp ? camp->m_pTeams[1] : nullptr})
        if (team)
            for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
                if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i])
                    p->m_fNextDemarcacionTime = CQvSoccerPlayer::kLowest;
}
