// The KickOff state's entry: what kind of restart follows a dead ball, who
// takes a set piece, how it is commented, how long everybody waits, and when
// a penalty shoot-out is decided.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "audio/QvESoundManager.h"
#include "club/QvnEquipo.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "match/QvCommentaryManager.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvnSimMain.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvLastContact.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvnIntroCameras.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "scene/QvEScreenFade.h"
#include "ui/QvEUI.h"

namespace {
constexpr float kLowest = -FLT_MAX;

CQvEVector3 Ground(const CQvEVector3& p) { return CQvEVector3(p.x, 0.0f, p.z); }

void SayMatchStatesKickOff(const char* code, float delay = 0.0f)
{
    if (g_pCommentaryManager)
        g_pCommentaryManager->AddComment(CQvCommentaryMessage(code, delay));
}

void SayFormatted(const char* format, int32_t value, float delay = 0.0f)
{
    SayMatchStatesKickOff(CQvEString::FromFormat(format, value).c_str(), delay);
}

bool Coin() { return (RandomNext() & 1u) != 0; }

CQvSoccerTeam* RivalOfMatchStatesKickOff(const CQvCamp* camp, const CQvSoccerTeam* team)
{
    if (!camp || !team)
        return nullptr;
    return camp->m_pTeams[0] == team ? camp->m_pTeams[1] : camp->m_pTeams[0];
}

// The penalty kicks a team has taken in the shoot-out.
int32_t KicksTaken(const CQvSoccerTeam* team) { return team ? team->m_iPenaltiesTaken : 0; }

bool InOwnBigArea(CQvCamp* camp, const CQvSoccerTeam* team, const CQvEVector3& point)
{
    const CQvCampSide* side = camp && team ? camp->GetSide(team->GetDefendedSide()) : nullptr;
    return side && side->IsInAreaBig(point);
}

bool InAttackedBigArea(CQvCamp* camp, const CQvSoccerTeam* team, const CQvEVector3& point)
{
    const CQvCampSide* side = camp && team ? camp->GetSide(1 - team->GetDefendedSide()) : nullptr;
    return side && side->IsInAreaBig(point);
}

// The two zones just outside a penalty area from where a free kick is shot at goal.
bool InFrontOfAnArea(const CQvCamp* camp, const CQvEVector3& point)
{
    return camp && (camp->GetExtraZone(13).ContainsXZ(point) || camp->GetExtraZone(14).ContainsXZ(point));
}

void ShowPlate(CQvnSimMain* sim, const char* key, const CQvSoccerPlayer* above)
{
    if (sim->m_pCamera && sim->m_pCamera->m_iMode == 1 && sim->m_pScoreBoard && above)
        sim->m_pScoreBoard->ShowEventPlate(Translate(key), above->GetPosition(), 1.5f, 0.5f, 0.5f);
}

bool ContainsMatchStatesKickOff(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

SLastContact ReadLastContact(const CQvBall* ball, const CQvCamp* camp)
{
    SLastContact c;
    // The last kick speaks for the last contact only when nobody touched the ball after it.
    if (!ball || !camp || !ball->GetLastKicker() || ball->GetLastKicker() != camp->m_pLastToucher)
        return c;
    const CQvKickDesc& kick = ball->GetLastKick();
    c.shooter = ball->GetLastKicker();
    c.animation = kick.m_sAnimation;
    // A kick by animation in open play (contact kind 6), not a set piece's.
    c.byAnimation = c.shooter != nullptr && !c.animation.empty() && kick.m_iPassKind == CQvKickDesc::kPassNone;
    c.firstTime = ball->m_bFirstTimeKick;
    c.shot = c.shooter != nullptr && kick.m_iTrajectoryMode == CQvKickDesc::kShot;
    c.pass = c.shooter != nullptr && !c.shot;
    c.origin = ball->m_vKickOrigin;
    return c;
}

// ---------------------------------------------------------------------------
// The state object

CQvKickOffGameState::CQvKickOffGameState(CQvnSimMain* owner) : CQvLeafState("CQvKickOffGameState", owner)
{
    InitRestartDelays();
}

void CQvKickOffGameState::InitRestartDelays()
{
    m_afRestartDelay[E_TIPO_SAQUE_BANDA] = 3.5f;
    m_afRestartDelay[E_TIPO_SAQUE_PUERTA] = 5.5f;
    m_afRestartDelay[E_TIPO_SAQUE_CORNER] = 3.5f;
    m_afRestartDelay[E_TIPO_SAQUE_FALTA] = 3.5f;
    m_afRestartDelay[E_TIPO_SAQUE_PENALTI] = 3.5f;
    m_afRestartDelay[E_TIPO_SAQUE_CENTRO] = 5.5f;
}

float CQvKickOffGameState::GetRestartDelay(int32_t kind) const
{
    return kind >= 0 && kind < E_TIPO_SAQUE_COUNT ? m_afRestartDelay[kind] : 4.0f;
}

bool CQvKickOffGameState::IsNormalSpeed() const { return g_pQvMatchGameState && g_pQvMatchGameState->m_iSpeed == 1; }

void CQvKickOffGameState::ApplyPendingSendOffs()
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    if (!camp)
        return;
    // Gathered first: leaving the pitch takes him out of the list walked.
    // An injured player nobody replaced is marked withdrawn: he walks off
    // at the same restart as a player sent off.
    SPlayerList sentOff;
    for (CQvSoccerTeam* team : camp->m_pTeams)
        if (team)
            for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
                if (team->m_tPlayers.m_arrPlayers[i]->m_bSentOff || team->m_tPlayers.m_arrPlayers[i]->m_bWithdrawn)
                    sentOff.Add(team->m_tPlayers.m_arrPlayers[i]);
    for (int32_t i = 0; i < sentOff.Size(); ++i)
        sentOff.m_arrPlayers[i]->LeavePitch();
    if (sentOff.Size() != 0)
        for (CQvSoccerTeam* team : camp->m_pTeams)
            if (team)
                team->ApplyMarcajes();
}

// ---------------------------------------------------------------------------
// Entry

void CQvKickOffGameState::Start()
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    m_bKeeperKickAtSpot = false;
    m_bReturnToPlay = false;
    m_bAwaitingKicker = false;
    g_tJugadaEnCurso.Reset();
    if (sim->m_pCamera)
        sim->m_pCamera->StopHeartbeat();
    m_fKickDelay = 3.6f;
    m_fTimer = -1.0f;
    m_iPendingReplays = 0;
    m_vEntryBallPos = sim->m_pBall ? Ground(sim->m_pBall->GetPosition()) : CQvEVector3(0.0f, 0.0f, 0.0f);
    m_bSkip = false;
    m_fEntryTime = QvMatchTime();
    m_fFadeWait = 0.0f;

