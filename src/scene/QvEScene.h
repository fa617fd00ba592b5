// The scene: every engine object of the running program, one list per
// registered object type. It creates, updates, recycles and files its
// objects, reads and writes scene files and answers spatial queries.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEConvexoide.h"
#include "core/math/QvEMath.h"
#include "scene/QvEObjectContainer.h"
#include "scene/QvEObjectList.h"
#include "scene/QvEObjectState.h"
#include "scene/QvEPathFinder.h"

class CQvEGenericObject;
class CQvE3DObject;
class CQvEHitInfo;
class CQvESphere;
struct SSegment3D;

// What objects in the sphere of an alerting sound receive with the message.
struct SQvESoundNotice
{
    CQvEVector3 m_vPosition;
    float m_fRadius;
    float m_fValue;
};

class CQvEScene
{
public:
    CQvEScene();
    ~CQvEScene();

    CQvEScene(const CQvEScene&) = delete;
    CQvEScene& operator=(const CQvEScene&) = delete;

    // The current scene; null when there is none.
    static CQvEScene* s_pCurrent;

    // The body of the constructor.
    void Init();
    void MakeCurrent() { s_pCurrent = this; }

    // Object life.
    CQvEGenericObject* CreateObject(int type);
    void AddObject(CQvEGenericObject* object);
    // An object constructed outside the scene joins it.
    void AdoptObject(CQvEGenericObject* object);
    // First object of the type whose name equals the text without regard to case.
    CQvEGenericObject* FindObject(const char* name, int type);
    // The resource of that type and name, loaded from its object file when
    // the scene does not hold it yet.
    CQvEGenericObject* FindResource(int type, const char* name);
    // The object at the list index goes to its type's free pool.
    bool RecycleObject(int type, uint32_t index);
    // Takes an object back from its type's free pool.
    bool ReviveObject(CQvEGenericObject* object);
    void ReleaseObject(CQvEGenericObject* object);
    // Takes the object out of its type list (keeping the others' order),
    // name map and container; the caller keeps it.
    bool RemoveObject(CQvEGenericObject* object);
    // Refreshes the container (and floor) entry of an object already filed.
    void InsertInContainer(CQvEGenericObject* object);
    // A dying object leaves every list of the scene.
    void ForgetObject(CQvEGenericObject* object);

    const TQvEDArray<CQvEGenericObject*>* GetObjects(int type) const;
    // The scene's first object of a type, created (with its defaults and,
    // when asked, its type's creation hook) when there is none.
    CQvEGenericObject* EnsureObjectOfType(const char* typeName, bool callback);
    CQvEObjectList* GetList(int type) const;
    // The object's entry moves from its old name's key to the new one's; a
    // key already taken keeps its object.
    void RenameInNameMap(CQvEGenericObject* object, const char* newName);
    // The object filed under the name's key in its type's name map.
    CQvEGenericObject* FindByNameKey(int type, const char* name) const;
    // The key of a name: its last 32 characters, upper-cased.
    static std::string MakeNameKey(const char* name);

    // Frame and rendering.
    void FrameMove(float dt);
    void AdvanceTime(float dt, bool resetLights);
    bool UpdateObjects(float dt, int type);
    void Render();
    void PostRender();
    void OnResetDevice();
    void OnLostAudioDevice();
    void AddAmbient(const CQvEColor& colour);
    void PreloadTexturesNearCamera(const char* reason);
    void BuildContainer(const CQvEBox& initial, const CQvEBox& limit);

    // Scene files.
    bool Read(const char* path);
    bool Write(const char* path);

    // Types.
    static int FindTypeByName(const char* name);
    static int FindTypeByDisplayName(const char* text);
    static bool IsTypeEditable(int type);

    // Editor support.
    void CaptureEditorSnapshot(std::map<int32_t, CQvEObjectState>& snapshot);

    // Spatial queries (each object appended once per call).
    void GetObjectsInFrustum(TQvEDArray<CQvE3DObject*>& out, CQvEBox& outBox, const CQvEVector3& eye,
                             const CQvEVector3& direction, const CQvEVector3& up, float farDistance, float tanHalfFovH,
                             float tanHalfFovV, const CQvEBox* containerBox);
    void GetObjectsInConvex(TQvEDArray<CQvE3DObject*>& out, const CQvEConvexoide2& volume);
    void GetObjectsInSphere(TQvEDArray<CQvE3DObject*>& out, const CQvEVector3& centre, float radius);
    // Appends the container's objects of the type whose world bounds overlap
    // the box (edges count); earlier entries of the list stay.
    void CollectObjectsOfTypeInBox(TQvEDArray<CQvE3DObject*>& list, const CQvEBox& box, int type);
    static void NotifySoundInSphere(const CQvEVector3& position, float radius, float value);

