// A chain of bones that follows its head, with an effect along it.
#pragma once

#include <cstdint>

#include "effects/QvESubEffect.h"
#include "reflection/QvEGenericObject.h"

class CQvESnake : public CQvESubEffect
{
public:
    CQvESnake();
    CQvESnake(const CQvESnake& other);
    ~CQvESnake() override;

    int32_t m_iBoneLast = 0;
    int32_t m_iNumBones = 0;
    int32_t m_iBoneCopyPositionTo = 0;
    int32_t m_iBoneCopyPositionFrom = 0;
    CQvEResourcePtr m_tPartisEffect;
};
