#include "match/pitch/QvCampSide.h"

#include <cfloat>
#include <cmath>

#include "core/QvECrc32.h"
#include "match/ball/QvBall.h"
#include "match/player/QvSoccerPlayer.h"

namespace {

constexpr float kHalfWidth = 30.0f;
constexpr float kHalfLength = 52.45f;
constexpr float kDegreesCampSide = 3.14159265f / 180.0f;

// The pitch corners: (-30, 52.45), (30, 52.45), (30, -52.45), (-30, -52.45).
const CQvEVector3 kCorners[4] = {
    CQvEVector3(-kHalfWidth, 0.0f, kHalfLength), CQvEVector3(kHalfWidth, 0.0f, kHalfLength),
    CQvEVector3(kHalfWidth, 0.0f, -kHalfLength), CQvEVector3(-kHalfWidth, 0.0f, -kHalfLength)};

SZona Frame(const CQvEVector3& origin, const CQvEVector3& first, const CQvEVector3& second)
{
    SZona zone;
    zone.SetCorners(kCorners[0], kCorners[1], kCorners[2], kCorners[3]);
    zone.m_vOrigin = origin;
    zone.m_vLongEnd = first;
    zone.m_vShortEnd = second;
    return zone;
}

// Landmarks: (a, b) with a across from x = -30 and b along from z = +52.45.
const SZona& LandmarkFrame()
{
    static const SZona zone = Frame(kCorners[0], kCorners[1], kCorners[3]);
    return zone;
}

// Tables: (u, v) with u along from z = -52.45 and v across from x = +30.
const SZona& TableFrame()
{
    static const SZona zone = Frame(kCorners[2], kCorners[1], kCorners[3]);
    return zone;
}

CQvEVector3 FramePoint(const SZona& zone, float u, float v)
{
    return zone.m_vOrigin + (zone.m_vLongEnd - zone.m_vOrigin) * u + (zone.m_vShortEnd - zone.m_vOrigin) * v;
}

// An authored place (depth d from the side's own end line, v across) on the pitch.
CQvEVector3 SidePoint(int32_t side, float d, float v)
{
    return side == 0 ? FramePoint(TableFrame(), 1.0f - d, v) : FramePoint(TableFrame(), d, 1.0f - v);
}

// A landmark of side 0 at (a, b); side 1 takes (a, 1 - b).
CQvEVector3 LandmarkPoint(int32_t side, float a, float b)
{
    return FramePoint(LandmarkFrame(), a, side == 0 ? b : 1.0f - b);
}

// Normalised; a length below 1e-7 is scaled up by 1e7 instead.
CQvEVector3 Normalised(CQvEVector3 v)
{
    const float length = v.Length();
    if (length < 1e-7f)
        v *= 1e7f;
    else
        v /= length;
    return v;
}

float Uniform() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

// Role labels of the tables.
enum : int32_t
{
    GK = 1,
    RB = 2,
    LB = 4,
    LCB = 16,
    RCB = 32,
    RI = 64,
    RP = 128,
    CF = 256,
    MCO = 512,
    LI = 1024,
    RW = 2048,
    CAM = 4096,
    LW = 8192,
    RAM = 32768,
    LAM = 65536,
    LP = 131072
};

struct SSpot
{
    int32_t role;
    float d, v;
};

struct STable
{
    // The first `attacking` spots are the attacking ones.
    int32_t attacking;
    int32_t count;
    SSpot spots[16];
};

// Authored for side 0, in table order. Pairs 0/1, 2/3, ... mirror each other
// across the pitch's long axis.
const STable kTables[CQvCampSide::kSetPieceTables] = {
    {12,
     16,
     {{CF, 0.046f, 0.43f},
      {LW, 0.049f, 0.301f},
      {RW, 0.089f, 0.692f},
      {CAM, 0.094f, 0.452f},
      {LAM, 0.076f, 0.376f},
      {RAM, 0.06f, 0.5593f},
      {MCO, 0.19f, 0.503f},
      {LP, 0.129f, 0.395f},
      {RP, 0.114f, 0.61f},
      {LI, 0.102f, 0.3175f},
      {RI, 0.019f, 0.637f},
      {LCB, 0.129f, 0.505f},
      {RB, 0.004f, 0.563f},
      {LCB, 0.032f, 0.43f},
      {RCB, 0.045f, 0.5593f},
      {MCO, 0.175f, 0.503f}}},
    {12,
     16,
     {{CF, 0.046f, 0.57f},
      {LW, 0.049f, 0.699f},
      {RW, 0.089f, 0.308f},
      {CAM, 0.094f, 0.548f},
      {LAM, 0.076f, 0.624f},
      {RAM, 0.06f, 0.4407f},
      {MCO, 0.19f, 0.497f},
      {LP, 0.129f, 0.605f},
      {RP, 0.114f, 0.39f},
      {LI, 0.102f, 0.6825f},
      {RI, 0.019f, 0.363f},
      {LCB, 0.129f, 0.495f},
      {LB, 0.004f, 0.437f},
      {RCB, 0.032f, 0.57f},
      {LCB, 0.045f, 0.4407f},
      {MCO, 0.175f, 0.497f}}},
    {0,
     11,
     {{GK, 0.01f, 0.517f},
      {LB, 0.004f, 0.437f},
      {LCB, 0.042f, 0.4f},
      {RCB, 0.044f, 0.48f},
      {RB, 0.045f, 0.562f},
      {LI, 0.023f, 0.177f},
      {LAM, 0.062f, 0.42f},
      {CAM, 0.066f, 0.534f},
      {RAM, 0.068f, 0.63f},
      {CF, 0.171f, 0.47f},
      {CF, 0.393f, 0.481f}}},
    {0,
     11,
     {{GK, 0.01f, 0.483f},
      {RB, 0.004f, 0.563f},
      {RCB, 0.042f, 0.6f},
      {LCB, 0.044f, 0.52f},
      {LB, 0.045f, 0.438f},
      {RI, 0.023f, 0.823f},
      {RAM, 0.062f, 0.58f},
      {CAM, 0.066f, 0.466f},
      {LAM, 0.068f, 0.37f},
      {CF, 0.171f, 0.53f},
      {CF, 0.393f, 0.519f}}},
    {0,
     11,
     {{GK, 0.006f, 0.51f},
      {LCB, 0.031f, 0.394f},
      {RCB, 0.042f, 0.502f},
      {RB, 0.044f, 0.568f},
      {LB, 0.015f, 0.153f},
      {LI, 0.036f, 0.153f},
      {LP, 0.029f, 0.301f},
      {LAM, 0.059f, 0.424f},
      {RAM, 0.053f, 0.53f},
      {CAM, 0.096f, 0.465f},
      {CF, 0.39f, 0.457f}}},
    {0,
     11,
     {{GK, 0.006f, 0.49f},
      {RCB, 0.031f, 0.606f},
      {LCB, 0.042f, 0.498f},
      {LB, 0.044f, 0.432f},
      {RB, 0.015f, 0.847f},
      {RI, 0.036f, 0.847f},
      {RP, 0.029f, 0.699f},
      {RAM, 0.059f, 0.576f},
      {LAM, 0.053f, 0.47f},
      {CAM, 0.096f, 0.535f},
      {CF, 0.39f, 0.543f}}},
    {6,
     15,
     {{CF, 0.057f, 0.516f},
      {LW, 0.058f, 0.59f},
      {LAM, 0.094f, 0.5522f},
      {RAM, 0.144f, 0.513f},
      {LP, 0.19f, 0.601f},
      {RP, 0.19f, 0.417f},
      {GK, 0.01f, 0.517f},
      {LB, 0.047f, 0.35f},
      {RB, 0.047f, 0.574f},
      {RCB, 0.086f, 0.54f},
      {LCB, 0.047f, 0.5f},
      {LP, 0.12f, 0.471f},
      {RP, 0.15f, 0.556f},
      {LAM, 0.16f, 0.4f},
      {CF, 0.184f, 0.51f}}},
    {6,
     15,
     {{CF, 0.057f, 0.484f},
      {RW, 0.058f, 0.41f},
      {RAM, 0.094f, 0.4478f},
      {LAM, 0.144f, 0.487f},
      {RP, 0.19f, 0.399f},
      {LP, 0.19f, 0.583f},
      {GK, 0.01f, 0.483f},
      {RB, 0.047f, 0.65f},
      {LB, 0.047f, 0.426f},
      {LCB, 0.086f, 0.46f},
      {RCB, 0.047f, 0.5f},
      {RP, 0.12f, 0.529f},
      {LP, 0.15f, 0.444f},
      {RAM, 0.16f, 0.6f},
      {CF, 0.184f, 0.49f}}},
    {0,
     7,
     {{LP, 0.13f, 0.43f},
      {MCO, 0.13f, 0.54f},
      {RP, 0.12f, 0.63f},
      {LB, 0.05f, 0.39f},
      {LCB, 0.05f, 0.45f},
      {RCB, 0.05f, 0.52f},
      {RB, 0.05f, 0.58f}}},
    {0,
     7,
     {{RP, 0.13f, 0.57f},
      {MCO, 0.13f, 0.46f},
      {LP, 0.12f, 0.37f},
      {RB, 0.05f, 0.61f},
      {RCB, 0.05f, 0.55f},
      {LCB, 0.05f, 0.48f},
      {LB, 0.05f, 0.42f}}},
    {0,
     7,
     {{LP, 0.1741f, 0.4541f},
      {MCO, 0.1702f, 0.539f},
      {RP, 0.1637f, 0.6251f},
      {LB, 0.1502f, 0.4043f},
      {LCB, 0.1502f, 0.4769f},
      {RCB, 0.1521f, 0.5176f},
      {RB, 0.1456f, 0.5583f}}},
    {0,
     7,
     {{RP, 0.1741f, 0.5459f},
      {MCO, 0.1702f, 0.461f},
      {LP, 0.1637f, 0.3749f},
      {RB, 0.1502f, 0.5957f},
      {RCB, 0.1502f, 0.5231f},
      {LCB, 0.1521f, 0.4824f},
      {LB, 0.1456f, 0.4417f}}},
};

// Corner-kick target zones A to D, four corners each in (d, v).
const float kCornerZones[4][4][2] = {
    {{0.004f, 0.544f}, {0.004f, 0.69f}, {0.06f, 0.69f}, {0.06f, 0.544f}},
    {{0.004f, 0.31f}, {0.004f, 0.456f}, {0.06f, 0.456f}, {0.06f, 0.31f}},
    {{0.004f, 0.464f}, {0.004f, 0.723f}, {0.0832f, 0.723f}, {0.0832f, 0.464f}},
    {{0.004f, 0.277f}, {0.004f, 0.536f}, {0.0832f, 0.536f}, {0.0832f, 0.277f}},
};

// The wall lists in front of the penalty area, in (d, v); the second is the
// first mirrored across the long axis.
const float kWalls[2][4][2] = {
    {{0.1527f, 0.5028f}, {0.154f, 0.564f}, {0.1805f, 0.5934f}, {0.1747f, 0.5187f}},
    {{0.1527f, 0.4972f}, {0.154f, 0.436f}, {0.1805f, 0.4066f}, {0.1747f, 0.4813f}},
};

// The penalty area of side 0 in the landmark frame and its cells.
constexpr float kAreaA[4] = {0.202f, 0.35f, 0.65f, 0.798f};
constexpr float kAreaB[3] = {0.0f, 0.05f, 0.157f};

bool Placeable(const CQvSoccerPlayer* player) { return player && !player->m_bSetPiecePlaced; }

void Place(CQvDeadBallPosition& spot, CQvSoccerPlayer* player)
{
    player->m_tDemarcacionPoint = spot.m_vPosition;
    player->m_tSetPiecePosition = spot.m_vPosition;
    player->m_bSetPiecePlaced = true;
    spot.m_bTaken = true;
    spot.m_pPlayer = player;
}

bool InRoles(int32_t mask, const TQvEDArray<int32_t>& roles)
{
    for (int32_t role : roles)
        if (role == mask)
            return true;
    return false;
}

} // namespace

