// Editing of a mesh's parallel vertex arrays and its index list.
#include "core/QvEArrayBit.h"
#include "scene/QvEModelResource.h"

void CQvESubModel::Clear()
{
    m_arrPositions.SetCount(0);
    m_arrNormals.SetCount(0);
    m_arrTangents.SetCount(0);
    m_arrColors.SetCount(0);
    m_arrUV0.SetCount(0);
    m_arrUV1.SetCount(0);
    m_arrUV2.SetCount(0);
    m_arrSkin.SetCount(0);
    m_arrIndices.SetCount(0);
}

void CQvESubModel::PadToPositions()
{
    const uint32_t n = m_arrPositions.count;
    auto pad = [n](auto& array) {
        if (array.count && array.count < n)
            array.SetCountZeroed(n, true);
    };
    pad(m_arrNormals);
    pad(m_arrTangents);
    pad(m_arrColors);
    pad(m_arrUV0);
    pad(m_arrUV1);
    pad(m_arrUV2);
    pad(m_arrSkin);
}

void CQvESubModel::KeepVertices(const CQvEArrayBit& marks)
{
    const uint32_t n = m_arrPositions.count;
    TQvEDArray<uint32_t> renumber;
    renumber.SetCount(n, false);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < n; ++i)
        renumber[i] = marks.Get(i) ? kept++ : 0xFFFFFFFFu;
    auto squeeze = [&](auto& array) {
        if (array.count != n)
            return;
        for (uint32_t i = 0; i < n; ++i)
            if (renumber[i] != 0xFFFFFFFFu)
                array[renumber[i]] = array[i];
        array.SetCount(kept);
    };
    squeeze(m_arrNormals);
    squeeze(m_arrTangents);
    squeeze(m_arrColors);
    squeeze(m_arrUV0);
    squeeze(m_arrUV1);
    squeeze(m_arrUV2);
    squeeze(m_arrSkin);
    squeeze(m_arrPositions);
    for (uint32_t& index : m_arrIndices)
        if (index < n && renumber[index] != 0xFFFFFFFFu)
            index = renumber[index];
}

void CQvESubModel::RemoveUnusedVertices()
{
    CQvEArrayBit marks;
    marks.ResizeCleared(m_arrPositions.count);
    for (uint32_t index : m_arrIndices)
        if (index < m_arrPositions.count)
            marks.Set(index);
    KeepVertices(marks);
}
