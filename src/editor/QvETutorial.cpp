#include "editor/QvETutorial.h"

int32_t CQvETutorial::s_iType = -1;

CQvETutorial::Condition::~Condition() = default;

void CQvETutorial::Step::ResetProgress()
{
    m_iConditionsDone = 0;
    m_iFramesDone = 0;
    m_tBounds = CQvEBox();
}

CQvETutorial::CQvETutorial() = default;

CQvETutorial::~CQvETutorial()
{
    for (Step& step : m_arrSteps)
        for (Condition* condition : step.m_arrConditions)
            delete condition;
}
