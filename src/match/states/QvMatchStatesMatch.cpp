// The Match state: substitutions, injury replacements, crowd ambience, the
// named events it listens to, and the order of a rendered and a match frame.
#include <algorithm>

#include "audio/QvESoundManager.h"
#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/QvnScreenName.h"
#include "editor/QvEObjectEditor.h"
#include "game/QvnMain.h"
#include "match/QvCommentaryManager.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvMatchEvents.h"
#include "match/QvPhysicsManager.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchPhaseTimes.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvnMatchReplay.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "render/QvEDebugRender.h"
#include "scene/QvEScreenFade.h"
#include "stadium/QvnParams.h"
#include "ui/QvEUIScreenArea.h"

namespace {
const char* const kVectorEvents[] = {"ON_CORNER", "ON_GOALKICK", "ON_BAND"};
constexpr float kBlack = 0.99999988f;
constexpr float kNearGoalSquared = 1225.0f;

CQvnPartido* FixtureMatchStatesMatch() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

CQvnPartePartido* CurrentPeriod()
{
    CQvnPartido* fixture = FixtureMatchStatesMatch();
    return fixture ? fixture->GetUltimaParte() : nullptr;
}

bool OnMatchScreen() { return g_pQvnMain && g_pQvnMain->GetCurrentScreenName() == QvnScreenName::kSimulador; }

float DistanceSquared(const CQvEVector3& a, const CQvEVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

void ForEachPlayer(CQvCamp* camp, void (*fn)(CQvSoccerPlayer*, float), float dt)
{
    if (!camp)
        return;
    for (CQvSoccerTeam* team : camp->m_pTeams)
        if (team)
            for (int32_t i = 0; i < team->m_tPlayers.m_iCount; ++i)
                if (CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i])
                    fn(p, dt);
}

std::vector<CQvnJugador*> FirstEleven(const CQvnEquipo* club)
{
    std::vector<CQvnJugador*> eleven;
    for (uint32_t i = 0; club && i < club->m_arrJugadores.count && i < 11; ++i)
        eleven.push_back(club->m_arrJugadores[i]);
    return eleven;
}

CQvMatchState* MatchChild(CQvMatchGameState* match) { return match->GetSM()->m_pCurrent; }
} // namespace

CQvMatchGameState::CQvMatchGameState(CQvnSimMain* owner)
    : CQvCompositeState("CQvMatchGameState", owner), m_tOverlayCallback(this, &CQvMatchGameState::OnOverlayActivated)
{
    int32_t attendance = 0;
    int32_t country = -1;
    if (CQvnPartido* fixture = FixtureMatchStatesMatch())
    {
        if (const CQvnStadium* stadium = fixture->GetStadium())
            attendance = stadium->GetUltimaAsistencia();
        if (const CQvnEquipo* home = fixture->GetEquipoLocal())
            country = home->m_iPais;
    }
    m_fAmbienceVolume = GetAmbienceVolume(attendance);
    m_atAmbience[AMBIENCE_NORMAL].Load("ambiente_normal");
    m_atAmbience[AMBIENCE_WINNING].Load(GetWinningSound(attendance, country));
    m_atAmbience[AMBIENCE_LOSING].Load("ambiente_perdiendo");
    m_atAmbience[AMBIENCE_HOME_NEAR].Load("ambiente_local_cerca");
    m_atAmbience[AMBIENCE_VISITOR_NEAR].Load("ambiente_visitante_cerca");
}

CQvMatchGameState::~CQvMatchGameState() { Unsubscribe(); }

float CQvMatchGameState::GetAmbienceVolume(int32_t attendance)
{
    if (attendance < 5000)
        return 0.33f;
    if (attendance < 10000)
        return 0.5f;
    if (attendance < 15000)
        return 0.75f;
    return 1.0f;
}

