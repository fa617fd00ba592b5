// Actions that send the player to his place in the shape, or hold him between
// the threat and his goal. None of them ever succeeds: a positional block runs
// until its guard fails or a block of higher priority takes over.
#pragma once

#include <cstdint>

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// Ends the player's test-action mode when it stops running, in the tree or as
// the test action.
class CQvOneOffPositionAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    using Action::Action;
    void OnExit(bool interrupted) override;
};

// To his tactical position, kept in his zone, onside and on the pitch.
class CQvGoToDemarcationAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    // Neither value changes what the leaf does; the trees pass (0, 0) and (0, 1).
    CQvGoToDemarcationAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, bool flag, int32_t value);
    int32_t Update(float dt) override;

    bool m_bFlag;
    int32_t m_iValue;
};

// Between the rival to watch and his own goal, at a point he reaches with a
// time margin before the rival; once there, at a fixed distance from the goal.
class CQvAguantarPosicionAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    using Action::Action;
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

// To his tactical position, level along the pitch with his side's rearmost defender.
class CQvIrDemarcacionConMasRetrasadoAction : public CQvOneOffPositionAction
{
public:
    using CQvOneOffPositionAction::CQvOneOffPositionAction;
    int32_t Update(float dt) override;
};

// To the point beside his goalkeeper where a parried ball is to be cleared.
class CQvIrPorteriaRechazePorteroAction : public CQvOneOffPositionAction
{
public:
    using CQvOneOffPositionAction::CQvOneOffPositionAction;
    int32_t Update(float dt) override;
};

// To the centre of his home zone.
class CQvIrAMiDemarcacionAction : public CQvOneOffPositionAction
{
public:
    using CQvOneOffPositionAction::CQvOneOffPositionAction;
    int32_t Update(float dt) override;
};
