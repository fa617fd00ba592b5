#include "editor/QvEEditorHelpers.h"

#include <cmath>
#include <cstring>

#include "core/QvECase.h"
#include "editor/floor/QvEFloor.h"

void TileBlock::CopyFrom(const TileBlock& other)
{
    m_uCount0 = other.m_uCount0;
    m_uCount1 = other.m_uCount1;
    m_arrTiles.Free();
    if (uint64_t(m_uCount0) * m_uCount1 == 0)
        return;
    m_arrTiles.SetCount(m_uCount0 * m_uCount1);
    std::memcpy(&m_arrTiles[0], &other.m_arrTiles[0], size_t(m_uCount0) * m_uCount1 * sizeof(uint32_t));
}

void TileBlock::Resize(uint32_t a, uint32_t b)
{
    if (a == 0 || b == 0)
    {
        m_arrTiles.Free();
        m_uCount0 = m_uCount1 = 0;
        return;
    }
    if (a == m_uCount0 && b == m_uCount1)
        return;
    m_arrTiles.Free();
    m_arrTiles.SetCount(a * b);
    m_uCount0 = a;
    m_uCount1 = b;
}

bool TileBlock::CopyRegion(const TileBlock& source, uint32_t firstI, uint32_t firstJ, uint32_t a, uint32_t b)
{
    // A region reaching past the source would read words it does not have.
    if (uint64_t(firstI) + a > source.m_uCount0 || uint64_t(firstJ) + b > source.m_uCount1)
    {
        Resize(0, 0);
        return false;
    }
    Resize(a, b);
    for (uint32_t i = 0; i < m_uCount0; ++i)
        for (uint32_t j = 0; j < m_uCount1; ++j)
            At(i, j) = source.At(firstI + i, firstJ + j);
    return true;
}

namespace {

CQvEFloorTile* CurrentFloorTile(const CQvEVector3& point, bool walk)
{
    const CQvEFloor* floor = CQvEFloor::GetCurrent();
    int32_t column = 0, row = 0;
    if (!floor || !floor->WorldToTile(point, column, row))
        return nullptr;
    return CQvEFloor::TileOf(walk ? floor->m_tWalkGrid : floor->m_tTiles, column, row);
}

} // namespace

float GetFloorHeightAt(const CQvEVector3& point)
{
    const CQvEFloorTile* tile = CurrentFloorTile(point, true);
    return tile ? tile->Height() : 0.0f;
}

float GetFloorTileHeightAt(const CQvEVector3& point)
{
    const CQvEFloorTile* tile = CurrentFloorTile(point, false);
    return tile ? tile->Height() : 0.0f;
}

float GetHeightAboveFloor(const CQvEVector3& point) { return point.y - GetFloorTileHeightAt(point); }

CQvEFloorTile* GetWalkTileAt(const CQvEVector3& point) { return CurrentFloorTile(point, true); }

float TileHeight(uint32_t tile) { return static_cast<float>(tile & 0xFF) * 0.5f - 64.0f; }

float RoundHalfTowardZero(float x)
{
    const float whole = std::trunc(x);
    const float rest = x - whole;
    if (rest > 0.5f)
        return whole + 1.0f;
    if (rest < -0.5f)
        return whole - 1.0f;
    return whole;
}

CQvEVector3 SnapToHalfGrid(const CQvEVector3& point)
{
    return CQvEVector3(RoundHalfTowardZero(point.x * 2.0f) * 0.5f, point.y, RoundHalfTowardZero(point.z * 2.0f) * 0.5f);
}

namespace {

int Compare(const CQvEString& a, const char* b) { return std::strcmp(a.c_str(), b); }

} // namespace

bool FindSorted(const TQvEDArray<CQvEString>& list, const char* text, int32_t& index)
{
    index = -1;
    if (list.count == 0 || !text)
        return false;
    uint32_t lo = 0, hi = list.count - 1;
    while (lo + 1 < hi)
    {
        const uint32_t mid = (lo + hi) / 2;
        const int c = Compare(list[mid], text);
        if (c == 0)
        {
            index = static_cast<int32_t>(mid);
            return true;
        }
        if (c > 0)
            hi = mid;
        else
            lo = mid;
    }
    for (uint32_t at : {lo, hi})
        if (Compare(list[at], text) == 0)
        {
            index = static_cast<int32_t>(at);
            return true;
        }
    return false;
}

uint32_t InsertSorted(TQvEDArray<CQvEString>& list, const char* text)
{
    const char* t = text ? text : "";
    if (list.count == 0 || Compare(list[list.count - 1], t) <= 0)
    {
        list.Append(CQvEString(t));
        return list.count - 1;
    }
    if (Compare(list[0], t) > 0)
    {
        list.InsertAt(CQvEString(t), 0);
        return 0;
    }
    // The first element after the text lies in (lo, hi]: list[lo] <= text < list[hi].
    uint32_t lo = 0, hi = list.count - 1;
    while (lo + 1 < hi)
    {
        const uint32_t mid = (lo + hi) / 2;
        if (Compare(list[mid], t) > 0)
            hi = mid;
        else
            lo = mid;
    }
    list.InsertAt(CQvEString(t), hi);
    return hi;
}
