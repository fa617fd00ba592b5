#include "editor/QvEObjectEditorRow.h"

CQvEObjectEditorRow::~CQvEObjectEditorRow()
{
    for (uint32_t i = m_arrChildren.count; i-- > 0;)
        delete m_arrChildren[i];
}

uint32_t CQvEObjectEditorRow::CountAll(const TQvEDArray<CQvEObjectEditorRow*>& rows)
{
    uint32_t count = rows.count;
    for (uint32_t i = 0; i < rows.count; ++i)
        if (rows[i])
            count += CountAll(rows[i]->m_arrChildren);
    return count;
}
