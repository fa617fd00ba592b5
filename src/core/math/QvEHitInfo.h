#pragma once
// The result record of every segment, sphere and triangle query against the
// collision geometry. A larger value is a better hit: the penetration depth
// of a sphere, the distance from the hit to a segment's end.
#include <cstdint>

#include "core/math/QvEMath.h"

// Query flags (the low four bits, set by the caller).
inline constexpr uint32_t QV_HIT_CULLING = 0x1;  // only front faces count
inline constexpr uint32_t QV_HIT_NEAREST = 0x2;  // later tests must beat the recorded hit
inline constexpr uint32_t QV_HIT_FACE = 0x4;     // record the face index
inline constexpr uint32_t QV_HIT_MATERIAL = 0x8; // drop faces of blended materials
inline constexpr uint32_t QV_HIT_QUERY_MASK = 0xF;
// State flags (written by the tests).
inline constexpr uint32_t QV_HIT_FOUND = 0x10;       // a hit is recorded
inline constexpr uint32_t QV_HIT_UNIT_NORMAL = 0x20; // the normal has length 1
inline constexpr uint32_t QV_HIT_PLANE = 0x40;       // the plane constant is set too
inline constexpr uint32_t QV_HIT_IMPROVED = 0x80;    // the last test improved the hit

class CQvEHitInfo
{
public:
    uint32_t m_uFlags = QV_HIT_CULLING | QV_HIT_NEAREST;
    float m_fValue = 0.0f;
    CQvEVector3 m_vPoint = CQvEVector3::Invalid;
    // Normal in x, y, z; plane constant in w.
    CQvEVector4 m_vPlane = CQvEVector4::Invalid;
    // The object hit, which this layer does not know: the scene's queries
    // store their 3-D object here.
    void* m_pObject = nullptr;
    int32_t m_iNode = -1;
    int32_t m_iFace = -1;

    // Query flags 3 (culling, nearest) and fresh values.
    void Init() { InitWithFlags(QV_HIT_CULLING | QV_HIT_NEAREST); }
    void InitWithFlags(uint32_t flags);
    // Keeps the query flags, freshens the rest.
    void Reset() { InitWithFlags(m_uFlags); }

    CQvEVector3 GetPlaneNormal() const { return {m_vPlane.x, m_vPlane.y, m_vPlane.z}; }
    // Normalises the stored normal once (a length of at most 1e-7 gives
    // (0, 1, 0)) and returns it.
    CQvEVector3 GetNormal();
    // Point and whole plane.
    void SetHit(const CQvEVector3& point, const CQvEPlane& plane);
    void FlipNormal();
    // A segment's crossing of a plane: the value is the distance from the
    // point to the segment's end, recorded with the plane when it beats ours.
    bool OfferPlaneHit(const CQvEVector3& point, const CQvEVector3& segmentEnd, const CQvEPlane& plane);
};

// When value beats the record's: stores it, sets 0x90, true. Otherwise
// clears 0x80, false.
bool UpdateMaxFlagged(CQvEHitInfo& hit, float value);

// Collision queries keep shared state (node spheres refreshed in place, the
// scene's candidate list, the face-detail mesh): they run on the main thread
// only. Elsewhere this answers false (asserting in debug builds), and the
// query is refused.
bool QvECollisionOnMainThread();
