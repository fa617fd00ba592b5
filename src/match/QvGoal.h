// One of the two goals of the 3-D match: its model, bars and nets.
#pragma once

#include <cstdint>

class CQvGoal
{
public:
    // Side 0 stands at the positive-z end, side 1 at the negative-z end.
    explicit CQvGoal(int32_t side);
    ~CQvGoal();
    CQvGoal(const CQvGoal&) = delete;
    CQvGoal& operator=(const CQvGoal&) = delete;

    // At every match unload.
    void Stop();

    int32_t GetSide() const { return m_iSide; }

private:
    int32_t m_iSide;
};