const char* CQvMatchGameState::GetWinningSound(int32_t attendance, int32_t country)
{
    if (attendance < 10000)
        return "ambiente_ganando_menos_gente";
    switch (country)
    {
    case 0: return "ambiente_ganando_espana";
    case 1: return "ambiente_ganando_italia";
    case 3: return "ambiente_ganando_inglaterra";
    case 4: return "ambiente_ganando_alemania";
    default: return "ambiente_ganando";
    }
}

void CQvMatchGameState::Start()
{
    CQvEProfileScope scope("CQvMatchGameState::Start");
    m_bPaused = false;
    m_iSpeed = 1;
    if (!m_bSubscribed)
    {
        for (const char* name : kVectorEvents)
            if (CQvEvent<CQvEVector2>* event = CQvEventManager::GetEvent<CQvEVector2>(name))
                event->Subscribe(this, &CQvMatchGameState::GoToKickOff);
        if (CQvEvent<int>* pause = CQvEventManager::GetEvent<int>("ON_PAUSE"))
            pause->Subscribe(this, &CQvMatchGameState::OnPause);
        if (CQvEvent<int>* goal = CQvEventManager::GetEvent<int>("ON_GOAL"))
            goal->Subscribe(this, &CQvMatchGameState::OnGoal);
        m_bSubscribed = true;
    }
    if (g_pCommentaryManager)
        g_pCommentaryManager->ResetForMatch();
    CQvCompositeState::Start();
    m_bFading = false;
    m_bSubstitutionWindow = false;
    m_bAbandoned = false;
    m_bInjuryChange = false;
    m_pHovered = nullptr;
    m_pInjuredPlayer = nullptr;
    m_vPointed = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_vOverlayTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_vOverlayEye = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fFadeTime = 0.75f;
}

void CQvMatchGameState::Exit()
{
    CQvCompositeState::Exit();
    for (CQvEEffectHandle& handle : m_ahAmbience)
        handle.Release();
    m_hGoalSound.Release();
    Unsubscribe();
}

void CQvMatchGameState::Unsubscribe()
{
    if (!m_bSubscribed || !g_pEventManager)
        return;
    for (const char* name : {"ON_CORNER", "ON_GOALKICK", "ON_BAND", "ON_GOAL", "ON_PAUSE"})
        if (CQvEventBase* event = CQvEventManager::FindEvent(name))
            event->Unsubscribe(this);
    m_bSubscribed = false;
}

void CQvMatchGameState::GoToKickOff(const CQvEVector2&)
{
    if (MatchChild(this) == g_pQvPostPlayingGameState)
    {
        LogPrintf("#![CQvMatchGameState::GoToKickOff] El periodo ha terminado: se ignora la reanudacion\n");
        return;
    }
    ChangeState(g_pQvKickOffGameState);
}

void CQvMatchGameState::OnPause(int value) { m_bPaused = value == 1; }

void CQvMatchGameState::OnOverlayActivated(plat::GameOverlayActivated_t* overlay)
{
    QvFireMatchEvent<int>("ON_PAUSE", overlay && overlay->m_bActive ? 1 : 0);
}

void CQvMatchGameState::OnGoal(int)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvBall* ball = sim->m_pBall;
    if (MatchChild(this) != g_pQvPlayingGameState || !camp || !ball || !camp->m_pTeams[0] || !camp->m_pTeams[1])
    {
        LogPrintf("#![CQvMatchGameState::OnGoal] Gol fuera de juego: se ignora\n");
        return;
    }
    CQvSoccerTeam* first = camp->m_pTeams[0];
    CQvSoccerTeam* second = camp->m_pTeams[1];
    const CQvEVector3 ballPosition = ball->GetPosition();
    const bool atFirstGoal = (ballPosition.z > 0.0f) == (first->GetOwnGoalCentre().z > 0.0f);
    CQvSoccerTeam* scoring = atFirstGoal ? second : first;
    CQvSoccerPlayer* scorer = scoring->GetGoalScorer();
    scoring->RecordGoal(4 + (ball->GetLastKickKind() == 21 ? 1 : 0), scorer, ball->GetAssistant());
    camp->m_fGoalCelebrationEnd = QvMatchTime() + 10.0f;
    if (sim->m_pCamera && sim->m_pCamera->m_iMode == 1 && sim->m_pScoreBoard)
        sim->m_pScoreBoard->ShowEventPlate(Translate("SIM_GOAL"), ballPosition, 1.5f, 0.5f, 0.5f);
    ChangeState(g_pQvKickOffGameState);
    g_pQvKickOffGameState->OnGoal(E_TIPO_SAQUE_CENTRO);
    m_hGoalSound.Release();
    if (g_pSoundManager)
        m_hGoalSound = g_pSoundManager->PlaySound(scoring == second ? "gol_visitante" : "gol_local", 1.0f);
}