    if (!m_bPeriodStarted && sim->m_iPeriod != 4)
    {
        StartPeriod();
        return;
    }
    CQvSoccerPlayer* toucher = camp ? camp->m_pLastToucher : nullptr;
    if (!toucher && sim->m_iPeriod != 4)
    {
        // Nothing to restart. The switch into this state is still under way
        // and would undo a switch made from here: the first Update goes back.
        m_bReturnToPlay = true;
        return;
    }

    const CQvEVector2 out = sim->m_pBall ? sim->m_pBall->GetPitchCoordinates() : CQvEVector2(0.5f, 0.5f);
    if (sim->m_iPeriod == 4)
        StartShootOut();
    else if (out.x < 0.0f || out.x > 1.0f)
    {
        m_eKind = E_TIPO_SAQUE_BANDA;
        m_fTimer = -1.0f - GetRestartDelay(m_eKind);
        if (ReadLastContact(sim->m_pBall, camp).pass)
            SayMatchStatesKickOff("PASFUB");
        SayMatchStatesKickOff("SACABA", -m_fTimer);
    }
    else if (out.y >= 0.0f && out.y <= 1.0f && camp && camp->m_pInfringer)
        StartFoul(camp->m_pInfringer);
    else
        StartGoalLine(toucher);
    FinishStart();
}