CQvCampSide::CQvCampSide(int32_t side) : m_iSide(side == 1 ? 1 : 0)
{
    const int32_t s = m_iSide;
    m_vGoalAreaCornerA = LandmarkPoint(s, 0.35f, 0.05f);
    m_vGoalAreaCornerB = LandmarkPoint(s, 0.65f, 0.05f);
    m_vPenaltyAreaCornerA = LandmarkPoint(s, 0.202f, 0.157f);
    m_vPenaltyAreaCornerB = LandmarkPoint(s, 0.798f, 0.157f);

    // Side 1's box and cells are side 0's turned half a turn: (a, b) -> (1 - a, 1 - b).
    auto point = [s](float a, float b) {
        return FramePoint(LandmarkFrame(), s == 0 ? a : 1.0f - a, s == 0 ? b : 1.0f - b);
    };
    const CQvEVector3 near0 = point(kAreaA[0], kAreaB[0]), far3 = point(kAreaA[3], kAreaB[2]);
    m_tPenaltyBox.m_fMinX = std::fmin(near0.x, far3.x);
    m_tPenaltyBox.m_fMaxX = std::fmax(near0.x, far3.x);
    m_tPenaltyBox.m_fMinZ = std::fmin(near0.z, far3.z);
    m_tPenaltyBox.m_fMaxZ = std::fmax(near0.z, far3.z);
    m_tOpenBox = m_tPenaltyBox;
    if (s == 0)
        m_tOpenBox.m_fMaxZ = FLT_MAX;
    else
        m_tOpenBox.m_fMinZ = -FLT_MAX;
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t col = 0; col < 3; ++col)
        {
            CQvEVector3* cell = m_aavCells[row * 3 + col];
            cell[0] = point(kAreaA[col], kAreaB[row]);
            cell[1] = point(kAreaA[col + 1], kAreaB[row]);
            cell[2] = point(kAreaA[col + 1], kAreaB[row + 1]);
            cell[3] = point(kAreaA[col], kAreaB[row + 1]);
        }

    // The goal area: its two corners and their feet on the goal line.
    const CQvEVector3 lineA = LandmarkPoint(s, 0.35f, 0.0f), lineB = LandmarkPoint(s, 0.65f, 0.0f);
    m_tGoalAreaZone.SetCorners(lineA, lineB, m_vGoalAreaCornerB, m_vGoalAreaCornerA);
}

