// The conditions that share out the work among the players of one side: who
// is nearest the ball, the rearmost and the most advanced, where the
// team-mates stand, and who announced that he goes for the ball first.
#pragma once

#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// No moving outfield team-mate stands nearer the ball point than he (kept for 0.05 s); never for the holder or while a goalkeeper holds it.
class CQvMasCercanoAPoseedorMiEquipoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// An outfield player, and no team-mate but the goalkeeper nearer the ball point on the ground.
class CQvMasCercanoBalonMiEquipoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A defender, and no defender of his side nearer the ball point.
class CQvSoyDefensorMasCercanoBalonCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// One of the two of his side nearest the ball point (goalkeeper and holder left out).
class CQvSoyUnoDeDosCompanerosMasCercaBalonCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// The same ranking to the ball point on the ground.
class CQvUnoDeDosMasCercaBalonDefensivoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// An outfield player, and no other outfield team-mate nearer his own goal line.
class CQvMasRetrasadoMiEquipoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// One of the three outfield players of his side farthest from the goal line it attacks.
class CQvEntreTresCompanerosMasRetrasadosCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A team-mate other than the goalkeeper stands nearer his own goal line.
class CQvHayAlgunCompaneroMasAtrasCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// No team-mate stands ahead of him.
class CQvSoyElMasAdelantadoMiEquipoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// No team-mate will stand ahead of where he is now 1.5 s from now.
class CQvSoyElMasAdelantadoMiEquipoFutureCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A team-mate within 10 m is at least as near the rival goal as he.
class CQvCompaneroMasAdelantadoCercanoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// An outfield team-mate stands in his own half.
class CQvAlgunCompaneroCampoPropioCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Exactly one outfield team-mate stands in his own half.
class CQvUnSoloCompaneroCampoPropioCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A team-mate stands in the rival penalty area.
class CQvAlgunCompaneroEnAreaContrariaCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// A team-mate stands within 10 m of the rival penalty spot.
class CQvHayCompaneroCercaPuntoPenaltiCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// His team-mates cover the centre of their own penalty area without him.
class CQvCentroAreaCubiertoCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// An organising or holding midfielder of his side is free for a pass.
class CQvBestDefensiveOrganizerToPassCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Another team-mate can cut off the rival he watches (kept for 0.01 s).
class CQvAlgunOtroCortarOponenteConBalonCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    using Condition::Condition;
    bool Evaluate(float dt) override;
};

// Another team-mate announced within the window that he goes for the ball.
class CQvAlgunCompaneroYendoPorBalonCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvAlgunCompaneroYendoPorBalonCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float window)
        : Condition(owner, name), m_fWindow(window)
    {
    }
    bool Evaluate(float dt) override;

    float m_fWindow;
};

// He reaches the ball before every team-mate who announced he goes for it (kept for 0.01 s).
class CQvLlegoAntesQueBallPursuersCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvLlegoAntesQueBallPursuersCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name, float window,
                                          float margin)
        : Condition(owner, name), m_fWindow(window), m_fMargin(margin)
    {
    }
    bool Evaluate(float dt) override;

    float m_fWindow;
    float m_fMargin;
};

// He reaches the ball before every team-mate weighing a cut-off (kept for 0.1 s).
class CQvLlegoAntesTodosSePreguntanCortarOppCondition : public myBT::Condition<CQvSoccerPlayer>
{
public:
    CQvLlegoAntesTodosSePreguntanCortarOppCondition(myBT::Subject<CQvSoccerPlayer>* owner, const char* name,
                                                    float window, float margin)
        : Condition(owner, name), m_fWindow(window), m_fMargin(margin)
    {
    }
    bool Evaluate(float dt) override;

    float m_fWindow;
    float m_fMargin;
};