void CQvKickOffGameState::StartPeriod()
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    m_bPeriodStarted = true;
    CQvEScreenFade& fade = CQvEScreenFade::Get();
    fade.m_tColour = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    fade.m_tTarget = fade.m_tColour;
    fade.m_fRemaining = 0.0f;
    fade.m_iDirection = 1;
    m_eKind = E_TIPO_SAQUE_CENTRO;

    // The ball in the kicking-off team's own goal tells the placement who kicks off.
    const int32_t index = sim->m_iPeriod == 1 || sim->m_iPeriod == 3 ? 1 : 0;
    CQvSoccerTeam* team = camp ? camp->m_pTeams[index] : nullptr;
    if (sim->m_pBall && team)
        sim->m_pBall->Translate(CQvEVector3(0.0f, 0.0f, team->GetOwnGoalCentre().z) - sim->m_pBall->GetPosition());

    if (sim->m_iPeriod == 0)
    {
        if (g_pCommentaryManager)
            g_pCommentaryManager->AddIntroComments();
        if (CQvnIntroCameras* intro = CQvnIntroCameras::Get(true))
            intro->Activate();
        m_fKickDelay = 10.0f;
    }
    else
        SayMatchStatesKickOff("SACAGE");
    if (g_pCommentaryManager)
    {
        static const struct
        {
            const char* code;
            float seconds;
        } kHeld[] = {{"RECUP_AN", 10.0f}, {"SACAVU", 15.0f}, {"PASCRU", 10.0f},
                     {"PASLAR", 10.0f},   {"PASATR", 10.0f}, {"PASCOR", 10.0f}};
        for (const auto& held : kHeld)
            g_pCommentaryManager->HoldComment(held.code, held.seconds);
    }
    m_vEntryBallPos = sim->m_pBall ? Ground(sim->m_pBall->GetPosition()) : CQvEVector3(0.0f, 0.0f, 0.0f);
    LogPrintf("#*[CQvKickOffGameState::Start] Preparando inicio del juego, parte %d\n", sim->m_iPeriod);
    m_fWhistleDelay = m_fKickDelay - 0.6f;
    m_pWhistleEffect.Load("Silbato_inicial");
}

void CQvKickOffGameState::StartShootOut()
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvSoccerTeam* first = camp ? camp->m_pTeams[0] : nullptr;
    CQvSoccerTeam* second = camp ? camp->m_pTeams[1] : nullptr;
    if (!g_pQvEUI || !g_pQvEUI->FindElement("penalties"))
    {
        CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
        for (CQvnPartePartido* half : {fixture ? fixture->GetProrrogaPrimeraParte() : nullptr,
                                       fixture ? fixture->GetProrrogaSegundaParte() : nullptr})
            for (int32_t t = 0; half && t < 2; ++t)
            {
                CQvSoccerTeam* team = t == 0 ? first : second;
                if (team && team->m_pEquipo)
                    half->CopiarTitulares(half->GetTitularesInicio(t == 0), team->m_pEquipo);
            }
        if (g_pfnQvShootOutOpen)
            g_pfnQvShootOutOpen(first ? first->m_pEquipo : nullptr, second ? second->m_pEquipo : nullptr);
    }
    RefreshPenaltyWindow();
    const int32_t kicksA = KicksTaken(first), kicksB = KicksTaken(second);
    if (kicksA == 0 && kicksB == 0)
        SayMatchStatesKickOff("PENINI");
    else if (kicksA == 5 && kicksB == 5 && !IsShootOutOver())
        SayMatchStatesKickOff("PENCON");
    m_fTimer = -6.0f;
    m_eKind = E_TIPO_SAQUE_PENALTI;
    if (sim->m_pScoreBoard)
        sim->m_pScoreBoard->m_bBallInPlay = false;
}

void CQvKickOffGameState::StartFoul(CQvSoccerPlayer* fouler)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    const CQvEVector3 ball = sim->m_pBall ? sim->m_pBall->GetPosition() : m_vEntryBallPos;
    m_fTimer = -3.0f;
    if (InOwnBigArea(camp, fouler->m_pTeam, ball))
    {
        m_eKind = E_TIPO_SAQUE_PENALTI;
        SayMatchStatesKickOff("PENALT");
        SayMatchStatesKickOff("PENLAN", 2.0f - m_fTimer);
        ShowPlate(sim, "SIM_PENALTY", fouler);
        return;
    }
    m_eKind = E_TIPO_SAQUE_FALTA;
    // The restart may be entered again for the same foul: it is told once.
    if (!fouler->m_bFoulCommented)
        CommentCard(fouler);
    fouler->m_bFoulCommented = true;
    if (InOwnBigArea(camp, RivalOfMatchStatesKickOff(camp, fouler->m_pTeam), ball))
    {
        // An attacker's foul in the defenders' area: their goalkeeper takes
        // it where it happened.
        m_eKind = E_TIPO_SAQUE_PUERTA;
        m_bKeeperKickAtSpot = true;
    }
}

