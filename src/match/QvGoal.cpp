#include "match/QvGoal.h"

CQvGoal::CQvGoal(int32_t side) : m_iSide(side)
{
    // Pending: creates the goal model ("porteria") at its end, its three bars and four nets.
}

CQvGoal::~CQvGoal()
{
    // Pending: deletes the four nets and the three bars.
}

void CQvGoal::Stop()
{
    // Pending: takes the goal model out of the scene.
}
