// The stadium screen's 3-D view: an interface element that owns a scene of
// its own, with the camera, lights and fog of the stadium parameters, and the
// build mode: the stands' upgrades, the slot groups and the facilities
// dragged into them.
#pragma once

#include <cstdint>

#include "club/QvnStadium.h"
#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvEScene.h"
#include "stadium/QvnStadiumParams.h"
#include "ui/QvEUIElement.h"

class CQvE3DObject;
class CQvECamera;
class CQvnStadiumFacility;
class CQvnStadiumSceneObject;
class CQvnStadiumSlotGroup;

// The angle equal to a modulo 2 pi that lies within pi of b.
float WrapAngleNear(float a, float b);
// The angle moved toward the goal by at most the step, the short way round.
float ApproachAngle(float angle, float step, float goal);
// a - b as a signed angle within pi.
float AngleDifference(float a, float b);

// The object's world box projected with the current camera, in interface
// units of the 1920 x 1080 layout.
CQvEBox2 GetScreenRect(CQvE3DObject* object);

// What the stadium view asks of the screens above it, installed by the
// stadium screen: the pointer's picture for a drop code, and the folding of
// the screen's accordion panels. A hook left null does nothing.
struct SQvnStadiumSceneHooks
{
    void (*setCursor)(int32_t code) = nullptr;
    void (*closeAccordions)() = nullptr;
    // Whether the interface's high-quality drawing may be on (the option,
    // the device and no anti-aliasing); without it the view puts back the
    // switch it found.
    bool (*highQualityDrawing)() = nullptr;
};
extern SQvnStadiumSceneHooks g_tStadiumSceneHooks;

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
    // The view's near and far planes and the camera factor while it draws.
    static constexpr float kNear = 0.1f;
    static constexpr float kFar = 800.0f;
    static constexpr float kCameraFactor = 0.00125f;
    // "g_fSwipePos" of the normal view and of build mode.
    static constexpr float kSwipeNormal = 400.0f;
    static constexpr float kSwipeBuild = -400.0f;
    // Drop codes of a dragged facility (also the pointer's pictures).
    static constexpr int32_t kDropPlace = 3;
    static constexpr int32_t kDropSwap = 4;
    static constexpr int32_t kDropRemove = 7;
    static constexpr float kSlotCatch = 6.0f;
    static constexpr float kFlightTime = 0.33f;

    explicit CQvnStadiumScene(CQvnStadium* stadium, const CQvnStadium::ModelInfo& info = CQvnStadium::ModelInfo());
    ~CQvnStadiumScene() override;

    // The scene being shown, null when none.
    static CQvnStadiumScene* s_pCurrent;
    // The camera the last update published; the draw hands it to the camera.
    static CQvEVector3 s_vPublishedEye;
    static CQvEVector3 s_vPublishedTarget;
    static CQvEVector3 s_vPublishedUp;

    // --- building ---
    // The first filling: shaders, objects, the camera at once and the click on the view.
    void Build();
    // Filled again from a new description (after works were applied or dropped).
    void Rebuild(const CQvnStadium::ModelInfo& info);
    void BuildObjects();
    // A model drawn with the selection shader, itself and its children at alpha 0.
    CQvnStadiumSceneObject* CreateHiddenObject(const CQvEString& model);

    // --- the element ---
    void Draw() override;
    // The scene's update, then the slot groups, the build mode's hover and
    // drag and the glide of the camera and lights; the game's main scene is
    // current again after.
    void FrameMove(float dt) override;
    // The view's sky colour and a fresh depth buffer.
    void ClearBackground();

    // --- camera and lights ---
    // Sets the goals of the camera, lights and fog by the stadium's level
    // and the mode; immediately also sets the current values and updates once.
    void ApplyStadiumParams(bool immediately);
    // The drag of the view: the pick ray, and whether the left button is
    // held and went down this frame.
    void UpdateCameraDrag(const CQvEVector3& rayStart, const CQvEVector3& rayEnd, bool leftDown, bool leftPressed,
                          bool canStart);
    // The glide toward the goals.
    void UpdateCameraAndLights(float dt);

    // --- build mode ---
    void EnterBuildMode();
    void ExitBuildMode();
    void CreateSlotGroups();
    void RemoveSlotGroups();
    // The stand under the pick ray (the last one hit wins), -1 for none; a
    // queued stand or one without an upgrade model is never hovered.
    int32_t PickStand(const CQvEVector3& rayStart, const CQvEVector3& rayEnd);
    // The hovered stand shows its upgrade model, highlighted by whether it
    // can be upgraded; a change of stand restarts the outline's pulse.
    void SetHoveredStand(int32_t hovered);
    // Click of the view and of the stand hot-spots: queues the hovered stand's upgrade.
    static void OnStandClick(CQvEUIElement* sender, void* scene);
    static CQvEUIElement* BuildStandTooltip(CQvEUIElement* hotSpot, void* stand);
    void DrawGuideLine(const CQvEVector3* points, uint32_t count, const CQvEColor& colour);
    // The guide lines of the slot groups that have slots.
    void DrawGuideLines();

    // --- facilities ---
    // Handler of the screen's "AddFacility": a new facility taken from the dragged element.
    static void OnAddFacility(CQvEUIElement* dragged, void* screen);
    CQvnStadiumFacility* CreateHeldFacility(const CQvEString& name);
    void UpdateDrag(float dt);
    // Where the held facility would land at the point on the ground: the slot
    // under it and the drop code.
    void FindDropTarget(CQvEVector3& point);
    void DropFacility();
    // The group and slot that hold the facility; false when none does.
    bool FindFacilitySlot(const CQvnStadiumFacility* facility, int32_t& group, int32_t& slot) const;

    CQvEScene& GetScene() { return m_tScene; }
    // The tooltip of a facility: its name at its level and what it does.
    static CQvEUIElement* BuildFacilityTooltip(CQvEUIElement* hotSpot, void* facility);
    // The stadium's level from the Lua stadium's stands.
    static uint32_t GetStadiumLevel();
    // The held facility's alpha over the interface at the pointer's height.
    static float HeldFacilityAlpha(float mouseY);

    CQvnStadium* m_pStadium;
    CQvnStadium::ModelInfo m_tModelInfo;
    bool m_bBuildMode = false;
    // The scene that was current when the view was made: the game's own
    // (the view's scene makes itself current as it is made).
    CQvEScene* m_pMainScene = nullptr;
    CQvEScene m_tScene;
    CQvEShader m_hPitchShaderLeft;
    CQvEShader m_hPitchShaderRight;
    CQvEShader m_hSelectionShader;
    CQvEShader m_hQueuedShader;
    CQvnStadiumSceneObject* m_pStadiumModel = nullptr;
    CQvnStadiumSceneObject* m_pSurroundings = nullptr;
    CQvnStadiumSceneObject* m_pPitch = nullptr;
    CQvnStadiumSceneObject* m_pExtraModel = nullptr;
    TQvEDArray<CQvnStadiumSlotGroup*> m_arrSlotGroups;
    TQvEDArray<CQvnStadiumSceneObject*> m_arrStands;
    TQvEDArray<CQvnStadiumSceneObject*> m_arrUpgradeModels;
    TQvEDArray<bool> m_arrCanUpgrade;
    TQvEDArray<bool> m_arrQueued;
    TQvEDArray<CQvEUIElement*> m_arrStandHotSpots;
    // The invisible element over the facility under the mouse.
    CQvEUIElement* m_pFacilityHotSpot = nullptr;
    int32_t m_iHoveredStand = -1;
    CQvnStadiumFacility* m_pHeldFacility = nullptr;
    int32_t m_iDropGroup = -1;
    int32_t m_iDropSlot = -1;
    int32_t m_iDropCode = kDropPlace;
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
    // The interface's high-quality switch as the view found it.
    bool m_bHighQualityBefore = true;

    // Points the current camera at the view (its planes and the camera
    // factor too) for the scope, and gives the game's scene and camera back
    // at its end.
    class CViewScope
    {
    public:
        explicit CViewScope(CQvnStadiumScene& view);
        ~CViewScope();
        CViewScope(const CViewScope&) = delete;
        CViewScope& operator=(const CViewScope&) = delete;

    private:
        CQvEScene* m_pPrevious = nullptr;
        CQvECamera* m_pCamera = nullptr;
        CQvEVector3 m_vEye{0.0f, 0.0f, 0.0f};
        CQvEVector3 m_vTarget{0.0f, 0.0f, 1.0f};
        CQvEVector3 m_vUp{0.0f, 1.0f, 0.0f};
        float m_fFovH = 0.0f;
        float m_fFovV = 0.0f;
        float m_fNear = 0.1f;
        float m_fFar = 350.0f;
        float m_fFactor = 0.005f;
    };

private:
    CQvnStadiumParams* Params();
    void FreeObjects();
};
