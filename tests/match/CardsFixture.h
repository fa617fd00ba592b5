#pragma once
// The query fixture's two teams with their tactic cards, a match state that
// can be put in play, and a ball-control animation to give a player.
#include <memory>

#include "match/QueriesFixture.h"
#include "match/states/QvMatchStates.h"
#include "match/view/QvPressCard.h"
#include "match/view/QvSidePlayCard.h"
#include "match/view/QvTacticCards.h"
#include "scene/QvEAnimListResource.h"

class CardsFixture : public QueriesFixture
{
protected:
    void SetUp() override
    {
        QueriesFixture::SetUp();
        m_pMatchState = std::make_unique<CQvMatchGameState>(&m_tSim);
        m_pPlayingState = std::make_unique<CQvPlayingGameState>(&m_tSim);
        g_pQvMatchGameState = m_pMatchState.get();
        g_pQvPlayingGameState = m_pPlayingState.get();
        g_pCamp = m_pCamp;
        for (int t = 0; t < 2; ++t)
            Team(t)->CreateCards();
        // A list of two animations: a ball control and a run.
        CQvEAnimListResource::Anim control, run;
        control.m_Filename = "CONTROL_FAST";
        run.m_Filename = "RUN";
        m_tAnims.m_arrAnims.Append(control);
        m_tAnims.m_arrAnims.Append(run);
    }

    void TearDown() override
    {
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i)
                P(t, i)->m_tAnimQueue.m_pList = nullptr;
        g_pCamp = nullptr;
        g_pQvMatchGameState = nullptr;
        g_pQvPlayingGameState = nullptr;
        m_pPlayingState.reset();
        m_pMatchState.reset();
        QueriesFixture::TearDown();
    }

    // The match in play, or stopped (a restart).
    void SetPlaying(bool playing)
    {
        m_pMatchState->GetSM()->m_pCurrent =
            playing ? static_cast<CQvState<CQvnSimMain>*>(m_pPlayingState.get()) : nullptr;
    }

    // His current animation step: the list's entry (0 the ball control, 1 a run).
    void SetAnimation(CQvSoccerPlayer* p, uint32_t entry)
    {
        p->m_tAnimQueue.m_pList = &m_tAnims;
        p->m_tAnimQueue.m_arrPlays.SetCount(0);
        CQvEAnimPlay play;
        play.m_auWords[0] = entry;
        play.m_bUsed = 1;
        p->m_tAnimQueue.m_arrPlays.Append(play);
    }

    // Every player of the team far from the play, spread along the touchline.
    void Park(int t, float x)
    {
        for (int i = 1; i < 11; ++i)
            Put(P(t, i), CQvEVector3(x, 0.0f, -45.0f + 9.0f * static_cast<float>(i)));
    }

    // The team's card of the kind (its first).
    CQvSimulatorCard* Card(int t, int32_t kind)
    {
        const auto it = Team(t)->m_mapCardsByKind.find(kind);
        return it != Team(t)->m_mapCardsByKind.end() && it->second.count ? it->second[0] : nullptr;
    }

    std::unique_ptr<CQvMatchGameState> m_pMatchState;
    std::unique_ptr<CQvPlayingGameState> m_pPlayingState;
    CQvEAnimListResource m_tAnims;
};