void CQvCampSide::BuildDeadBallTables()
{
    const int32_t s = m_iSide;
    for (int32_t t = 0; t < kSetPieceTables; ++t)
    {
        TQvEDArray<CQvDeadBallPosition>& table = GetTable(t);
        table.SetCount(0);
        for (int32_t i = 0; i < kTables[t].count; ++i)
        {
            const SSpot& def = kTables[t].spots[i];
            CQvDeadBallPosition spot;
            spot.m_vPosition = SidePoint(s, def.d, def.v);
            spot.m_iRoleMask = def.role;
            spot.m_bAttacking = i < kTables[t].attacking;
            table.Append(spot);
        }
    }

    m_avCornerPoints[0] = SidePoint(s, 0.049f, 0.0461f);
    m_avCornerPoints[1] = SidePoint(s, 0.049f, 0.9539f);
    for (int32_t z = 0; z < 4; ++z)
    {
        CQvEVector3 c[4];
        for (int32_t k = 0; k < 4; ++k)
            c[k] = SidePoint(s, kCornerZones[z][k][0], kCornerZones[z][k][1]);
        SZona& zone = m_aCornerZones[z];
        zone.SetCorners(c[0], c[1], c[2], c[3]);
        zone.m_vOrigin = c[0];
        zone.m_vLongEnd = c[1];
        zone.m_vShortEnd = c[3];
    }
    for (int32_t w = 0; w < 2; ++w)
    {
        m_arrWallLists[w].SetCount(0);
        for (int32_t k = 0; k < 4; ++k)
            m_arrWallLists[w].Append(SidePoint(s, kWalls[w][k][0], kWalls[w][k][1]));
    }

    // The crossing targets: the near-post run at the goal area and the far-post
    // one beyond it; the first post stands at v 0.439.
    m_vIndirectCrossFirstPostA = SidePoint(s, 0.045f, 0.44f);
    m_vIndirectCrossSecondPostA = SidePoint(s, 0.045f, 0.56f);
    m_vIndirectCrossFirstPostB = SidePoint(s, 0.07f, 0.59f);
    m_vIndirectCrossSecondPostB = SidePoint(s, 0.07f, 0.41f);

    m_vPenaltySpot = SidePoint(s, 0.0f, 0.5f);
    m_vPenaltySpot.z *= 0.79f;

    const float sign = s == 0 ? 1.0f : -1.0f;
    const CQvEVector3 axis(0.0f, 0.0f, sign);
    const float fanStart = -30.0f;
    const float fanStep[2] = {20.0f, 15.0f};
    const int32_t fanCount[2] = {4, 5};
    for (int32_t f = 0; f < 2; ++f)
    {
        m_arrFans[f].SetCount(0);
        for (int32_t k = 0; k < fanCount[f]; ++k)
        {
            CQvEVector3 dir = axis;
            dir.RotateY((fanStart + fanStep[f] * static_cast<float>(k)) * kDegreesCampSide);
            m_arrFans[f].Append(SDirection{Normalised(dir), 0.0f});
        }
    }
    m_fConeAngle = 60.0f;
    m_vConeAxis = axis;
    CQvEVector3 boundary = axis;
    boundary.RotateY(-60.0f * kDegreesCampSide);
    m_vConeBoundary = Normalised(boundary);
}

