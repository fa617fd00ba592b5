// The stadium screen's 3-D view: an interface element that owns a scene of
// its own, with the camera, lights and fog of the stadium parameters and the
// slot groups of the build mode.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "scene/QvEScene.h"
#include "stadium/QvnStadiumParams.h"
#include "ui/QvEUIElement.h"

class CQvnStadium;
class CQvnStadiumFacility;
class CQvnStadiumSlotGroup;

// The angle equal to a modulo 2 pi that lies within pi of b.
float WrapAngleNear(float a, float b);
// The angle moved toward the goal by at most the step, the short way round.
float ApproachAngle(float angle, float step, float goal);
// a - b as a signed angle within pi.
float AngleDifference(float a, float b);

class CQvnStadiumScene : public CQvEUIElement
{
public:
    struct SCamera
    {
        CQvEVector3 m_vPos{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vTarget{0.0f, 0.0f, 0.0f};
        float m_fFov = 0.0f;
    };

    // Rates per second and the drag's limits.
    static constexpr float kCameraRate = 10.0f;
    static constexpr float kLightRate = 2.5f;
    static constexpr float kPanLimit = 50.0f;
    static constexpr float kPickLength = 1000.0f;

    explicit CQvnStadiumScene(CQvnStadium* stadium);
    ~CQvnStadiumScene() override;

    // The scene being shown, null when none.
    static CQvnStadiumScene* s_pCurrent;
    // The camera the last update published; the draw hands it to the camera.
    static CQvEVector3 s_vPublishedEye;
    static CQvEVector3 s_vPublishedTarget;
    static CQvEVector3 s_vPublishedUp;

    // Sets the goals of the camera, lights and fog by the stadium's level
    // and the mode; immediately also sets the current values and updates once.
    void ApplyStadiumParams(bool immediately);
    // The scene's update, then the slot groups, the drag and the glide of
    // the camera and lights; the game's main scene is current again after.
    void FrameMove(float dt) override;

    // The drag of the view: the pick ray, and whether the left button is
    // held and went down this frame.
    void UpdateCameraDrag(const CQvEVector3& rayStart, const CQvEVector3& rayEnd, bool leftDown, bool leftPressed,
                          bool canStart);
    // The glide toward the goals.
    void UpdateCameraAndLights(float dt);

    CQvEScene& GetScene() { return m_tScene; }
    // The tooltip of a facility: its name at its level and what it does.
    static CQvEUIElement* BuildFacilityTooltip(CQvEUIElement* hotSpot, CQvnStadiumFacility* facility);
    // The stadium's level from the Lua stadium's stands.
    static uint32_t GetStadiumLevel();

    CQvnStadium* m_pStadium;
    bool m_bBuildMode = false;
    CQvEScene m_tScene;
    TQvEDArray<CQvnStadiumSlotGroup*> m_arrSlotGroups;
    // The invisible element over the facility under the mouse.
    CQvEUIElement* m_pFacilityHotSpot = nullptr;
    CQvnStadiumFacility* m_pHeldFacility = nullptr;
    SCamera m_tCameraNow;
    SCamera m_tCameraGoal;
    TQvEDArray<CQvnStadiumParams::LightDir> m_arrLightsNow;
    TQvEDArray<CQvnStadiumParams::LightDir> m_arrLightsGoal;
    CQvEColor m_tAmbientNow{0.0f, 0.0f, 0.0f, 0.0f};
    CQvEColor m_tAmbientGoal{0.0f, 0.0f, 0.0f, 0.0f};
    CQvEColor m_tFogColorNow{0.0f, 0.0f, 0.0f, 0.0f};
    CQvEColor m_tFogColorGoal{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fFogNearNow = 0.0f;
    float m_fFogFarNow = 0.0f;
    float m_fFogNearGoal = 0.0f;
    float m_fFogFarGoal = 0.0f;
    bool m_bHasAnchor = false;
    CQvEVector3 m_vDragAnchor{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vCameraPan{0.0f, 0.0f, 0.0f};

private:
    CQvnStadiumParams* Params();
};
