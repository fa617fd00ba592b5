// The icons, slider settings and marker models of the interface's tables.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"
#include "render/QvETexture.h"

class CQvEUITable : public CQvEGenericObject
{
public:
    class IconData
    {
    public:
        CQvEString m_Name;
        CQvEBox2 m_tTexCoords{0.0f, 0.0f, 0.0f, 0.0f};
        CQvETexture m_tTexture;
        uint32_t m_uPaint = 0;
    };

    class SliderData
    {
    public:
        CQvEString m_Name;
        float m_fMinValue = 0.0f;
        float m_fMaxValue = 0.0f;
        float m_fIncValue = 0.0f;
    };

    CQvEUITable();
    ~CQvEUITable() override;

    static int32_t s_iType;

    TQvEDArray<IconData> m_arrIcons;
    TQvEDArray<SliderData> m_arrSliderData;
    IconData m_tIconDefault;
    IconData m_tIconBall;
    CQvEString m_ModelX;
    CQvEString m_ModelArrow;
    CQvEString m_ModelArrowObject;
};