void CQvKickOffGameState::CommentCard(CQvSoccerPlayer* fouler)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvSoccerTeam* team = fouler->m_pTeam;
    const int32_t card = camp ? camp->m_iInfringementCard : 0;
    if (card == 2)
    {
        bool lastMan = true;
        if (team)
        {
            const float own = team->GetOwnGoalCentre().z;
            const float depth = std::fabs(fouler->GetPosition().z - own);
            for (int32_t i = 0; i < team->m_tPlayers.m_iCount && lastMan; ++i)
            {
                const CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
                // Goalkeepers by their demarcation, not their squad role.
                if (p && p != fouler && p->m_iDemarcacion != 1 && !(std::fabs(p->GetPosition().z - own) > depth))
                    lastMan = false;
            }
        }
        SayMatchStatesKickOff(lastMan ? "ROJAUD" : "ROJAEN");
        SayMatchStatesKickOff(lastMan ? "RULROB" : "ROJROB");
    }
    else if (card == 1)
    {
        SayMatchStatesKickOff("AMARIL");
        SayFormatted("CTARAM%02d", std::min(camp->m_iYellowCards, 13));
        if (team && team->CountMatchEventsOfJugador(E_SIM_EVENT_EXPULSION, fouler->m_pJugador) > 0)
            SayMatchStatesKickOff("AMASEG");
        SayMatchStatesKickOff("AMAROB");
    }
    else if (!(camp && camp->m_bInfringementTackle))
    {
        SayMatchStatesKickOff("FALTAN");
        CQvSoccerTeam* awarded = RivalOfMatchStatesKickOff(camp, team);
        const CQvEVector3 ball = sim->m_pBall ? sim->m_pBall->GetPosition() : m_vEntryBallPos;
        if (awarded && ClassifyFreeKick(awarded, ball) == E_TIPO_LANZAMIENTO_FALTADIRECTA &&
            InFrontOfAnArea(camp, ball))
            SayMatchStatesKickOff("FALTAD");
        if (Coin())
            SayMatchStatesKickOff("SACAFA", -m_fTimer);
    }
    else
        SayMatchStatesKickOff(Coin() ? "ENTRAN" : "ENTRAL");

    const bool sentOff =
        card == 2 || (team && team->CountMatchEventsOfJugador(E_SIM_EVENT_TAMARILLA, fouler->m_pJugador) > 1);
    if (!sentOff || !team)
        return;
    const bool firstTeam = camp && team == camp->m_pTeams[0];
    if (team->m_tPlayers.m_iCount == 11)
        SayMatchStatesKickOff(firstTeam ? "EXP10L" : "EXP10V");
    else if (team->m_tPlayers.m_iCount == 10)
        SayMatchStatesKickOff(firstTeam ? "EXP09L" : "EXP09V");
}

