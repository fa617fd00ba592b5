// The positioning schemes of the players: for each scheme a grid of ball
// cells, each cell holding the attack and defence positions of the eleven.
// Read at start-up from "data\player_positioning.txt", or from its binary
// cache "data\player_positioning.bin" when that is not older.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEPropertyMisc.h"

class CQvEByteReader;
class CQvEByteWriter;

// One line-up index of one cell: where he stands when his side attacks and
// when it defends.
class CQvnPlayerPositioningPos
{
public:
    CQvEVector2 m_vAttack{0.0f, 0.0f};
    CQvEVector2 m_vDefense{0.0f, 0.0f};
};

// The positions of the eleven players for the ball in one cell.
class CQvnPlayerPositioningCell
{
public:
    enum
    {
        PLAYERS = 11
    };
    CQvnPlayerPositioningPos m_arrPlayers[PLAYERS];
};

// The grid of one scheme. The first count (the text's "ncols", m_uCols) runs
// along the pitch's length (u) and is the outer loop of the storage; the
// second ("nrows", m_uRows) runs across it (v): the cell of (i along u, j
// across) is m_pCells[i * m_uRows + j]. Both files store the cells in that
// order.
class QvnPositioningTable : public SQvEArray2D<CQvnPlayerPositioningCell>
{
public:
    // The position of line-up index `entry` (0..10) for the ball at (u, v),
    // blended between the nearest cell centres; `first` picks the attack
    // position, else the defence one. Zero from an empty table or a bad entry.
    void Sample(CQvEVector2& out, int32_t entry, bool first, float u, float v) const;
};

class CQvnPlayerPositioning : public CQvEGenericObject
{
public:
    using Pos = CQvnPlayerPositioningPos;
    using ArrayPositions = CQvnPlayerPositioningCell;

    class Scheme
    {
    public:
        CQvEString m_Name;
        QvnPositioningTable m_tPositioning;
    };

    CQvnPlayerPositioning();
    ~CQvnPlayerPositioning() override;

    // The type's reset: Init.
    void ReInit() override;
    // With no scheme yet, the four default schemes with all-zero cells.
    void Init();
    // Fills the schemes from the text file or its cache; always true.
    bool LoadFromFile();

    static int32_t s_iType;

    TQvEDArray<Scheme> m_arrPositioning;
};

// The binary cache, little-endian, no header: the scheme count, then per
// scheme its name (length and characters) and its table (the two counts in
// storage order, then the cells, 176 bytes each).
void WritePositioningSchemes(CQvEByteWriter& out, const TQvEDArray<CQvnPlayerPositioning::Scheme>& schemes);
void WritePositioningTable(CQvEByteWriter& out, const QvnPositioningTable& table);
// Every count is checked against the bytes left before anything is sized;
// false (the schemes then undefined) on damaged or short data.
bool ReadPositioningSchemes(CQvEByteReader& in, TQvEDArray<CQvnPlayerPositioning::Scheme>& schemes);
bool ReadPositioningTable(CQvEByteReader& in, QvnPositioningTable& table);
// Reads the object's properties from a text object file; false when the
// file cannot be loaded.
bool LoadPositioningText(const char* fileName, CQvnPlayerPositioning& object);