CQvCampSide MakeCampSide(int32_t side)
{
    CQvCampSide record(side);
    record.BuildDeadBallTables();
    return record;
}

CQvEVector3 CQvCampSide::GetFartherGoalAreaCorner(const CQvEVector3& point) const
{
    return (m_vGoalAreaCornerB - point).LengthSq() > (m_vGoalAreaCornerA - point).LengthSq() ? m_vGoalAreaCornerB
                                                                                             : m_vGoalAreaCornerA;
}

CQvEVector3 CQvCampSide::GetFartherPenaltyAreaCorner(const CQvEVector3& point) const
{
    return (m_vPenaltyAreaCornerB - point).LengthSq() > (m_vPenaltyAreaCornerA - point).LengthSq()
               ? m_vPenaltyAreaCornerB
               : m_vPenaltyAreaCornerA;
}

bool CQvCampSide::IsInAreaBig(const CQvEVector3& point) const { return m_tPenaltyBox.Contains(point.x, point.z); }

bool CQvCampSide::IsBallInPenaltyArea() const { return g_pBall && IsInAreaBig(g_pBall->GetPosition()); }

bool CQvCampSide::IsPlayerInPenaltyArea(const CQvSoccerPlayer* player) const
{
    return player && IsInAreaBig(player->GetPosition());
}

