// The build mode's slots around the stadium: a group of square slots on a
// flat grid, and the facilities standing on them.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEMath.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvE3DObject.h"

class CQvnStadium;

// One facility of the club: a cube showing the works in progress, with the
// facility's icon on its top face.
class CQvnStadiumFacility : public CQvE3DObject
{
public:
    static constexpr float kCubeScale = 11.0f;
    static constexpr float kWorksLimit = 10.9f;
    static constexpr float kScaleRate = 10.0f;
    static constexpr float kPositionRate = 5.0f;

    CQvnStadiumFacility(const CQvEString& name, int32_t works);
    ~CQvnStadiumFacility() override;

    void BuildModel(const CQvEString& name, int32_t works);
    // Red tint while highlighted.
    void SetHighlight(bool on);
    bool IsUnderMouse();
    bool FrameMove(float dt) override;
    // Weeks of works of the facility's next level, at least 1.
    static int32_t GetConstructionWeeks(const char* name);
    // The level the stadium screen's script stadium gives the facility (for a
    // tooltip, the level its works lead to); false when it gives none.
    static bool GetScreenFacilityLevel(const char* name, bool tooltip, int32_t& level);
    // The works shader's "g_fWork" for that many weeks of works done.
    static float WorksFactor(int32_t constructionWeeks, uint32_t works);

    CQvEString m_sName;
    CQvEShader m_hWorksShader;
    CQvEShader m_hIconShader;
    bool m_bHighlighted = false;
    // Where a drag animation starts.
    CQvEVector3 m_vStartPosition{0.0f, 0.0f, 0.0f};
    CQvEQuaternion m_qStartRotation;
    float m_fStartScale = 1.0f;
    float m_fStartTime = 0.0f;
};

class CQvnStadiumSlotGroup : public CQvE3DObject
{
public:
    CQvnStadiumSlotGroup(CQvnStadium* stadium, int32_t group, uint32_t slots);
    ~CQvnStadiumSlotGroup() override;

    void BuildSlots(int32_t group, uint32_t slots);
    // Centre (y = 0) of the slot holding the facility; the origin when none.
    CQvEVector3 GetSlotCenter(const CQvnStadiumFacility* facility) const;
    // Puts the facility in the slot, deleting the one that stood there.
    void SetFacilityAt(CQvnStadiumFacility* facility, uint32_t slot);
    void RemoveFacility(CQvnStadiumFacility* facility);
    bool FrameMove(float dt) override;

    // Slot geometry in the group's own x and z.
    static constexpr float kSlotSize = 12.0f;
    static constexpr float kRowStep = 13.0f;
    CQvEVector3 SlotCenter(uint32_t slot) const;

    CQvnStadium* m_pStadium;
    int32_t m_iGroup = 0;
    uint32_t m_uRows = 1;
    uint32_t m_uColumns = 0;
    // One entry per usable slot (rows x columns): a group of an odd count of
    // six or more leaves its last slot out, as it has no box.
    TQvEDArray<CQvnStadiumFacility*> m_arrFacilities;
    TQvEDArray<CQvEBox2> m_arrSlotBoxes;
};
