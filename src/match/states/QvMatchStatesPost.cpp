// The PostPlaying state: the whistle, the period's figures into the match
// record, and the way out to the half-time or final screen.
#include <algorithm>

#include "core/QvELog.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/QvnTeamStats.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnPartidoCompeticion.h"
#include "scene/QvEScreenFade.h"

namespace {
CQvnPartido* Fixture() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

// The match record's state after the period's last whistle: the competition
// decides after the second halves; a fixture of no competition ends there.
void AdvanceRecord(CQvnPartido* fixture, int32_t period)
{
    if (period == 0 || period == 2)
    {
        fixture->SetEstado(period + 1, true);
        return;
    }
    IQvnPartidoCompeticion& comp = QvnPartidoCompeticion();
    if (comp.Tiene(fixture))
        comp.OnJugado(fixture);
    else
        fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
}

void SetChances(CQvnPartePartido* period, CQvCamp* camp)
{
    for (int32_t i = 0; i < 2; ++i)
        if (camp && camp->m_pTeams[i])
            period->SetOcasionesGol(i == 0, static_cast<float>(camp->m_pTeams[i]->GetStatisticTotal()));
}
} // namespace

CQvPostPlayingGameState::CQvPostPlayingGameState(CQvnSimMain* owner)
    : CQvLeafState("CQvPostPlayingGameState", owner), m_tHalfTimeWhistle("Silbato_Final_Medio_Tiempo"),
      m_tFinalWhistle("Silbato_Final_Partido")
{
}

void CQvPostPlayingGameState::Start()
{
    CQvnSimMain* sim = GetOwner();
    CQvCamp* camp = sim->m_pCamp;
    for (int32_t t = 0; camp && t < 2; ++t)
        for (int32_t i = 0; camp->m_pTeams[t] && i < camp->m_pTeams[t]->m_tPlayers.m_iCount; ++i)
            if (CQvSoccerPlayer* p = camp->m_pTeams[t]->m_tPlayers.m_arrPlayers[i]; p && p->m_bSavedPlacement)
                p->RestoreDemarcacion();
    const float now = QvMatchTime();
    if (sim->m_iPeriod == 4)
    {
        m_fEndTime = now + 10.0f;
        CQvEScreenFade::Get().FadeToBlack(9.5f);
        return;
    }
    const bool abandoned = g_pQvMatchGameState && g_pQvMatchGameState->m_bAbandoned;
    if (abandoned)
    {
        m_fEndTime = now + 1.0f;
        CQvEScreenFade::Get().FadeToBlack(0.9f);
    }
    else
    {
        m_fEndTime = now + 4.0f;
        CQvEScreenFade::Get().FadeToBlack(3.5f);
        const CQvEEffect& whistle = sim->m_iPeriod == 0 || sim->m_iPeriod == 2 ? m_tHalfTimeWhistle : m_tFinalWhistle;
        whistle.CreateInstance(nullptr, CQvEVector3(0.0f, 0.0f, 0.0f), QVE_EFFECT_FLAT, 1.0f);
    }
    for (int32_t t = 0; camp && t < 2; ++t)
        if (camp->m_pTeams[t])
            camp->m_pTeams[t]->RestoreSetAside();
    CQvnPartido* fixture = Fixture();
    CQvnPartePartido* period = fixture ? fixture->GetUltimaParte() : nullptr;
    if (period && g_pMatchClock)
        period->m_iMinuto = g_pMatchClock->GetDisplayMinute();
    if (camp)
        camp->ApplyTeamFatigue();
    if (!abandoned && camp)
    {
        camp->ComputeMatchBalance(1);
        camp->RefreshTeamRatings();
        // The times run over the whole match: the share of the match so far.
        const CQvnTeamStats* home = camp->m_pTeams[0] ? camp->m_pTeams[0]->m_pStats : nullptr;
        const CQvnTeamStats* away = camp->m_pTeams[1] ? camp->m_pTeams[1]->m_pStats : nullptr;
        if (period)
            period->SetPosesion(
                QvPossessionShare(home ? home->GetPossessionTime() : 0.0f, away ? away->GetPossessionTime() : 0.0f));
    }
    if (abandoned && fixture)
        fixture->RegistrarTitularesIntermedio();
    if (period)
        SetChances(period, camp);
    if (sim->m_pScoreBoard)
        sim->m_pScoreBoard->ShowPeriodEnd();
}

void CQvPostPlayingGameState::Update(float)
{
    CQvnSimMain* sim = GetOwner();
    if (g_pQvMatchGameState)
        g_pQvMatchGameState->m_iSpeed = 1;
    if (!(QvMatchTime() > m_fEndTime) || g_bMatchExitRequested)
        return;
    CQvnPartido* fixture = Fixture();
    if (!fixture)
    {
        sim->RequestExit(CQvEString(QvnScreenName::kFinalPartido));
        return;
    }
    if (sim->m_iPeriod == 4)
    {
        // The shoot-out window has already settled the tie with the competition
        // when it stored the kicks: a second call would settle it twice.
        IQvnPartidoCompeticion& comp = QvnPartidoCompeticion();
        if (fixture->GetEstado() == 4 && comp.Tiene(fixture))
            comp.OnJugado(fixture);
        sim->RequestExit(CQvEString(QvnScreenName::kFinalPartido));
        return;
    }
    if (fixture->GetEstado() == 4)
    {
        sim->m_iPeriod = 4;
        g_pQvKickOffGameState->m_bPeriodStarted = false;
        ChangeState(g_pQvKickOffGameState);
        if (sim->m_pScoreBoard)
            sim->m_pScoreBoard->ShowShootOut();
        return;
    }
    if (CQvnPartePartido* period = fixture->GetUltimaParte())
    {
        fixture->RegistrarTitularesIntermedio();
        // The simulated rest works out a possession of its own at every event
        // it draws; the share the 3-D match measured (when it was played out) stands.
        const bool measured = !(g_pQvMatchGameState && g_pQvMatchGameState->m_bAbandoned);
        const float possession = period->GetPosesion(true);
        // A period played to its whistle has no minutes left: the displayed
        // minute stops at 45 while the period runs on into its stoppage time,
        // and the rest would draw cards, goals and injuries there that the
        // pitch never gave. Only a match left early is simulated on.
        if (measured)
            period->m_iMinuto = std::max(period->m_iMinuto, period->m_iDuracion);
        period->SimularResto();
        if (measured)
            period->SetPosesion(possession);
        // The chances of the 3-D match replace what the simulated rest added.
        SetChances(period, sim->m_pCamp);
        // The period closes as a simulated one does: the players' goals, starts and goals conceded, the line-ups at
        // its end (who finished the match, who was taken off) and the goalkeepers' morale.
        period->ApplyResult();
    }
    AdvanceRecord(fixture, sim->m_iPeriod);
    if (sim->m_pCamera && sim->m_pCamera->m_iMode != sim->m_pCamera->m_iStartMode)
        QvnSimApp().SaveConfig();
    const bool abandoned = g_pQvMatchGameState && g_pQvMatchGameState->m_bAbandoned;
    if (fixture->GetEstado() == CQvnPartido::ESTADO_JUGADO)
    {
        fixture->SetUltimoEvento(abandoned ? 0 : 7);
        sim->RequestExit(CQvEString(QvnScreenName::kFinalPartido));
    }
    else
    {
        fixture->SetUltimoEvento(0);
        sim->RequestExit(CQvEString(QvnScreenName::kMitadPartido));
    }
}
