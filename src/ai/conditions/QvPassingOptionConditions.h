// The holder's passing options and the off-ball players' choice of who
// supports the holder or goes for the ball.
#pragma once

#include <vector>

#include "bt/TreeDescription.h"
#include "bt/TreeNodeLeaf.h"

class CQvSoccerPlayer;

// While the triangulations card is in play, the first second of every two
// leaves the holder to the card's combinations.
bool IsTriangulationGateOpen(CQvSoccerPlayer* subject);

#define QV_PASSING_CONDITION(Class)                                                                                    \
    class Class : public myBT::Condition<CQvSoccerPlayer>                                                              \
    {                                                                                                                  \
    public:                                                                                                            \
        Class(myBT::Subject<CQvSoccerPlayer>* owner, const char* name) : Condition(owner, name) {}                     \
        bool Evaluate(float dt) override;                                                                              \
    };

// The first teammate in team order between 4 and 10 m whom he can pass to.
QV_PASSING_CONDITION(CQvAlgunCompaneroCercanoPasableCondition)
// A teammate beyond him who is nearer the rival goal line.
QV_PASSING_CONDITION(CQvHayAlgunCompMasAdelantadoCondition)
// A first-time pass, decided at most once a second from his passing.
QV_PASSING_CONDITION(CQvPuedoPasarToqueCondition)
// He is the receiver of his team's pass under way.
QV_PASSING_CONDITION(CQvAmIPassTargetCondition)
// The same question asked of a player outside a tree, without making the condition.
bool IsPassTarget(const CQvSoccerPlayer* player);
// No other outfield teammate is nearer the ball than he is while a teammate holds it.
QV_PASSING_CONDITION(CQvSoyCompaneroMasProximoAPoseedorBalonCondition)
// The centre-back nearest the ball, or the goal when the ball is in the initiation zone.
QV_PASSING_CONDITION(CQvSoyCentralMasCercanoBalonCondition)
// He is the one of those who can reach the ball first who should go for it.
QV_PASSING_CONDITION(CQvDeboIrBalonDeEntreLosQuePodemosCondition)
// His marking still matters: the rivals just played the ball or hold it.
QV_PASSING_CONDITION(CQvPermanenciaMarcajeCondition)
// His first pending order is a ball-pursuit order.
QV_PASSING_CONDITION(CQvIrPorBalonPendienteCondition)

#undef QV_PASSING_CONDITION
