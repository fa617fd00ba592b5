#include "screens/QvnUITabla.h"

#include "screens/QvnUITablaDescriptor.h"

CQvnUITabla::CQvnUITabla(CQvnUITablaDescriptor* descriptor) : m_pDescriptor(descriptor)
{
    if (m_pDescriptor)
    {
        m_pDescriptor->m_pTabla = this;
        m_fWidth = m_pDescriptor->GetWidth();
        m_fHeight = m_pDescriptor->GetHeight();
    }
}

CQvnUITabla::~CQvnUITabla()
{
    // The rows are children: the element base frees them.
    delete m_pDescriptor;
}

CQvEUIElement* CQvnUITabla::MakeRow(uint32_t row)
{
    auto* element = new CQvEUIElement();
    const CQvEVector2 offset = m_pDescriptor->GetContentOffset();
    const CQvEVector2 rowOffset = m_pDescriptor->GetRowOffset();
    const float height = m_pDescriptor->GetRowHeight();
    element->m_vPos = CQvEVector2(offset.x + rowOffset.x, offset.y + rowOffset.y + height * static_cast<float>(row));
    element->m_fWidth = m_pDescriptor->GetContentSize().x;
    element->m_fHeight = height;
    AddElement(element);
    return element;
}

void CQvnUITabla::SyncRows()
{
    if (!m_pDescriptor)
        return;
    const uint32_t wanted = m_pDescriptor->GetNumFilas();
    while (m_arrFilas.count > wanted)
    {
        CQvEUIElement* last = m_arrFilas[m_arrFilas.count - 1];
        m_arrFilas.RemoveAt(m_arrFilas.count - 1, false);
        m_pDescriptor->ClearRowObject(m_arrFilas.count);
        RemoveElement(last);
        delete last;
    }
    while (m_arrFilas.count < wanted)
        m_arrFilas.Append(MakeRow(m_arrFilas.count));
    for (uint32_t i = 0; i < m_arrFilas.count; ++i)
        RefreshRow(i);
}

void CQvnUITabla::Reinit()
{
    if (!m_pDescriptor)
        return;
    for (CQvEUIElement* row : m_arrFilas)
    {
        RemoveElement(row);
        delete row;
    }
    m_arrFilas.SetCount(0);
    m_pDescriptor->ClearRowObjects();
    for (uint32_t i = 0; i < m_aChildren.count;)
    {
        CQvEUIElement* child = m_aChildren[i];
        if (child->HasAttr("noreinit"))
        {
            ++i;
            continue;
        }
        RemoveElement(child);
        delete child;
    }
    m_pDescriptor->BuildRowBackgrounds();
    SyncRows();
}

void CQvnUITabla::RefreshRow(uint32_t row)
{
    if (!m_pDescriptor || row >= m_arrFilas.count)
        return;
    m_pDescriptor->ClearRowObject(row);
    m_pDescriptor->UpdateRow(row, m_arrFilas[row]);
}
