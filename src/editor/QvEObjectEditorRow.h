// A property row of the object editor's panel: one property of the selected
// objects, with the rows of its parts below it.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"

class CQvEObjectEditorRow
{
public:
    CQvEObjectEditorRow() = default;
    ~CQvEObjectEditorRow();
    CQvEObjectEditorRow(const CQvEObjectEditorRow&) = delete;
    CQvEObjectEditorRow& operator=(const CQvEObjectEditorRow&) = delete;

    // The rows of the list and all the rows below them.
    static uint32_t CountAll(const TQvEDArray<CQvEObjectEditorRow*>& rows);

    // The rows of the property's parts; owned.
    TQvEDArray<CQvEObjectEditorRow*> m_arrChildren;
};