int32_t CQvCampSide::GetPenaltyAreaCell(const CQvSoccerPlayer* player) const
{
    if (!player)
        return kNoCell;
    const CQvEVector3& centre = player->m_tGridPosition;
    for (int32_t i = 0; i < kCellCount; ++i)
    {
        const CQvEVector3* c = m_aavCells[i];
        const float minX = std::fmin(c[0].x, c[2].x), maxX = std::fmax(c[0].x, c[2].x);
        const float minZ = std::fmin(c[0].z, c[2].z), maxZ = std::fmax(c[0].z, c[2].z);
        const float halfX = (maxX - minX) * 0.5f, halfZ = (maxZ - minZ) * 0.5f;
        if (std::fabs((minX + halfX) - centre.x) <= halfX + player->m_fGridExtentX &&
            std::fabs((minZ + halfZ) - centre.z) <= halfZ + player->m_fGridExtentZ)
            return i;
    }
    return kNoCell;
}

TQvEDArray<CQvDeadBallPosition>& CQvCampSide::GetTable(int32_t index)
{
    if (index >= 0 && index < 6)
        return m_arrTables0To5[index];
    if (index >= 6 && index < kSetPieceTables)
        return m_arrTables6To11[index - 6];
    return m_arrPenaltySpots;
}

CQvDeadBallPosition* CQvCampSide::FindDeadBallPosition(int32_t roleMask, bool attacking)
{
    for (CQvDeadBallPosition& spot : m_arrTables0To5[0])
        if (spot.m_iRoleMask == roleMask && spot.m_bAttacking == attacking)
            return &spot;
    return nullptr;
}

