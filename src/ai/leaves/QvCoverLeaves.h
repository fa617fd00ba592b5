// Keeping a defender between the threat and his goal, or level with his
// side's rearmost man: on the goal-threat line of the rival's most advanced
// man or of the rival to watch, inside the area with the rearmost, at the
// ball's height in the box, or between the ball and the nearest rival.
#pragma once

#include "bt/TreeNodeLeaf.h"
#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

namespace qvoffball {
// Where the line across the pitch at depth z (through his x) meets the
// vertical plane through the threat and the own goal centre; false when the
// two are parallel (the threat level with the goal centre along the pitch).
bool CrossGoalThreatLine(const CQvSoccerPlayer* player, const CQvEVector3& threat, float z, CQvEVector3& out);
} // namespace qvoffball

class CQvIrMasRetrasadoLineaRivalMasAdelantadoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrMasRetrasadoLineaRivalMasAdelantadoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Action(owner, name)
    {
    }
    int32_t Update(float dt) override;
};

class CQvIrMasRetrasadoLineaRivalAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrMasRetrasadoLineaRivalAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

class CQvIrInteriorAreaConMasRetrasadoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrInteriorAreaConMasRetrasadoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Action(owner, name)
    {
    }
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

class CQvIrCentroAreaGrandeConMasRetrasadoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrCentroAreaGrandeConMasRetrasadoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Action(owner, name)
    {
    }
    void OnEnter() override;
    void OnExit(bool interrupted) override;
    int32_t Update(float dt) override;
};

class CQvIrInteriorAreaAlturaBalonAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrInteriorAreaAlturaBalonAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name) {}
    int32_t Update(float dt) override;
};

class CQvIrEntreBalonYRivalMasProximoAction : public myBT::Action<CQvSoccerPlayer>
{
public:
    CQvIrEntreBalonYRivalMasProximoAction(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Action(owner, name)
    {
    }
    void Reset() override { m_iExecutionClass = 0; }
    int32_t Update(float dt) override;
};
