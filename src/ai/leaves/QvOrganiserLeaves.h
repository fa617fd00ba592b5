// Passes played in one go on entry: the user's pass order, and the
// organising midfielder's pass forward (a test-harness action).
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;
class CQvSoccerTeam;
struct SPlayerList;

class CQvPasePrototipoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvPasePrototipoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}

    // Plays the ordered pass: to the order's player, else to its point, else
    // the centre-forward's pass.
    void OnEnter() override;
    int32_t Update(float) override { return myBT::STATUS_SUCCESS; }
};

class CQvPaseMedioCentroOrganizadorAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvPaseMedioCentroOrganizadorAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }

    void OnEnter() override;
    // Running while the pass is asked for or being played.
    int32_t Update(float dt) override;
};

// Of the listed teammates, the nearest one a pass of that mode can reach; null for none.
CQvSoccerPlayer* ChooseReceiverAhead(CQvSoccerPlayer* passer, const SPlayerList& candidates, int32_t mode);
