// After a goal: the commentary of how it went in, the wait and the replays
// before the kick-off, and the celebration. The scorer and up to four
// teammates run a curve towards the corner flag and celebrate there, the rest
// of the team applauds, the conceding team is dejected and the crowd cheers.
// A scored kick of a penalty shoot-out goes through here too.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "club/QvnJugador.h"
#include "core/QvECrc32.h"
#include "core/math/QvEVector3Array.h"
#include "game/QvnMain.h"
#include "match/QvCommentaryManager.h"
#include "match/QvESpLinePath.h"
#include "match/QvMatchEvents.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvLastContact.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvCrowd.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartido.h"

namespace {
constexpr int32_t kShootOutKickOffGoal = 4;
constexpr int32_t kGroupSize = 5;
// The club player's country code whose scorers sometimes dance on the way.
constexpr uint16_t kDancingCountry = 54;
// Fixture kinds in which the second team's goal celebrates as a final at any minute.
constexpr uint32_t kAnyMinuteFinals = 0x3800u;

const CQvEVector3 kCelebrationOffsets[kGroupSize] = {
    {-2.0f, 0.0f, -2.0f}, {-2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 2.0f}, {2.0f, 0.0f, -2.0f}, {-4.0f, 0.0f, 2.0f}};

float Unit() { return static_cast<float>(RandomNext() & 0x7FFFu) / 32767.0f; }

void Say(const char* code)
{
    if (g_pCommentaryManager)
        g_pCommentaryManager->AddComment(CQvCommentaryMessage(code));
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

void QueueAnim(CQvSoccerPlayer* player, const char* name, uint8_t flagA, uint8_t flagB)
{
    player->m_tAnimQueue.QueueAnim(Crc32String(CQvEString(name)), flagA, flagB, 0.2f, FLT_MAX);
}

void ResetQueue(CQvSoccerPlayer* player) { player->m_tAnimQueue.m_arrCommands.SetCount(0); }

int32_t ListIndexOf(const CQvSoccerTeam* team, const CQvSoccerPlayer* player)
{
    for (int32_t i = 0; team && i < team->m_tPlayers.Size(); ++i)
        if (team->m_tPlayers.m_arrPlayers[i] == player)
            return i;
    return -1;
}

// How the ball went in: the comment codes of the goal.
void CommentGoal(CQvBall* ball, CQvCamp* camp, CQvSoccerTeam* conceding, CQvSoccerPlayer* scorer)
{
    Say("GOLENT");
    const SLastContact c = ReadLastContact(ball, camp);
    const CQvGoal* goal = conceding ? conceding->m_pOwnGoal : nullptr;
    const CQvCampSide* side = conceding ? conceding->m_pCampSide : nullptr;
    const CQvEVector3 scorerAt = scorer ? scorer->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    const bool scorerInArea = scorer && side && side->IsInAreaBig(scorerAt);
    const float scorerMouthSq = scorer && goal ? goal->MouthDistanceSq(scorerAt) : 0.0f;
    const bool plancha = Contains(c.animation, "plancha");
    const bool header = Contains(c.animation, "REMATA_CABEZA");
    const bool chilena = Contains(c.animation, "CHILENA");
    if (c.byAnimation)
    {
        if (plancha)
            Say("GOLPLA");
        else if (header)
            Say("GOLCAB");
        else if (chilena)
            Say("GOLCHI");
        else if (c.firstTime)
            Say(c.shot ? ((RandomNext() & 1u) ? "GOLEMP" : "GOLVOL") : "GOLNOL");
        else if (!c.shot)
            Say("GOLNOL");
        else if (scorer && side && side->GetPenaltyAreaCell(scorer) == 1)
            Say("GO7ARE");
        else if (scorerInArea)
            Say("GOLFUE");
        else
            Say(scorerMouthSq > 400.0f ? "GO9LEJ" : "GO8MED");
    }

    const float now = QvMatchTime();
    const CQvEVector3 at = ball ? ball->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    bool nearBar = false, nearPost = false, barHit = false;
    if (goal && goal->m_pCrossbar)
    {
        nearBar = goal->m_pCrossbar->m_tSegment.DistanceSq(at) < 1.0f;
        barHit = now - goal->m_pCrossbar->m_fLastHitTime < 1.0f;
    }
    for (const CQvGoalBar* post : {goal ? goal->m_pLeftPost : nullptr, goal ? goal->m_pRightPost : nullptr})
        if (post && post->m_tSegment.DistanceSq(at) < 2.25f)
            nearPost = true;
    const bool postHit = ball && now - ball->m_fLastPostTime < 0.2f;
    const CQvSoccerPlayer* keeper =
        conceding && conceding->m_tPlayers.Size() > 0 ? conceding->m_tPlayers.m_arrPlayers[0] : nullptr;
    const bool keeperTouch = keeper && now - keeper->m_fLastTouchTime < 1.0f;
    const bool low = at.y < 0.5f && c.shot;
    if (barHit)
        Say("GOLLAP");
    else if (postHit)
        Say("GOLPOP");
    else if (keeperTouch)
        Say("GOLROZ");
    else if (nearBar && nearPost)
        Say("GOLESC");
    else if (nearPost)
        Say(low ? "GOLRPO" : "GOLPOS");
    else
        Say(low ? "GOLRCE" : "GOLCEN");

    if (Unit() < 0.3f)
        Say("GORGEN");
    else if (plancha)
        Say("CORPLA");
    else if (header)
        Say("GORCAB");
    else if (chilena)
        Say("GORCHI");
    else if (nearBar && nearPost)
        Say("GORESC");
    else if (barHit)
        Say("GORLAP");
    else if (postHit)
        Say("GORPOP");
    else if (keeperTouch)
        Say("GORROZ");
    else if (scorerInArea)
        Say("GORGEN");
    else if (scorerMouthSq > 625.0f)
        Say((RandomNext() & 1u) ? "GORLEJ" : "GORMED");
    else
        Say("GORMED");
}

// The run from where he stands to his place by the corner flag, one point a metre.
CQvEVector3Array CelebrationRun(const CQvSoccerPlayer* player, const CQvEVector3& target)
{
    const CQvEVector3 from = player->GetPosition();
    const CQvEVector3 points[3] = {
        from, CQvEVector3((from.x + target.x) * 0.5f, (from.y + target.y) * 0.5f, 0.9f * target.z), target};
    const CQvEVector4& unset = CQvEVector4::InvalidXYZ;
    CQvESpLinePath path;
    path.Build(points, 3, 10.0f, player->m_tVelocity, CQvEVector3(unset.x, unset.y, unset.z), 1);
    CQvEVector3Array run;
    while (path.m_fTravelled < path.m_fTotalLength)
    {
        run.Append(path.GetCursorPoint());
        path.Advance(1.0f);
    }
    return run;
}
} // namespace

bool IsFinalMinuteGoal(bool anyMinuteFinal, bool firstTeamScored, int32_t firstGoals, int32_t secondGoals,
                       int32_t minute)
{
    // The goal that puts the scoring side one ahead; a second-team goal only
    // late in the match unless the fixture is one of those finals.
    if (firstTeamScored)
        return firstGoals == secondGoals + 1;
    if (anyMinuteFinal)
        return secondGoals == firstGoals + 1;
    return secondGoals == firstGoals + 1 && minute > 79;
}

void CQvKickOffGameState::OnGoal(int32_t kind)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvBall* ball = sim->m_pBall;
    // A goal restarts with a kick-off even when Start found nobody on the ball.
    m_bReturnToPlay = false;
    const bool shootOut = sim->m_iPeriod == kShootOutKickOffGoal;
    if (shootOut)
    {
        if (IsShootOutOver())
        {
            QvFireMatchEvent<int>("ON_FINISH", sim->m_iPeriod);
            // The deciding goal is shown too, else the window never stores.
            RefreshPenaltyWindow();
            return;
        }
        m_eKind = E_TIPO_SAQUE_PENALTI;
    }
    else
        m_eKind = static_cast<E_TIPO_SAQUE>(kind);
    if (kind != E_TIPO_SAQUE_CENTRO || !camp)
        return;