bool CQvMatchGameState::RequestSubstitution(const CQvnEquipo* side)
{
    CQvnSimMain* sim = GetOwner();
    CQvnPartido* fixture = FixtureMatchStatesMatch();
    if (m_bSubstitutionWindow || !g_pQvKickOffGameState || !g_pQvKickOffGameState->m_bPeriodStarted ||
        sim->m_iPeriod == 4 || !sim->m_pCamp || !fixture || !side)
        return false;
    const bool home = side == fixture->GetEquipoLocal();
    if (!home && side != fixture->GetEquipoVisitante())
        return false;
    CQvSoccerTeam* team = nullptr;
    for (int32_t i = 0; i < 2 && !team; ++i)
    {
        CQvSoccerTeam* human = sim->m_pCamp->GetHumanTeam(i);
        if (human && !human->GetSubstitutionRequest() && human->m_pEquipo == side)
            team = human;
    }
    if (!team)
        return false;
    team->SetSubstitutionRequest(true);
    sim->m_pCamp->m_lstSubstitutionRequests.push_back(team);
    if (sim->m_pScoreBoard)
        sim->m_pScoreBoard->SetSubstitutionButtonOver(home ? 0 : 1);
    return true;
}

void CQvMatchGameState::ApplyForcedChanges()
{
    CQvCamp* camp = GetOwner()->m_pCamp;
    if (!camp)
        return;
    for (CQvSoccerTeam* team : camp->m_pTeams)
    {
        if (!team || !team->m_pPendingInjured)
            continue;
        for (int32_t i = 0; i < team->m_tPlayers.m_iCount; ++i)
            if (team->m_tPlayers.m_arrPlayers[i] &&
                team->m_tPlayers.m_arrPlayers[i]->m_pJugador == team->m_pPendingInjured)
                team->m_tPlayers.m_arrPlayers[i]->m_bWithdrawn = true;
        team->m_pPendingInjured = nullptr;
    }
}

void CQvMatchGameState::UpdateSubstitutions()
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    if (!camp)
        return;
    std::vector<CQvSoccerTeam*>& requests = camp->m_lstSubstitutionRequests;
    if (!m_bPaused && !m_bFading && !requests.empty() && m_bSubstitutionWindow)
        m_bPaused = true;
    if (m_bPaused && !m_bFading && !requests.empty() && m_bSubstitutionWindow && OnMatchScreen())
    {
        auto asking = std::find_if(requests.begin(), requests.end(),
                                   [](CQvSoccerTeam* t) { return t && t->GetSubstitutionRequest(); });
        if (asking == requests.end())
        {
            // Back from the tactics screen: apply the changes behind a black screen.
            m_bFading = true;
            CQvEScreenFade::Get().FadeToBlack(m_fFadeTime);
        }
        else
        {
            CQvSoccerTeam* team = *asking;
            MakeClubUserCurrent(team->m_pEquipo);
            team->SetSubstitutionRequest(false);
            if (CQvnPartePartido* period = CurrentPeriod())
                period->AplicarLesionesPendientes();
            g_pQvnMain->PushScreen(QvnScreenName::kTacticasPartido);
        }
    }
    if (m_bFading && CQvEScreenFade::Get().GetAlpha() >= kBlack)
    {
        if (CQvSoccerTeam* human = camp->GetHumanTeam(0))
            MakeClubUserCurrent(human->m_pEquipo);
        if (CQvnPartido* fixture = FixtureMatchStatesMatch())
            fixture->RegistrarCambiosIntermedio();
        for (CQvSoccerTeam* team : requests)
            if (team)
                team->ApplySubstitutions();
        for (CQvSoccerTeam* team : camp->m_pTeams)
            if (team)
                team->ApplyMarcajes();
        if (CQvnPartePartido* period = CurrentPeriod(); period && g_pMatchClock)
            period->m_iMinuto = g_pMatchClock->GetDisplayMinute();
        camp->ApplyTeamFatigue();
        camp->ComputeMatchBalance(2);
        camp->RefreshTeamRatings();
        if (sim->m_pScoreBoard)
            sim->m_pScoreBoard->ShowTeams();
        m_bSubstitutionWindow = false;
        m_bFading = false;
        if (sim->m_pScoreBoard)
            sim->m_pScoreBoard->TakeSubstitutions(std::vector<CQvSoccerTeam*>(requests));
        requests.clear();
        ApplyForcedChanges();
        m_bPaused = false;
    }
}

