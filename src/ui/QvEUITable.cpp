#include "ui/QvEUITable.h"

#include <algorithm>

#include "core/QvECase.h"
#include "ui/QvEUIElement.h"

namespace {

constexpr size_t kIconKeyLength = 64;

} // namespace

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
    m_mapIcons.clear();
    IndexIcons();
}

std::string CQvEUITable::IconKey(const char* name)
{
    std::string key = name ? name : "";
    if (key.size() > kIconKeyLength)
        key.resize(kIconKeyLength);
    QvStrUpr(key.data());
    return key;
}

void CQvEUITable::IndexIcons() const
{
    if (m_uIndexedCount == m_arrIcons.count && !(m_mapIcons.empty() && m_arrIcons.count > 0))
        return;
    m_mapIcons.clear();
    for (uint32_t i = 0; i < m_arrIcons.count; ++i)
        m_mapIcons.emplace(IconKey(m_arrIcons[i].m_Name.c_str()), i);
    m_uIndexedCount = m_arrIcons.count;
}

const CQvEUITable::IconData* CQvEUITable::FindIcon(const char* name) const
{
    if (!name || !name[0])
        return nullptr;
    IndexIcons();
    const auto it = m_mapIcons.find(IconKey(name));
    return it != m_mapIcons.end() && it->second < m_arrIcons.count ? &m_arrIcons[it->second] : nullptr;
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