void CQvKickOffGameState::StartGoalLine(CQvSoccerPlayer* toucher)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvBall* ball = sim->m_pBall;
    const CQvEVector3 position = ball ? ball->GetPosition() : m_vEntryBallPos;
    // A goal is commented by the goal sequence, never as a miss.
    const bool goal = ball && ball->IsGoal();
    const float ownGoalZ = toucher && toucher->m_pTeam ? toucher->m_pTeam->GetOwnGoalCentre().z : 0.0f;
    if ((position.z > 0.0f) == (ownGoalZ > 0.0f))
    {
        // The defenders put it out.
        m_eKind = E_TIPO_SAQUE_CORNER;
        m_fTimer = -1.0f - GetRestartDelay(m_eKind);
        const CQvGoal* frame = camp ? camp->GetGoal(0) : nullptr;
        bool betweenPosts = false;
        if (frame && frame->m_pLeftPost && frame->m_pRightPost)
        {
            const float a = frame->m_pLeftPost->m_tSegment.a.x, b = frame->m_pRightPost->m_tSegment.a.x;
            betweenPosts = position.x >= std::min(a, b) - 0.5f && position.x <= std::max(a, b) + 0.5f;
        }
        CQvSoccerTeam* awarded = RivalOfMatchStatesKickOff(camp, toucher ? toucher->m_pTeam : nullptr);
        if (!betweenPosts && awarded)
        {
            int32_t corners = 0;
            if (awarded->m_pStats)
                corners = ++awarded->m_pStats->m_iCorners;
            SayMatchStatesKickOff("CORNER");
            SayFormatted(awarded == camp->m_pTeams[0] ? "CUCORL%02dS" : "CUCORV%02dS", std::min(corners, 12),
                         -m_fTimer);
            m_iPendingReplays = IsNormalSpeed() ? 1u : 0u;
            m_fReplayStartTime = ball ? ball->m_fLastKickTime - 1.5f : 0.0f;
        }
        if (!goal)
            ShowPlate(sim, "SIM_CORNER", toucher);
        return;
    }
    m_eKind = E_TIPO_SAQUE_PUERTA;
    m_fTimer = -1.0f - GetRestartDelay(m_eKind);
    if (goal || (ball && ball->GetHolder()))
        return;
    const SLastContact contact = ReadLastContact(ball, camp);
    if (contact.shot)
    {
        CQvSoccerTeam* second = camp ? camp->m_pTeams[1] : nullptr;
        const bool secondDefendsSide0 = second && second->GetDefendedSide() == 0;
        const bool nearSide0 = ball && ball->GetPitchCoordinates().y <= 0.5f;
        if (g_pQvMatchGameState && g_pSoundManager)
        {
            g_pQvMatchGameState->m_hGoalSound.Release();
            g_pQvMatchGameState->m_hGoalSound = g_pSoundManager->PlaySound(
                nearSide0 == secondDefendsSide0 ? "falla_gol_local" : "falla_gol_visitante", 1.0f);
        }
        CommentShot();
    }
    else if (contact.pass)
        SayMatchStatesKickOff("PASFUF");
}

void CQvKickOffGameState::CommentShot()
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvBall* ball = sim->m_pBall;
    const SLastContact c = ReadLastContact(ball, camp);
    if (!ball || !camp || c.animation.empty() || !c.shooter)
        return;
    CQvSoccerTeam* team = c.shooter->m_pTeam;
    const CQvGoal* attacked = team ? camp->GetGoal(1 - team->GetDefendedSide()) : nullptr;
    const bool plancha = ContainsMatchStatesKickOff(c.animation, "plancha");
    const bool chilena = ContainsMatchStatesKickOff(c.animation, "CHILENA");
    if (c.byAnimation)
    {
        if (plancha)
            SayMatchStatesKickOff("RD1PLA");
        else if (ContainsMatchStatesKickOff(c.animation, "REMATA_CABEZA"))
            SayMatchStatesKickOff("RD1CAB");
        else if (chilena)
            SayMatchStatesKickOff("RD1CHI");
        else if (!c.firstTime)
        {
            if (!c.shot)
                SayMatchStatesKickOff("RD1TOC");
            else if (InAttackedBigArea(camp, team, c.origin))
                SayMatchStatesKickOff("RD1ARE");
            else if (attacked && (c.origin - attacked->GetPosition()).LengthSq() > 625.0f)
                SayMatchStatesKickOff("RD3LEJ");
            else
                SayMatchStatesKickOff("RD2MED");
        }
        else if (c.shot)
            SayMatchStatesKickOff(Coin() ? "RD1EMP" : "RD1VOL");
        else
            SayMatchStatesKickOff("RD1TOC");
        m_iPendingReplays = IsNormalSpeed() ? 1u : 0u;
        m_fReplayStartTime = ball->m_fLastKickTime - 1.5f;
    }

    // The goal the ball went past.
    const CQvEVector3 at = ball->GetPosition();
    const CQvGoal* goal = camp->GetGoal(at.z > 0.0f ? 0 : 1);
    if (!goal || !goal->m_pCrossbar || !goal->m_pLeftPost || !goal->m_pRightPost)
        return;
    const float now = QvMatchTime();
    CQvEVector3 mouthMin, mouthMax;
    goal->GetMouthBox(mouthMin, mouthMax);
    if (now - goal->m_pCrossbar->m_fLastHitTime < 0.2f)
        SayMatchStatesKickOff("RD7LAR");
    else if (now - ball->m_fLastPostTime < 0.2f)
        SayMatchStatesKickOff("RD6POS");
    else if (goal->m_pCrossbar->m_tSegment.DistanceSq(at) < 0.25f)
        SayMatchStatesKickOff("RD5LAR");
    else if (goal->m_pLeftPost->m_tSegment.DistanceSq(at) < 0.25f ||
             goal->m_pRightPost->m_tSegment.DistanceSq(at) < 0.25f)
        SayMatchStatesKickOff("RD5POS");
    else
        SayMatchStatesKickOff(std::fabs(at.x) <= 0.5f * (mouthMax.x - mouthMin.x) ? "RD4ALT" : "RD4DES");

    const float fromLine = std::fabs(goal->GetPosition().z - c.origin.z);
    if (plancha || chilena || fromLine >= 6.0f)
    {
        if (goal->MouthDistanceSq(at) <= 4.0f)
            SayMatchStatesKickOff(fromLine <= 20.0f ? "RD15CO" : (Coin() ? "RD25CO" : "RD35CO"));
        else
            SayMatchStatesKickOff("RD24CO");
    }
    else
        SayMatchStatesKickOff(Coin() ? "RD14CO" : "RD34CO");
}