void CQvMatchGameState::UpdateInjuryChange()
{
    if (!m_bInjuryChange || CQvEScreenFade::Get().GetAlpha() < kBlack)
        return;
    m_bPaused = true;
    CQvCamp* camp = GetOwner()->m_pCamp;
    if (CQvSoccerTeam* computer = camp ? camp->GetComputerTeam() : nullptr)
    {
        const std::vector<CQvnJugador*> before = FirstEleven(computer->m_pEquipo);
        if (CQvnPartePartido* period = CurrentPeriod())
            period->RealizarCambiosAutomaticos();
        const std::vector<CQvnJugador*> after = FirstEleven(computer->m_pEquipo);
        std::vector<CQvnJugador*> incoming;
        for (CQvnJugador* j : after)
            if (std::find(before.begin(), before.end(), j) == before.end())
                incoming.push_back(j);
        if (m_pInjuredPlayer)
        {
            CQvSoccerTeam* team = m_pInjuredPlayer->m_pTeam ? m_pInjuredPlayer->m_pTeam : computer;
            if (incoming.size() == 1)
            {
                team->Substitute(m_pInjuredPlayer, incoming.front());
                m_pInjuredPlayer->Reset();
                team->ApplyVeteranInfluence();
            }
            else if (incoming.empty())
                m_pInjuredPlayer->m_bWithdrawn = true;
        }
        for (CQvSoccerTeam* team : camp->m_pTeams)
            if (team)
                team->ApplyMarcajes();
    }
    m_bInjuryChange = false;
    m_pInjuredPlayer = nullptr;
    m_bPaused = false;
}

int32_t CQvMatchGameState::GetAmbienceSituation() const
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvSoccerTeam* home = camp ? camp->m_pTeams[0] : nullptr;
    CQvSoccerTeam* visitor = camp ? camp->m_pTeams[1] : nullptr;
    if (camp && sim->m_pBall && home && visitor)
    {
        const CQvSoccerTeam* possession = camp->GetPossessionTeam();
        const CQvEVector3 ball = sim->m_pBall->GetPosition();
        if (possession == home && DistanceSquared(ball, visitor->GetOwnGoalCentre()) < kNearGoalSquared)
            return 1;
        if (possession == visitor && DistanceSquared(ball, home->GetOwnGoalCentre()) < kNearGoalSquared)
            return 2;
    }
    if (!sim->m_pScoreBoard)
        return 0;
    const int32_t diff = sim->m_pScoreBoard->m_aiScore[0] - sim->m_pScoreBoard->m_aiScore[1];
    return diff > 0 ? 3 : (diff < 0 ? 4 : 0);
}