    CQvSoccerTeam* first = camp->m_pTeams[0];
    CQvSoccerTeam* second = camp->m_pTeams[1];
    const CQvEVector3 ballAt = ball ? ball->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
    CQvSoccerTeam* scoring = nullptr;
    if (shootOut)
        scoring = camp->m_pPenaltyTaker ? camp->m_pPenaltyTaker->m_pTeam : nullptr;
    else if (first)
    {
        const float ownZ = first->GetOwnGoalCentre().z;
        scoring = (ballAt.z > 0.0f) == (ownZ > 0.0f) ? second : first;
    }
    CQvSoccerTeam* conceding = scoring == first ? second : first;
    CQvSoccerPlayer* scorer = scoring ? scoring->GetGoalScorer() : nullptr;

    if (g_pCommentaryManager)
        g_pCommentaryManager->ClearQueue();
    if (shootOut)
        Say("PENGOL");
    else
        CommentGoal(ball, camp, conceding, scorer);

    const float now = QvMatchTime();
    m_fEntryTime = now;
    m_fTimer = -8.0f;
    m_fWhistleDelay = 10.0f;
    m_pWhistleEffect.Load("Silbato_inicial");
    m_iPendingReplays = 0;
    if (IsNormalSpeed())
        m_iPendingReplays = sim->m_pCamera && sim->m_pCamera->m_iMode == 1 ? 1u : 2u;
    // The replays show the goal from the kick that led to it.
    m_fReplayStartTime = ball ? ball->m_fLastKickTime - 1.5f : now;
    if (!scoring || !scorer)
        return;

