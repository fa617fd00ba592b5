#pragma once
// A club's stadium as the club model sees it.
#include <cstdint>

#include "core/QvEString.h"

class CQvnStadium
{
public:
    // The stadium's 3-D description: the models the match composes into one
    // stadium and the pitch's textures. Names carry no ".qom".
    struct ModelInfo
    {
        // The main model, the first part of the composed stadium.
        CQvEString m_sModel;
        // The surroundings; procedural buildings are built into it.
        CQvEString m_sSurroundings;
        // Pitch textures: 1 and 3 for the left half, 2 and 4 for the right.
        CQvEString m_asGrass[4];
        // The grass shader's "g_fLerp".
        float m_fGrassBlend = 0.0f;
        // The four stands.
        CQvEString m_asStands[4];
        // An optional extra model (none when empty).
        CQvEString m_sExtra;

        void ComputeProceduralBuildingsIfEmpty()
        {
            // Pending: fills an empty surroundings model with boxes of buildings, with the stadium's script object.
        }
    };

    // The stadium's 3-D description; false while there is none.
    bool GetModelInfo(ModelInfo& /*info*/) const
    {
        // Pending: the description kept by the stadium's script object.
        return false;
    }
    // 0 to 5: which pitch model the stadium's level shows.
    int32_t GetCompetitionLevel() const
    {
        // Pending: the level kept by the stadium's script object.
        return 3;
    }
    // The ticket price; -1 while it cannot be read.
    int32_t GetPrecioEntrada() const
    {
        // Pending: the price kept by the stadium's script object.
        return -1;
    }
    void SetPrecioEntrada(int32_t /*price*/)
    {
        // Pending: the price kept by the stadium's script object.
    }
    // Attendance of the last home match and the seats.
    int32_t GetUltimaAsistencia() const
    {
        // Pending: the attendance kept by the stadium's script object.
        return 0;
    }
    int32_t GetCapacity() const
    {
        // Pending: the seats kept by the stadium's script object.
        return 0;
    }
    // The sponsor of the stadium, when it has one, and its name.
    bool HasSponsor() const
    {
        // Pending: the sponsor kept by the stadium's script object.
        return false;
    }
    const char* GetSponsorC() const
    {
        // Pending: the sponsor's name kept by the stadium's script object.
        return "";
    }
};
