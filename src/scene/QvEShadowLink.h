// The shadow state every 3-D object carries: cached answers to whether it
// casts and receives projected shadows, its values per camera pass and its
// bounds merged with its children's.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEGeometry.h"

class CQvE3DObject;

// A caster's values in one camera pass.
struct CQvEShadowLinkPush
{
    // Projected size of the last packing cycle; 0: no visible receiver.
    float m_fProjectedSize = 0.5f;
    // Width / height of the caster's light projection.
    float m_fSilhouetteRatio = 1.0f;
    // Smoothed blur radius.
    float m_fBlurRadius = 3.0f;
};

class CQvEShadowLink
{
public:
    enum : uint32_t
    {
        CASTS = 0x1,
        CASTS_CACHED = 0x2,
        RECEIVES = 0x4,
        RECEIVES_CACHED = 0x8,
        MERGED_STALE = 0x10,
        // This object's bounds take part in its parent's merged bounds.
        IN_PARENT_BOUNDS = 0x20,
        // Sorted before every other caster.
        FIRST_CASTER = 0x100,
    };
    static constexpr int PUSH_COUNT = 6;

    CQvEShadowLink();
    ~CQvEShadowLink();

    CQvEShadowLink(const CQvEShadowLink&) = delete;
    CQvEShadowLink& operator=(const CQvEShadowLink&) = delete;

    void Reset(CQvE3DObject* owner);

    // Asked from the owner once, then cached.
    bool Casts();
    bool Receives();
    void SetReceives(bool receives);
    // The owner's two shadow-reach answers, asked once.
    float GetReachBelow();
    float GetReachBehind();

    // The values of the current camera pass.
    CQvEShadowLinkPush& GetPush();
    // Kept when within 0.02 of the old size.
    void SetProjectedSize(float size);
    void SetSilhouetteRatio(float ratio);
    // Moves the smoothed radius a third of the way towards `radius`.
    void SetBlurRadius(float radius);

    // The owner's oriented box grown by its children's.
    const CQvEOrientedBox& GetMergedBounds();

    // Grows `box` to enclose every corner of `added`.
    static void MergeOrientedBox(CQvEOrientedBox& box, const CQvEOrientedBox& added);

    uint32_t m_uFlags = 0;
    CQvE3DObject* m_pOwner = nullptr;
    // Modes 2 and 3: the light cone's apex is the bounding-sphere centre minus this.
    CQvEVector3 m_vLight;
    // All bits set: not asked yet. [0] reach below, [1] reach behind.
    float m_fCached[5];
    float m_fOpacityFactor = 1.0f;
    float m_fBlurFactor = 1.0f;
    TQvEDArray<CQvEShadowLinkPush> m_arrPushes;
    CQvEOrientedBox* m_pMergedBounds = nullptr;
    int32_t m_iSerial = 0;
};
