// The player's pitch zones: five rectangles chosen by his demarcation, given
// in his team's own frame (depth from its goal line, width from its right
// touchline) and turned to the end of the pitch his team defends.
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

namespace {

// A zone in team coordinates: depth d from the own goal line (0) to the
// rival one (1), width w from the team's right touchline (0) to its left (1).
struct SZoneRect
{
    float dMin, dMax, wMin, wMax;
};

constexpr SZoneRect kZones[33] = {
    {0.0f, 0.0f, 0.0f, 0.0f},        // unused
    {0.0f, 0.5f, 0.0f, 0.5f},        // 1
    {0.0f, 0.5f, 0.5f, 1.0f},        // 2
    {0.0f, 1.0f, 0.0f, 0.33f},       // 3
    {0.0f, 0.625f, 0.67f, 1.0f},     // 4
    {0.0f, 0.625f, 0.0f, 0.33f},     // 5
    {0.0f, 1.0f, 0.67f, 1.0f},       // 6
    {0.0f, 0.44f, 0.37f, 0.88f},     // 7
    {0.0f, 0.44f, 0.12f, 0.63f},     // 8
    {0.0f, 1.0f, 0.37f, 0.88f},      // 9
    {0.0f, 1.0f, 0.12f, 0.63f},      // 10
    {0.2664f, 0.7336f, 0.0f, 0.41f}, // 11
    {0.2664f, 0.7336f, 0.59f, 1.0f}, // 12
    {0.0f, 1.0f, 0.5f, 1.0f},        // 13
    {0.2664f, 1.0f, 0.0f, 0.41f},    // 14
    {0.2664f, 1.0f, 0.59f, 1.0f},    // 15
    {0.15f, 0.85f, 0.1f, 0.5f},      // 16
    {0.15f, 0.85f, 0.5f, 0.9f},      // 17
    {0.0f, 1.0f, 0.0f, 0.5f},        // 18
    {0.15f, 1.0f, 0.1f, 0.5f},       // 19
    {0.15f, 1.0f, 0.5f, 0.9f},       // 20
    {0.32f, 1.0f, 0.0f, 0.45f},      // 21
    {0.32f, 1.0f, 0.55f, 1.0f},      // 22
    {0.16f, 1.0f, 0.0f, 0.5f},       // 23
    {0.16f, 1.0f, 0.5f, 1.0f},       // 24
    {0.32f, 1.0f, 0.275f, 0.725f},   // 25
    {0.16f, 1.0f, 0.25f, 0.75f},     // 26
    {0.16f, 0.84f, 0.2f, 0.8f},      // 27
    {0.16f, 1.0f, 0.2f, 0.8f},       // 28
    {0.0f, 0.75f, 0.2f, 0.8f},       // 29
    {0.0f, 1.0f, 0.2f, 0.8f},        // 30
    {0.0f, 0.65f, 0.0f, 1.0f},       // 31
    {0.6906f, 1.0f, 0.247f, 0.753f}, // 32
};

// The zones of a demarcation: own, influence and the third one.
struct SZoneChoice
{
    int32_t demarcation;
    int32_t zona, influencia, b;
};

constexpr SZoneChoice kChoices[] = {
    {0x2, 5, 3, 1},        {0x4, 4, 6, 2},        {0x8, 31, 30, 31},    {0x10, 7, 9, 9},      {0x20, 8, 10, 10},
    {0x40, 11, 14, 18},    {0x80, 16, 19, 18},    {0x100, 32, 32, 32},  {0x200, 27, 28, 28},  {0x400, 12, 15, 13},
    {0x800, 21, 21, 23},   {0x1000, 25, 25, 26},  {0x2000, 22, 22, 24}, {0x4000, 29, 30, 30}, {0x8000, 21, 21, 23},
    {0x10000, 22, 22, 24}, {0x20000, 17, 20, 13},
};

const SZoneChoice* FindChoice(int32_t demarcation)
{
    for (const SZoneChoice& c : kChoices)
        if (c.demarcation == demarcation)
            return &c;
    return nullptr;
}

// The pitch point of relative (u, v): u along from the goal line at -z, v
// across from the touchline at +x; the camp's field frame when it has one.
CQvEVector3 RelativePoint(float u, float v)
{
    const CQvCamp* camp = g_pCamp;
    if (camp && camp->m_pCorners)
    {
        const SZona& field = camp->GetZone(CQvCamp::kWholePitchZone);
        CQvEVector3 out;
        camp->GetRelativePoint(field, u, v, out);
        return out;
    }
    return CQvEVector3(30.0f - 60.0f * v, 0.0f, -52.45f + 104.9f * u);
}

// The zone turned to the side: the side defending -z keeps the team frame,
// the other is its point reflection through the centre spot.
SZona MakeZone(int32_t index, int32_t side)
{
    const SZoneRect& r = kZones[index];
    float uMin = r.dMin, uMax = r.dMax, vMin = r.wMin, vMax = r.wMax;
    if (side == 0)
    {
        uMin = 1.0f - r.dMax;
        uMax = 1.0f - r.dMin;
        vMin = 1.0f - r.wMax;
        vMax = 1.0f - r.wMin;
    }
    SZona zone;
    zone.SetCorners(RelativePoint(uMax, vMin), RelativePoint(uMax, vMax), RelativePoint(uMin, vMax),
                    RelativePoint(uMin, vMin));
    return zone;
}

} // namespace

void CQvSoccerPlayer::ComputeZones()
{
    if (const SZoneChoice* choice = FindChoice(m_iDemarcacion))
    {
        const int32_t side = m_pTeam ? m_pTeam->GetDefendedSide() : 0;
        m_tZona = MakeZone(choice->zona, side);
        m_tZonaInfluencia = MakeZone(choice->influencia, side);
        m_tZonaB = MakeZone(choice->b, side);
        m_tZonaD = m_tZona;
        m_tZonaE = m_tZonaInfluencia;
    }
    m_tZona.m_vCenter = (m_tZona.m_vMax + m_tZona.m_vMin) * 0.5f;
    m_tZonaCentro = m_tZona.m_vCenter;
}

bool CQvSoccerPlayer::IsPointInMyZones(CQvEVector3 point) const
{
    if (m_iDemarcacion == QVN_DEMARCACION_PORTERO || m_iDemarcacion == 0x100 || !FindChoice(m_iDemarcacion))
        return true;
    if (m_tZonaD.ContainsXZ(point))
        return true;
    // With few of them back, the wider zones count too.
    if (CountTeammatesInOwnHalf(this) <= 4 && IsInOwnHalf())
        return m_tZona.ContainsXZ(point) || m_tZonaInfluencia.ContainsXZ(point) || m_tZonaB.ContainsXZ(point) ||
               m_tZonaD.ContainsXZ(point) || m_tZonaE.ContainsXZ(point);
    return false;
}
