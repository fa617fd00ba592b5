#include "ui/QvEUITable.h"

#include <algorithm>

#include "core/QvECase.h"
#include "ui/QvEUIElement.h"

int32_t CQvEUITable::s_iType = -1;
CQvEUITable* CQvEUITable::s_pCurrent = nullptr;

CQvEUITable::CQvEUITable() { s_pCurrent = this; }

CQvEUITable::~CQvEUITable()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void CQvEUITable::ReInit()
{
    CQvEGenericObject::ReInit();
    m_uIndexedCount = 0;
    m_mapIcons.Clear();
    IndexIcons();
}

void CQvEUITable::IconMap::Add(const char* name, uint32_t index)
{
    Key key;
    MakeUpperKey64(key.m_acName, name);
    m_map.emplace(key, index);
}

const uint32_t* CQvEUITable::IconMap::Find(const Key& key) const
{
    const auto it = m_map.lower_bound(key);
    if (it == m_map.end() || KeyLess64(key.m_acName, it->first.m_acName))
        return nullptr;
    return &it->second;
}

void CQvEUITable::IndexIcons() const
{
    if (m_uIndexedCount == m_arrIcons.count && !(m_mapIcons.Empty() && m_arrIcons.count > 0))
        return;
    m_mapIcons.Clear();
    for (uint32_t i = 0; i < m_arrIcons.count; ++i)
        m_mapIcons.Add(m_arrIcons[i].m_Name.c_str(), i);
    m_uIndexedCount = m_arrIcons.count;
}

const CQvEUITable::IconData* CQvEUITable::FindIcon(const char* name) const
{
    if (!name || !name[0])
        return nullptr;
    IndexIcons();
    IconMap::Key key;
    MakeUpperKey64(key.m_acName, name);
    const uint32_t* index = m_mapIcons.Find(key);
    return index && *index < m_arrIcons.count ? &m_arrIcons[*index] : nullptr;
}

const CQvEUITable::IconData& CQvEUITable::GetIconOrDefault(const char* name) const
{
    const IconData* icon = FindIcon(name);
    return icon ? *icon : m_tIconDefault;
}

void CQvEUITable::SetImageToIcon(CQvEUIImage& image, const IconData& icon)
{
    image.SetFrame(0, icon.m_tTexture, icon.m_tTexCoords);
    image.m_uPaint = icon.m_uPaint != CQvEUIImage::PAINT_NONE ? icon.m_uPaint : CQvEUIImage::PAINT_BITMAP;
}

void CQvEUITable::DrawIcon(const char* name, const CQvEBox2& box, float alpha) const
{
    CQvEUIImage image;
    SetImageToIcon(image, GetIconOrDefault(name));
    CQvEUIElement::DrawImageIn(image, box, alpha);
}