float CQvMatchGameState::GetAmbienceTarget(EAmbience sound, int32_t situation, float volume)
{
    switch (sound)
    {
    case AMBIENCE_NORMAL: return situation <= 2 ? volume : 0.0f;
    case AMBIENCE_HOME_NEAR: return situation == 1 ? volume : 0.0f;
    case AMBIENCE_VISITOR_NEAR: return situation == 2 ? volume : 0.0f;
    case AMBIENCE_WINNING: return situation == 3 ? volume : 0.0f;
    case AMBIENCE_LOSING: return situation == 4 ? volume : 0.0f;
    default: return 0.0f;
    }
}

float CQvMatchGameState::GetAmbienceLevel(float volume, bool onMatchScreen, bool specialSound, float& rate)
{
    if (onMatchScreen && !specialSound)
    {
        rate = 0.01f;
        return volume;
    }
    rate = 0.05f;
    return volume * 0.5f;
}

void CQvMatchGameState::UpdateAmbience()
{
    const int32_t situation = GetAmbienceSituation();
    if (GetOwner()->m_iPeriod == 0 && QvMatchTime() < 10.0f && m_hGoalSound.IsEmpty() && g_pSoundManager)
        m_hGoalSound = g_pSoundManager->PlaySound("ambiente_inicial", 1.0f);
    float rate = 0.0f;
    const float volume = GetAmbienceLevel(m_fAmbienceVolume, OnMatchScreen(), !m_hGoalSound.IsEmpty(), rate);
    if (!g_pSoundManager)
        return;
    for (int32_t i = 0; i < AMBIENCE_COUNT; ++i)
        g_pSoundManager->FadeLoopedSound(m_ahAmbience[i], m_atAmbience[i],
                                         GetAmbienceTarget(static_cast<EAmbience>(i), situation, volume), rate);
}

void CQvMatchGameState::Update(float dt)
{
    CQvEProfileScope scope("CQvMatchGameState::Update");
    CQvnSimMain* sim = GetOwner();
    UpdateSubstitutions();
    UpdateInjuryChange();
    UpdateAmbience();

    float dtMatch = 0.0f;
    {
        CQvEProfileScope pre("CQvMatchGameState::Update pre updates");
        dtMatch = g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f;
        // With the object editor open, the camera runs only while the scene's game parameters (which its
        // update reads) are among the selection, so that they can be tuned and seen.
        const CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
        bool cameraRuns = !editor;
        if (editor && CQvnParams::s_iType >= 0)
            for (uint32_t i = 0; i < editor->m_arrSelection.count && !cameraRuns; ++i)
                cameraRuns = editor->m_arrSelection[i] && editor->m_arrSelection[i]->m_iType == CQvnParams::s_iType;
        if (sim->m_pCamera && cameraRuns)
            sim->m_pCamera->Update(dtMatch);
        if (sim->m_pScoreBoard)
        {
            if (MatchChild(this) == g_pQvPlayingGameState && sim->m_iPeriod != 4)
                sim->m_pScoreBoard->m_bBallInPlay = true;
            sim->m_pScoreBoard->Update(dtMatch);
        }
    }
    {
        CQvEProfileScope board("CQvMatchGameState::Update scoreboard");
        if (!m_bPaused && !CQvnMatchReplay::IsPlayingBack())
        {
            if (g_pSoundManager)
                g_pSoundManager->m_fGlobalPitch = m_iSpeed >= 4 ? 1.2f : (m_iSpeed == 2 ? 1.1f : 1.0f);
            for (uint32_t i = 0; i < m_iSpeed; ++i)
            {
                // The exit request unloads the match: no frame may follow it.
                if (!g_pMatchClock || g_pQvMainGameState->GetSM()->m_pCurrent != this)
                    break;
                g_pMatchClock->Step(&dt);
                RunMatchFrame(dtMatch);
            }
            if ((m_iSpeed == 2 || m_iSpeed == 4) && g_pDebugRender)
                g_pDebugRender->AddString2D(0.0f, g_tQvEUIScreenArea.fRight - g_tQvEUIScreenArea.fLeft - 30.0f, 0.0f,
                                            m_iSpeed == 2 ? "x2" : "x4");
        }
    }
    {
        CQvEProfileScope gameplay("CQvMatchGameState::Update gameplay");
        HandleInput(dtMatch);
    }
    if (!m_bPaused)
        CQvCompositeState::Update(dtMatch);
    CQvEProfileScope closing("CQvMatchGameState::Update final");
}