    // The scorer and up to four players listed before him.
    const int32_t r = static_cast<int32_t>(RandomNext() % 5u);
    const int32_t index = ListIndexOf(scoring, scorer);
    CQvSoccerPlayer* group[kGroupSize] = {};
    int32_t groupCount = 0;
    if (index >= 0)
        for (int32_t i = index - std::min(r, index); i <= index && groupCount < kGroupSize; ++i)
            group[groupCount++] = scoring->m_tPlayers.m_arrPlayers[i];
    else
        group[groupCount++] = scorer;

    const CQvEVector3 scorerAt = scorer->GetPosition();
    const CQvEVector3 celebration(0.7f * (scorerAt.x <= 0.0f ? camp->m_tBox.min.x : camp->m_tBox.max.x), 0.0f,
                                  0.9f * (ballAt.z <= 0.0f ? camp->m_tBox.min.y : camp->m_tBox.max.y));

    const CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    const bool anyMinuteFinal = fixture && (fixture->GetFlags() & kAnyMinuteFinals) != 0;
    const int32_t firstGoals = sim->m_pScoreBoard ? sim->m_pScoreBoard->m_aiScore[0] : 0;
    const int32_t secondGoals = sim->m_pScoreBoard ? sim->m_pScoreBoard->m_aiScore[1] : 0;
    const bool finalMinute = IsFinalMinuteGoal(anyMinuteFinal, scoring == first, firstGoals, secondGoals,
                                               g_pMatchClock ? g_pMatchClock->m_iMinute : 0);
    const bool decided = !shootOut || IsShootOutOver();

    for (int32_t j = 0; j < groupCount; ++j)
    {
        CQvSoccerPlayer* player = group[j];
        if (!player)
            continue;
        CQvEVector3Array run = CelebrationRun(player, celebration + kCelebrationOffsets[j]);
        if (ball && ball->GetOwner() == player)
        {
            ball->SetOwner(nullptr);
            player->m_fLastKickTime = now;
        }
        player->m_tPursue.m_bActive = false;
        player->m_tPursue.m_pTarget = nullptr;
        ResetQueue(player);
        if (player == scorer && decided)
        {
            camp->m_pCelebratingScorer = scorer;
            const bool dances = scorer->m_pJugador && scorer->m_pJugador->m_uPais == kDancingCountry && Unit() < 0.05f;
            if (dances)
            {
                if (run.count > 2)
                    run.SetCount(run.count / 2);
                player->m_tAnimQueue.QueuePath(run, 0);
                QueueAnim(player, "CELEBRA_FINAL_BR", 0, 0);
                QueueAnim(player, "CELEBRA_FINAL", 0, 1);
            }
            else
            {
                player->m_tAnimQueue.QueuePath(run, 0);
                QueueAnim(player, finalMinute ? "CELEBRA_FINAL_FINAL" : "CELEBRA_FINAL", 0, 1);
            }
        }
        else if (player == scorer)
            QueueAnim(player, "APLAUDE", 1, 0);
        else if (decided)
        {
            player->m_tAnimQueue.QueuePath(run, 0);
            QueueAnim(player, "APLAUDE", 0, 1);
        }
    }

    for (int32_t i = 0; conceding && i < conceding->m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* player = conceding->m_tPlayers.m_arrPlayers[i])
        {
            ResetQueue(player);
            QueueAnim(player, finalMinute ? "DECEPCION_FINAL" : "DECEPCION", 1, 0);
        }
    for (int32_t i = 0; i < scoring->m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* player = scoring->m_tPlayers.m_arrPlayers[i];
        if (!player || std::find(group, group + groupCount, player) != group + groupCount)
            continue;
        ResetQueue(player);
        QueueAnim(player, "APLAUDE", 1, 0);
    }
    CrowdReact(0.8f, "HAPPY", "HAPPY", "APLAUDE");
}