void CQvCampSide::ReleaseDeadBallPositions(int32_t table, bool releaseAttacking, bool releaseDefending)
{
    for (CQvDeadBallPosition& spot : GetTable(table))
        if (spot.m_bAttacking ? releaseAttacking : releaseDefending)
        {
            spot.m_bTaken = false;
            spot.m_pPlayer = nullptr;
        }
}

bool CQvCampSide::HasFreeDeadBallPosition(int32_t table, bool attacking)
{
    for (const CQvDeadBallPosition& spot : GetTable(table))
        if (spot.m_bAttacking == attacking && !spot.m_bTaken)
            return true;
    return false;
}

void CQvCampSide::AssignDeadBallPositionsByRole(int32_t table, bool attacking, CQvSoccerPlayer* const* players,
                                                int32_t count)
{
    TQvEDArray<CQvDeadBallPosition>& spots = GetTable(table);
    for (int32_t i = 0; i < count; ++i)
    {
        CQvSoccerPlayer* player = players[i];
        if (!Placeable(player))
            continue;
        for (CQvDeadBallPosition& spot : spots)
            if (!spot.m_bTaken && spot.m_iRoleMask == player->m_iDemarcacion && spot.m_bAttacking == attacking)
            {
                Place(spot, player);
                break;
            }
    }
}

void CQvCampSide::AssignDeadBallPositionsByGroup(int32_t table, bool attacking, CQvSoccerPlayer* const* players,
                                                 int32_t count, const TQvEDArray<int32_t>& roles)
{
    for (CQvDeadBallPosition& spot : GetTable(table))
    {
        if (spot.m_bTaken || spot.m_bAttacking != attacking || !InRoles(spot.m_iRoleMask, roles))
            continue;
        for (int32_t i = 0; i < count; ++i)
            if (Placeable(players[i]) && InRoles(players[i]->m_iDemarcacion, roles))
            {
                Place(spot, players[i]);
                break;
            }
    }
}

bool CQvCampSide::HasFreeDeadBallPositionInList(TQvEDArray<CQvDeadBallPosition*> spots, bool attacking)
{
    for (const CQvDeadBallPosition* spot : spots)
        if (spot && spot->m_bAttacking == attacking && !spot->m_bTaken)
            return true;
    return false;
}

void CQvCampSide::AssignRemainingDeadBallPositions(int32_t table, bool attacking, CQvSoccerPlayer* const* players,
                                                   int32_t count)
{
    for (CQvDeadBallPosition& spot : GetTable(table))
    {
        if (spot.m_bTaken || spot.m_bAttacking != attacking)
            continue;
        for (int32_t i = 0; i < count; ++i)
            if (Placeable(players[i]))
            {
                Place(spot, players[i]);
                break;
            }
    }
}

CQvEVector3 CQvCampSide::RandomPointInZone(const SZona& zone, float umin, float vmin, float umax, float vmax)
{
    float u = std::fmax(umin, Uniform());
    u = std::fmin(u, umax);
    float v = std::fmax(vmin, Uniform());
    v = std::fmin(v, vmax);
    return FramePoint(zone, u, v);
}

CQvEVector3 CQvCampSide::GetCornerTarget(int32_t restartType, int32_t kind) const
{
    int32_t zone = -1;
    if (restartType == 4 && kind == 1)
        zone = 0;
    else if (restartType == 5 && kind == 1)
        zone = 1;
    else if (restartType == 5 && kind == 2)
        zone = 2;
    else if (restartType == 4 && kind == 2)
        zone = 3;
    if (zone < 0)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    return RandomPointInZone(m_aCornerZones[zone], 0.3f, 0.2f, 0.8f, 0.8f);
}
