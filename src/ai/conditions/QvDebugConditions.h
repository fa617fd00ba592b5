// The developers' probe conditions: built by name for one selected player,
// evaluated once and thrown away; no generated tree holds them. Several
// exercise other code (run planning, tackles, passes, the statistics file).
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

#define QV_DEBUG_CONDITION(Name)                                                                                       \
    class Name : public myBT::Condition<CQvSoccerPlayer>                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        Name(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}                      \
        bool Evaluate(float dt) override;                                                                              \
    }

// A test computation on his velocity; true.
QV_DEBUG_CONDITION(CQvCondicionPruebaCondition);
// The clearest heading towards the rival goal line, discarded; false.
QV_DEBUG_CONDITION(CQvCondicionDebugCondition);
// Plans a wider support run and publishes it as his free run; true.
QV_DEBUG_CONDITION(CQvZonaDesmarqueCondition);
// A generic run point, discarded; true.
QV_DEBUG_CONDITION(CQvDesmarqueGenericoCondition);
// His team's danger table as text, discarded; true.
QV_DEBUG_CONDITION(CQvHazardCondition);
// Writes the match statistics file and reads it back (on the main thread); true.
QV_DEBUG_CONDITION(CQvPrueba3Condition);
// Runs a clean-tackle test action; true.
QV_DEBUG_CONDITION(CQvPruebaEntradaCondition);
// Runs the centre-forward pass action; true.
QV_DEBUG_CONDITION(CQvPruebaPasesCondition);

#undef QV_DEBUG_CONDITION

// The team-mates behind him in his band of the pitch, as text; true.
class CQvTestSameBandBackwardCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvTestSameBandBackwardCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float unused)
        : Condition(owner, name), m_fUnused(unused)
    {
    }
    bool Evaluate(float dt) override;

    float m_fUnused;
};

// His team-mates, goalkeepers excluded, in the pitch band that holds him and
// farther from the rival goal line than he is; 0 outside every band.
int32_t CountTeammatesBehindInZone(const CQvSoccerPlayer* player);
