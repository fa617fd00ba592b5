#include "match/QvMatchStates.h"

#include "match/QvnSimMain.h"

CQvMainGameState* g_pQvMainGameState = nullptr;
CQvLoadGameState* g_pQvLoadGameState = nullptr;
CQvUnloadGameState* g_pQvUnloadGameState = nullptr;
CQvMatchGameState* g_pQvMatchGameState = nullptr;
CQvPlayingGameState* g_pQvPlayingGameState = nullptr;
CQvKickOffGameState* g_pQvKickOffGameState = nullptr;
CQvPostPlayingGameState* g_pQvPostPlayingGameState = nullptr;

namespace {
template <class T> T* CreateOnce(T*& global, CQvnSimMain* owner)
{
    if (!global)
        global = new T(owner);
    return global;
}
} // namespace

CQvMainGameState* CreateMainGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvMainGameState, owner); }
CQvLoadGameState* CreateLoadGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvLoadGameState, owner); }
CQvUnloadGameState* CreateUnloadGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvUnloadGameState, owner); }
CQvMatchGameState* CreateMatchGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvMatchGameState, owner); }
CQvPlayingGameState* CreatePlayingGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvPlayingGameState, owner); }
CQvKickOffGameState* CreateKickOffGameState(CQvnSimMain* owner) { return CreateOnce(g_pQvKickOffGameState, owner); }
CQvPostPlayingGameState* CreatePostPlayingGameState(CQvnSimMain* owner)
{
    return CreateOnce(g_pQvPostPlayingGameState, owner);
}

void CQvLoadGameState::Start()
{
    g_bMatchExitRequested = false;
    // Pending: creates the scoreboard, camera, message queues, clock, physics, ball and pitch, and starts the pitch, once the match objects land.
}

void CQvLoadGameState::Update(float)
{
    // Loading is done in Start: hand over to the match.
    ChangeState(g_pQvMatchGameState);
}

void CQvUnloadGameState::Start()
{
    // Pending: releases the match objects, stores the period and asks for g_sMatchNextScreen, once the match objects land.
}
