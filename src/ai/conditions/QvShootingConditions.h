// Whether a player should shoot, whether a teammate is better placed to,
// whether a pass for a finish, a first-time clearance or a bicycle kick is
// on, the wide players' by-line tests, and two small ball tests.
#pragma once

#include <atomic>
#include <cstdint>

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// The shot at goal: a random share of the chances by the angle, the rivals in
// the way and where he stands; quiet 5 s of every 20 and throttled to 0.25 s.
// Where the shot-angle test of a tree decided, counted while a reader (a
// test that traces the shots) has installed a record; without one a test
// costs one test of a null pointer. Each pair counts the evaluations that
// reached the step and those it answered true.
enum EQvShotAngleStep : int32_t
{
    QV_SHOT_ANGLE_ASKED,
    // False: the quiet 5 s of every 20.
    QV_SHOT_ANGLE_QUIET,
    // False: within 0.25 s of his last computation.
    QV_SHOT_ANGLE_THROTTLED,
    // True: outside the area, four rivals within 4 m, nobody nearer the line.
    QV_SHOT_ANGLE_CROWDED,
    // False: the rival keeper in the shot's triangle more than 17.3 m out.
    QV_SHOT_ANGLE_KEEPER_AHEAD,
    // The mouth seen under 25 degrees or less: one in a hundred.
    QV_SHOT_ANGLE_NARROW,
    QV_SHOT_ANGLE_NARROW_YES,
    // By zone and whether a rival stands in the shot's triangle.
    QV_SHOT_ANGLE_NEAR_FREE,
    QV_SHOT_ANGLE_NEAR_BLOCKED,
    QV_SHOT_ANGLE_NEAR_BLOCKED_YES,
    QV_SHOT_ANGLE_AREA_FREE,
    QV_SHOT_ANGLE_AREA_FREE_YES,
    QV_SHOT_ANGLE_AREA_BLOCKED,
    QV_SHOT_ANGLE_AREA_BLOCKED_YES,
    QV_SHOT_ANGLE_WIDE_FREE,
    QV_SHOT_ANGLE_WIDE_FREE_YES,
    QV_SHOT_ANGLE_WIDE_BLOCKED,
    QV_SHOT_ANGLE_WIDE_BLOCKED_YES,
    // False: outside the three zones.
    QV_SHOT_ANGLE_ELSEWHERE,
    QV_SHOT_ANGLE_STEPS
};
struct SQvShotAngleTrace
{
    std::atomic<uint64_t> m_aCounts[QV_SHOT_ANGLE_STEPS] = {};
};
inline SQvShotAngleTrace* g_pShotAngleTrace = nullptr;

class CQvAnguloDeTiroCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvAnguloDeTiroCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
    // The decision itself for the player, without the throttle; a trace
    // given counts where it decided.
    static bool Decide(CQvSoccerPlayer* player, float dt, SQvShotAngleTrace* trace = nullptr);
};

// Some teammate outside his initiation zone, neither the goalkeeper nor the
// subject, has a shot; throttled to 1 s.
class CQvAlgunCompaneroConAnguloTiroCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvAlgunCompaneroConAnguloTiroCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// In the rival area with nobody before the goal line and the keeper 4 m or
// more away, a teammate ready for a pass for a finish; throttled to 0.33 s.
class CQvSituacionPaseParaRemateCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvSituacionPaseParaRemateCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// A loose, interceptable ball in his initiation zone that neither a shot nor
// a goalkeeper's kick sent there.
class CQvOneTouchClearShotCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvOneTouchClearShotCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// His bicycle-kick window of every 10 s, never after a shot or a clearance.
class CQvPuedoHacerChilenaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvPuedoHacerChilenaCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// Nobody between him and the rival goal line, and 8 m or more to run to it.
class CQvEspacioLibreHastaLineaFondoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvEspacioLibreHastaLineaFondoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// The ball outside the rival area, less than 20 m from the rival goal line.
class CQvBalonFueraAreaCercaLineaFondoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvBalonFueraAreaCercaLineaFondoCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name)
        : Condition(owner, name)
    {
    }
    bool Evaluate(float dt) override;
};

// The last kick was a shot.
class CQvIsBallShotCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsBallShotCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};

// The ball's own test of whether he may go for it now.
class CQvIsBallInterceptableCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvIsBallInterceptableCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}
    bool Evaluate(float dt) override;
};