void CQvKickOffGameState::FinishStart()
{
    m_fWhistleDelay = 1.0f;
    m_pWhistleEffect.Load("Silbato_Falta");
    if (CQvCamp* camp = GetOwner()->m_pCamp)
        for (CQvSoccerTeam* team : camp->m_pTeams)
            for (int32_t i = 0; team && i < team->m_tPlayers.Size(); ++i)
                team->m_tPlayers.m_arrPlayers[i]->m_tPursue.m_bActive =
                    team->m_tPlayers.m_arrPlayers[i]->m_tSeek.m_bActive = false;
    LogPrintf("#*[CQvKickOffGameState::Start] Preparando saque de tipo %d\n", static_cast<int>(m_eKind));
}

// ---------------------------------------------------------------------------
// Set pieces

int32_t CQvKickOffGameState::ClassifyFreeKick(const CQvSoccerTeam* team, const CQvEVector3& spot) const
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    if (!camp || !team)
        return E_TIPO_LANZAMIENTO_SIZE;
    if (InAttackedBigArea(camp, team, spot))
        return E_TIPO_LANZAMIENTO_PENALTIS;
    // The extra zones by the attacked goal: wide right, wide left, in front
    // of the area, and the attacking 41 % of the pitch.
    const bool side0 = team->GetDefendedSide() == 0;
    const int32_t right = side0 ? 9 : 11, left = side0 ? 10 : 12, front = side0 ? 13 : 14, deep = side0 ? 15 : 16;
    if (camp->GetExtraZone(right).ContainsXZ(spot))
        return E_TIPO_LANZAMIENTO_FALTADER;
    if (camp->GetExtraZone(left).ContainsXZ(spot))
        return E_TIPO_LANZAMIENTO_FALTAIZQ;
    if (camp->GetExtraZone(front).ContainsXZ(spot) || camp->GetExtraZone(deep).ContainsXZ(spot))
        return E_TIPO_LANZAMIENTO_FALTADIRECTA;
    // The halves are side 1's and then side 0's.
    if (camp->m_aHalves[side0 ? 1 : 0].ContainsXZ(spot))
        return E_TIPO_LANZAMIENTO_SIZE;
    if (team->m_iEstilo == E_ESTILO_JUEGO_DIRECTO)
        return E_TIPO_LANZAMIENTO_FALTADIRECTA;
    return E_TIPO_LANZAMIENTO_SIZE;
}

