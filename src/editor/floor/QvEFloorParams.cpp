#include "editor/floor/QvEFloorParams.h"

#include "reflection/QvEPropertyEnum.h"

int32_t CQvEFloorParams::s_iType = -1;
CQvEPropertyEnumBase* CQvEFloorParams::s_pTextureEnum = nullptr;
CQvEFloorParams* CQvEFloorParams::s_pCurrent = nullptr;

CQvEFloorParams::CQvEFloorParams() = default;

CQvEFloorParams::~CQvEFloorParams()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CQvEFloorParams::ReInit()
{
    CQvEGenericObject::ReInit();
    while (m_arrTexs.count < TEXTURE_SLOTS)
    {
        FloorTexture* filler = m_arrTexs.AddNew();
        filler->m_tColor = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
        filler->m_fDepth = 1.0f;
        filler->m_fSpecular = 0.0f;
        filler->m_bIsAdd = false;
        filler->m_bDiggable = true;
        filler->m_iTexAdd = 1;
    }
    m_arrMasks.SetCount(0);
    for (const FloorTexture& t : m_arrTexs)
        if (t.m_bIsAdd)
            m_arrMasks.Append(t.m_tTex);

    if (s_pTextureEnum && s_pTextureEnum->values.empty())
    {
        uint32_t next = 0;
        int32_t additive = 0;
        for (uint32_t i = 0; i < m_arrTexs.count; ++i)
        {
            const FloorTexture& t = m_arrTexs[i];
            const int32_t ordinal = t.m_bIsAdd ? additive++ : -1;
            if (t.m_bIsAdd && ordinal == m_iFloorOil)
                continue;
            if (static_cast<int32_t>(i) == m_iFloorLava || static_cast<int32_t>(i) == m_iFloorPit || t.m_tTex.IsEmpty())
                continue;
            s_pTextureEnum->AddValue(next++, t.m_Name.c_str());
        }
    }
    s_pCurrent = this;
}

void CQvEFloorParams::GetAddLayers(uint32_t layers[3]) const
{
    uint32_t found = 0;
    for (uint32_t i = 0; i < m_arrTexs.count && found < 3; ++i)
        if (m_arrTexs[i].m_bIsAdd)
            layers[found++] = i;
    for (; found < 3; ++found)
        layers[found] = m_arrTexs.count;
}
