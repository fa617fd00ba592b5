// One user-interface element or style, held as a scene object.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"
#include "ui/QvEUIImage.h"

// Pending: builds the user-interface element or style that it describes.
class CQvEUIElementScene : public CQvEGenericObject
{
public:
    CQvEUIElementScene();
    ~CQvEUIElementScene() override;

    static int32_t s_iType;

    bool m_bIsStyle = false;
    uint32_t m_uType = 0;
    CQvEString m_ElementName;
    CQvEString m_Caption;
    CQvEString m_Parent;
    CQvEVector2 m_vPos{0.0f, 0.0f};
    CQvEVector2 m_vSize{0.0f, 0.0f};
    CQvEString m_Font;
    uint32_t m_uTextGravityH = 0;
    uint32_t m_uTextGravityV = 0;
    float m_fTextScale = 0.0f;
    TQvEDArray<CQvEUIImage> m_arrImages;
    CQvEString m_Style;
};
