// Small operations that the object editor and the floor share: tile blocks,
// tile heights, snapping, 64-character name keys and sorted name lists.
#pragma once

#include <cstdint>

#include "core/QvECase.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvEFloorTile;

// A block of floor tile words, element (i, j) at i * second count + j.
struct TileBlock
{
    // Same counts and a copy of the words (none when a count is 0).
    void CopyFrom(const TileBlock& other);
    // New words, contents not kept, when the counts change; both counts 0
    // (and no words) when either is 0.
    void Resize(uint32_t a, uint32_t b);
    // The a x b region of the source whose first element is (firstI, firstJ);
    // false (the block emptied) when the region does not lie inside the source.
    bool CopyRegion(const TileBlock& source, uint32_t firstI, uint32_t firstJ, uint32_t a, uint32_t b);
    uint32_t& At(uint32_t i, uint32_t j) { return m_arrTiles[i * m_uCount1 + j]; }
    uint32_t At(uint32_t i, uint32_t j) const { return m_arrTiles[i * m_uCount1 + j]; }

    uint32_t m_uCount0 = 0;
    uint32_t m_uCount1 = 0;
    TQvEDArray<uint32_t> m_arrTiles;
};

// Heights on the current floor under a world point (0, or null, without a floor).
// From the walk grid, which carries the blockers:
float GetFloorHeightAt(const CQvEVector3& point);
// From the tiles as edited:
float GetFloorTileHeightAt(const CQvEVector3& point);
float GetHeightAboveFloor(const CQvEVector3& point);
CQvEFloorTile* GetWalkTileAt(const CQvEVector3& point);

// The height a tile word stores: its low byte in half units from -64.
float TileHeight(uint32_t tile);
// The nearest integer, exact halves toward zero.
float RoundHalfTowardZero(float x);
// x and z to the nearest multiple of 0.5 (exact quarters toward zero); y kept.
CQvEVector3 SnapToHalfGrid(const CQvEVector3& point);

// Lists sorted by byte-wise comparison: the index of an equal text (-1 and
// false when none), and the place a text is inserted at (after equal ones).
bool FindSorted(const TQvEDArray<CQvEString>& list, const char* text, int32_t& index);
uint32_t InsertSorted(TQvEDArray<CQvEString>& list, const char* text);
