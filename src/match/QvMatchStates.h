// The seven states of the 3-D match: Main (root) holds Load, Unload and
// Match; Match holds Playing, PostPlaying and KickOff. Each is a singleton in
// a global of its own, made on first use by its creator and deleted by the
// controller's Shutdown.
#pragma once

#include "match/QvState.h"

class CQvnSimMain;

using CQvMatchState = CQvState<CQvnSimMain>;

class CQvMainGameState : public CQvCompositeState<CQvnSimMain>
{
public:
    explicit CQvMainGameState(CQvnSimMain* owner) : CQvCompositeState("CQvMainGameState", owner) {}
};

class CQvLoadGameState : public CQvLeafState<CQvnSimMain>
{
public:
    explicit CQvLoadGameState(CQvnSimMain* owner) : CQvLeafState("CQvLoadGameState", owner) {}
    void Start() override;
    void Update(float dt) override;
};

class CQvUnloadGameState : public CQvLeafState<CQvnSimMain>
{
public:
    explicit CQvUnloadGameState(CQvnSimMain* owner) : CQvLeafState("CQvUnloadGameState", owner) {}
    void Start() override;
};

class CQvMatchGameState : public CQvCompositeState<CQvnSimMain>
{
public:
    explicit CQvMatchGameState(CQvnSimMain* owner) : CQvCompositeState("CQvMatchGameState", owner) {}
};

// A composite without children: its work is the match frame's.
class CQvPlayingGameState : public CQvCompositeState<CQvnSimMain>
{
public:
    explicit CQvPlayingGameState(CQvnSimMain* owner) : CQvCompositeState("CQvPlayingGameState", owner) {}
};

class CQvKickOffGameState : public CQvLeafState<CQvnSimMain>
{
public:
    explicit CQvKickOffGameState(CQvnSimMain* owner) : CQvLeafState("CQvKickOffGameState", owner) {}
};

class CQvPostPlayingGameState : public CQvLeafState<CQvnSimMain>
{
public:
    explicit CQvPostPlayingGameState(CQvnSimMain* owner) : CQvLeafState("CQvPostPlayingGameState", owner) {}
};

extern CQvMainGameState* g_pQvMainGameState;
extern CQvLoadGameState* g_pQvLoadGameState;
extern CQvUnloadGameState* g_pQvUnloadGameState;
extern CQvMatchGameState* g_pQvMatchGameState;
extern CQvPlayingGameState* g_pQvPlayingGameState;
extern CQvKickOffGameState* g_pQvKickOffGameState;
extern CQvPostPlayingGameState* g_pQvPostPlayingGameState;

// Each makes its state only while its global is null; returns the global.
CQvMainGameState* CreateMainGameState(CQvnSimMain* owner);
CQvLoadGameState* CreateLoadGameState(CQvnSimMain* owner);
CQvUnloadGameState* CreateUnloadGameState(CQvnSimMain* owner);
CQvMatchGameState* CreateMatchGameState(CQvnSimMain* owner);
CQvPlayingGameState* CreatePlayingGameState(CQvnSimMain* owner);
CQvKickOffGameState* CreateKickOffGameState(CQvnSimMain* owner);
CQvPostPlayingGameState* CreatePostPlayingGameState(CQvnSimMain* owner);
