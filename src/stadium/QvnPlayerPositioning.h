// The positioning schemes of the players: for each scheme a table of
// attack and defence positions of the eleven players per situation.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEPropertyMisc.h"

// Pending: places the players on the pitch by the scheme in use.
class CQvnPlayerPositioning : public CQvEGenericObject
{
public:
    class Pos
    {
    public:
        CQvEVector2 m_vAttack{0.0f, 0.0f};
        CQvEVector2 m_vDefense{0.0f, 0.0f};
    };

    // The positions of the eleven players in one cell of a scheme.
    class ArrayPositions
    {
    public:
        enum
        {
            PLAYERS = 11
        };
        Pos m_arrPlayers[PLAYERS];
    };

    class Scheme
    {
    public:
        CQvEString m_Name;
        SQvEArray2D<ArrayPositions> m_tPositioning;
    };

    CQvnPlayerPositioning();
    ~CQvnPlayerPositioning() override;

    static int32_t s_iType;

    TQvEDArray<Scheme> m_arrPositioning;
};