    // Segment tests: the nearest hit among the objects of the cells the
    // segment crosses (objects flagged 0x8 left out); true when the record
    // holds a hit. With the override flag each object tests itself.
    bool IntersectSegment(const CQvEVector3& start, const CQvEVector3& end, CQvEHitInfo& hit, bool useOverride);
    bool IntersectSegmentTypes(const CQvEVector3& start, const CQvEVector3& end, const TQvEDArray<int32_t>& types,
                               CQvEHitInfo& hit, bool useOverride);
    bool IntersectTypesAlongSegment(const CQvEVector3& start, const CQvEVector3& end, const TQvEDArray<int32_t>& types,
                                    CQvEHitInfo& hit);
    // Each object's ball tree or placed box tree (and, recursive, its
    // children's) against the segment, into the caller's record.
    static bool IntersectObjectList(const CQvEVector3& start, const CQvEVector3& end,
                                    const TQvEDArray<CQvE3DObject*>& objects, CQvEHitInfo& hit);
    static bool IntersectObjectListRecursive(const CQvEVector3& start, const CQvEVector3& end,
                                             const TQvEDArray<CQvE3DObject*>& objects, CQvEHitInfo& hit);
    // Collision queries of the match (main thread only). Whether the object
    // is in its type's list of this scene.
    bool ContainsObject(const CQvEGenericObject* object) const;
    // The container's objects along the segment (or around the sphere) of
    // the listed types (of the type) against their collision trees; true
    // when the record holds a hit, also one recorded before the call.
    bool QueryObjectsOnSegment(const SSegment3D& segment, const TQvEDArray<int32_t>& types, CQvEHitInfo& hit);
    bool QueryObjectsInSphere(const CQvESphere& sphere, int32_t type, CQvEHitInfo& hit);
    // Each object with its children; an object flagged 0x8 hides its
    // children too. The hit object is the last one that reported contact.
    static bool TestObjectsAgainstSegment(const TQvEDArray<CQvE3DObject*>& objects, const SSegment3D& segment,
                                          CQvEHitInfo& hit);
    static bool TestObjectTreeAgainstSegment(CQvE3DObject* object, const SSegment3D& segment, CQvEHitInfo& hit);
    // The listed objects only, without their children.
    static bool TestObjectsAgainstSphere(const TQvEDArray<CQvE3DObject*>& objects, const CQvESphere& sphere,
                                         CQvEHitInfo& hit);
    // The first hit under the mouse, else the point 10 units along the ray.
    CQvEVector3 PickPoint();
    // The object under the mouse (children included); the hit stays in the record.
    bool PickObject(CQvEHitInfo& hit);
    // The segment against the objects of the container cells it crosses
    // (children included), with the record's query flags; true on a hit.
    bool RayCast(const SSegment3D& segment, CQvEHitInfo& hit);
    // The object that the current mouse ray hits first; null when none.
    CQvE3DObject* GetObjectUnderMouse();
    // The direction under the mouse, through the current camera.
    static CQvEVector3 GetMouseRayDirection();

    // State of a scene.
    float m_fTime = 0.0f;
    bool m_bQuit = false;
    CQvEString m_sFileName;
    TQvEDArray<CQvEObjectList*> m_arrOwnLists;
    TQvEDArray<CQvEObjectList*> m_arrTypeLists;
    TQvEDArray<uint32_t> m_arrUpdateOrder;
    CQvEObjectContainer m_tContainer;
    uint32_t m_uFrameCounter = 0;
    // Counts the scene's renders; objects note it when they move.
    uint32_t m_uRenderCounter = 0;
    bool m_bLoading = false;
    bool m_bMainScene = false;
    // The frame's lights and ambient term, which the render manager reads.
    TQvEDArray<CQvE3DObject*> m_arrFrameLights;
    CQvEColor m_tFrameAmbient{0.0f, 0.0f, 0.0f, 0.0f};
    TQvEDArray<CQvE3DObject*> m_arrSpecialObjects;
    CQvEGenericObject* m_pShadowMapObject = nullptr;
    CQvEBox m_tWorldBox;
    CQvEVector3 m_vLastPreload{0.0f, 0.0f, 0.0f};
    bool m_bPreloadEnabled = true;
    std::map<int32_t, CQvEObjectState> m_mapEditorSnapshot;
    // The path finder's request slots, one of which gets the frame's turn.
    CQvEPathFinder m_tPathFinder;
    void (*m_pSnapshotHook)(int) = nullptr;
    // Post-render state: the full-screen fade and the cinematic bars.
    CQvEColor m_tFadeColour{0.0f, 0.0f, 0.0f, 0.0f};
    float m_fFadeAmount = 0.0f;
    float m_fBarsAmount = 0.0f;

private:
    // The list of the type, creating lists for types registered late.
    CQvEObjectList* ListOf(int type);
    void EnsureLists();
    void InsertSpecial(CQvE3DObject* object);
    void RemoveSpecial(CQvE3DObject* object);
    void ResetPostRender();
    // Steps of the container build without the shadow map object; the
    // scene stays current. Returns the box the grid was built over.
    CQvEBox BuildContainerBox(const CQvEBox& initial, const CQvEBox& limit);
    bool IntersectSegmentIn(const CQvEVector3& start, const CQvEVector3& end, const TQvEDArray<int32_t>* types,
                            CQvEHitInfo& hit, bool useOverride);
};

// The box without bounds: the limit of a container build that cuts nothing.
CQvEBox QvEUnboundedBox();

// When an object file was loaded (UTC), keyed by the path's last 64
// characters upper-cased.
struct SQvEFileLoadTime
{
    int year, month, day, hour, minute, second;
};
std::unordered_map<std::string, SQvEFileLoadTime>& GetObjectFileLoadTimes();

// Index of the type whose stored (upper-case) name equals the text byte for byte; -1 when none.
int FindObjectType(const char* name);
// A new object of the type from its free pool or its factory, not yet in any scene.
CQvEGenericObject* CreateObjectOfType(int type);