void TickBehaviourJob(CQvEThreadPool::Thread*, uintptr_t player, uintptr_t seed)
{
    // Each tree draws from its own thread's generator, seeded by the main
    // thread, so that a match plays the same with or without workers.
    g_RandomState = static_cast<uint32_t>(seed);
    // Its comment requests wait for the main thread, in the order of the seeds.
    CQvCommentaryJobScope commentary(static_cast<uint32_t>(seed));
    CQvMatchPhaseScope phase(QV_PHASE_TREES);
    reinterpret_cast<CQvSoccerPlayer*>(player)->TickBehaviour(g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f);
}

void TickBehaviourJobs(CQvEThreadPool::Thread* worker, uintptr_t jobs, uintptr_t)
{
    const STreeJobs& trees = *reinterpret_cast<const STreeJobs*>(jobs);
    for (int32_t i = 0; i < trees.m_iCount; ++i)
        TickBehaviourJob(worker, reinterpret_cast<uintptr_t>(trees.m_apPlayers[i]), trees.m_auSeeds[i]);
}

void AnimationJob(CQvEThreadPool::Thread*, uintptr_t player, uintptr_t)
{
    CQvMatchPhaseScope phase(QV_PHASE_ANIMATION);
    reinterpret_cast<CQvSoccerPlayer*>(player)->EvaluateAnimation();
}

namespace {

// A few players' animations as one job: a player's pose costs about as much
// as the pool's handling of a job of its own. Several such jobs a frame still
// let the workers share the poses when they are woken. A player whose model
// needs no pose has only its place and turn set, in his turn among them.
struct SAnimationJobs
{
    static constexpr int32_t kPerJob = 6;
    CQvSoccerPlayer* m_apPlayers[kPerJob] = {};
    bool m_abPosed[kPerJob] = {};
    int32_t m_iCount = 0;
};

void AnimationJobs(CQvEThreadPool::Thread* worker, uintptr_t jobs, uintptr_t)
{
    const SAnimationJobs& chunk = *reinterpret_cast<const SAnimationJobs*>(jobs);
    for (int32_t i = 0; i < chunk.m_iCount; ++i)
    {
        if (chunk.m_abPosed[i])
            AnimationJob(worker, reinterpret_cast<uintptr_t>(chunk.m_apPlayers[i]), 0);
        else
            chunk.m_apPlayers[i]->UpdateModelTransform();
    }
}

} // namespace