CQvSoccerPlayer* ChooseSetPieceTaker(CQvSoccerTeam* team, int32_t kind, CQvSoccerPlayer* preferred,
                                     CQvSoccerPlayer* const* excluded, int32_t excludedCount)
{
    if (!team)
        return nullptr;
    auto isExcluded = [&](const CQvSoccerPlayer* p) {
        for (int32_t i = 0; excluded && i < excludedCount; ++i)
            if (excluded[i] == p)
                return true;
        return false;
    };
    const CQvnEquipo* club = team->m_pEquipo;
    if (preferred && club && preferred->m_pJugador && club->IsLanzador(kind, preferred->m_pJugador))
        return preferred;

    const uint32_t designated = club ? club->GetNumLanzadores(kind) : 0;
    const uint32_t start = designated >= 2 ? RandomNext() % designated : 0;
    for (uint32_t i = 0; i < designated; ++i)
    {
        const CQvnJugador* jugador = club->GetLanzador(kind, static_cast<int32_t>((start + i) % designated));
        for (int32_t slot = 0; jugador && slot < team->m_tPlayers.m_iCount; ++slot)
        {
            CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[slot];
            if (p && p->m_pJugador == jugador)
            {
                if (!isExcluded(p))
                    return p;
                break;
            }
        }
    }
    if (preferred && preferred->m_pTeam == team)
        return preferred;

    // A random outfield player among those not excluded; slot 0 is the goalkeeper.
    CQvSoccerPlayer* eligible[CQvSoccerTeam::kSlots];
    int32_t count = 0;
    const int32_t players = std::min(team->m_tPlayers.m_iCount, CQvSoccerTeam::kSlots);
    for (int32_t slot = 1; slot < players; ++slot)
        if (team->m_tPlayers.m_arrPlayers[slot] && !isExcluded(team->m_tPlayers.m_arrPlayers[slot]))
            eligible[count++] = team->m_tPlayers.m_arrPlayers[slot];
    if (count > 0)
        return eligible[RandomNext() % static_cast<uint32_t>(count)];

    // Everybody excluded: the outfield player nearest the ball, else whoever is left.
    const CQvEVector3 ball = g_pBall ? g_pBall->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    CQvSoccerPlayer* nearest = nullptr;
    float best = FLT_MAX;
    for (int32_t slot = 1; slot < players; ++slot)
        if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[slot])
        {
            const float d = (p->GetPosition() - ball).LengthSq();
            if (d < best)
            {
                best = d;
                nearest = p;
            }
        }
    if (!nearest && players > 0)
        nearest = team->m_tPlayers.m_arrPlayers[0];
    LogPrintf("#?[ChooseSetPieceTaker] Ningun jugador de campo elegible: lanza %s\n",
              nearest ? nearest->GetName() : "nadie");
    return nearest;
}

CQvSoccerPlayer* CQvKickOffGameState::ChooseTaker(CQvSoccerTeam* team, int32_t kind, CQvSoccerPlayer* preferred,
                                                  CQvSoccerPlayer* excluded) const
{
    return ChooseSetPieceTaker(team, kind, preferred, excluded ? &excluded : nullptr, excluded ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Shoot-out

bool IsShootOutDecided(int32_t goalsA, int32_t goalsB, int32_t kicksA, int32_t kicksB)
{
    // Signed throughout: a side that has taken more kicks than the other
    // must not turn the other's remaining kicks into a huge number.
    if (goalsA == goalsB)
        return false;
    if (goalsA > goalsB)
        return goalsB + std::max({5 - kicksB, kicksA - kicksB, 0}) < goalsA;
    return goalsA + std::max({5 - kicksA, kicksB - kicksA, 0}) < goalsB;
}

bool CQvKickOffGameState::IsShootOutOver() const
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    if (!sim->m_pScoreBoard || !camp)
        return false;
    return IsShootOutDecided(sim->m_pScoreBoard->m_aiScore[0], sim->m_pScoreBoard->m_aiScore[1],
                             KicksTaken(camp->m_pTeams[0]), KicksTaken(camp->m_pTeams[1]));
}

void CQvKickOffGameState::RefreshPenaltyWindow()
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    if (!camp || !g_pfnQvShootOutShowKick)
        return;
    // Every kick taken so far, the other side's first: the window shows each
    // once and stores the shoot-out only when all were shown.
    const CQvSoccerTeam* last =
        camp->m_pPenaltyTaker ? camp->m_pPenaltyTaker->m_pTeam : camp->m_pTeams[QvShootOutFirstTeamKicks() ? 1 : 0];
    const CQvSoccerTeam* other = camp->m_pTeams[0] == last ? camp->m_pTeams[1] : camp->m_pTeams[0];
    for (const CQvSoccerTeam* team : {other, last})
    {
        const int32_t c = KicksTaken(team);
        if (team && c > 0)
            g_pfnQvShootOutShowKick(team->m_iSide, c - 1);
    }
}