void CQvMatchGameState::RunMatchFrame(float dtMatch)
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    CQvMatchPhaseScope frame(QV_PHASE_FRAME);
    if (sim->m_pBall)
    {
        CQvMatchPhaseScope phase(QV_PHASE_BALL);
        sim->m_pBall->Update(dtMatch);
    }
    {
        CQvEProfileScope scope("SoccerPlayer::Update");
        CQvMatchPhaseScope phase(QV_PHASE_PLAYERS);
        ForEachPlayer(
            camp, [](CQvSoccerPlayer* p, float t) { p->Update(t); }, dtMatch);
    }
    {
        CQvEProfileScope scope("Arboles y animaciones (multithread)");
        CQvMatchPhaseScope phase(QV_PHASE_JOBS_WAIT);
        // One draw of the match's generator per frame; each tree's seed adds
        // its place in the frame's order.
        const uint32_t frameSeed = RandomNext();
        // The first tree to plan a touch holds the ball's interaction for the
        // frame: which side's trees run first is drawn each frame, else the
        // home side would win every race for a loose ball.
        const int32_t first = static_cast<int32_t>(frameSeed & 1u);
        STreeJobs trees;
        for (int32_t k = 0; camp && k < 2; ++k)
        {
            CQvSoccerTeam* team = camp->m_pTeams[first ^ k];
            for (int32_t i = 0; team && i < team->m_tPlayers.m_iCount && trees.m_iCount < STreeJobs::kCapacity; ++i)
            {
                CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i];
                if (player && player->HasBehaviour())
                {
                    trees.m_apPlayers[trees.m_iCount] = player;
                    trees.m_auSeeds[trees.m_iCount] =
                        frameSeed + 0x9E3779B9u * static_cast<uint32_t>(trees.m_iCount + 1);
                    ++trees.m_iCount;
                }
            }
        }
        // The trees go one after another in that order, as one job: a tree
        // reads what the trees before it planned (who holds the ball's
        // interaction and the touch he planned, his team's passes, orders
        // and reservations), so trees ticked side by side would play a match
        // that depends on which of them finished first. All of them cost a
        // few tens of microseconds a frame, less than waking a worker. The
        // tree job seeds the generator of the thread it runs on: the main
        // thread's own draws go on from where they were, whoever ran it.
        const uint32_t mainRandom = g_RandomState.load(std::memory_order_relaxed);
        if (trees.m_iCount > 0)
            sim->m_tThreadPool.Submit(&TickBehaviourJobs, reinterpret_cast<uintptr_t>(&trees), 0, false);
        sim->m_tThreadPool.WorkUntilAllDone();
        g_RandomState.store(mainRandom, std::memory_order_relaxed);
        g_tJugadaEnCurso.ApplyComboRequest();
        if (g_pCommentaryManager)
            g_pCommentaryManager->ApplyJobRequests();
        // Then the animations, a few players a job on the pool (woken by
        // WorkUntilAllDone only when the jobs prove long): each poses or
        // places only its own players, from their queues, which no tree
        // changes any more this frame, so they may finish in any order.
        constexpr int32_t kAnimationJobs =
            (STreeJobs::kCapacity + SAnimationJobs::kPerJob - 1) / SAnimationJobs::kPerJob;
        SAnimationJobs animations[kAnimationJobs];
        int32_t jobs = 0;
        for (int32_t i = 0; i < trees.m_iCount; ++i)
        {
            if (jobs == 0 || animations[jobs - 1].m_iCount == SAnimationJobs::kPerJob)
                ++jobs;
            SAnimationJobs& job = animations[jobs - 1];
            job.m_apPlayers[job.m_iCount] = trees.m_apPlayers[i];
            job.m_abPosed[job.m_iCount++] = trees.m_apPlayers[i]->NeedsAnimation();
        }
        for (int32_t j = 0; j < jobs; ++j)
            sim->m_tThreadPool.Submit(&AnimationJobs, reinterpret_cast<uintptr_t>(&animations[j]), 0, false);
        sim->m_tThreadPool.WorkUntilAllDone();
    }
    {
        CQvMatchPhaseScope phase(QV_PHASE_POST);
        ForEachPlayer(
            camp, [](CQvSoccerPlayer* p, float t) { p->PostUpdate(t); }, dtMatch);
    }
    if (camp)
    {
        CQvMatchPhaseScope phase(QV_PHASE_PITCH);
        camp->Update(dtMatch);
    }
    {
        CQvMatchPhaseScope phase(QV_PHASE_MESSAGES);
        DeliverMatchMessages();
    }
    const bool restartTimed = MatchChild(this) == g_pQvKickOffGameState && g_pQvKickOffGameState->m_fTimer >= 0.0f;
    if (g_pPhysicsManager && !restartTimed)
    {
        CQvMatchPhaseScope phase(QV_PHASE_AVOIDANCE);
        g_pPhysicsManager->Update(dtMatch);
    }
    if (g_bMatchExitRequested && g_pQvMainGameState)
        g_pQvMainGameState->ChangeState(g_pQvUnloadGameState);
}
