// The crowd of one stand of a 3-D match: thousands of camera-facing quads
// that sample one texture atlas, whose sixteen cells show four empty seats
// and twelve animated spectators rendered into it from time to time.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEThreadPool.h"
#include "core/math/QvEMath.h"
#include "render/QvERendereable.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"
#include "scene/anim/QvEAnimPose.h"
#include "scene/anim/QvEAnimQueue.h"

class CQvE3DPhysiqueObject;

class CQvCrowd : public CQvE3DObject
{
public:
    // One seat of the stadium model (six 32-bit words).
    struct Position
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // Packed ARGB; 0xFFFFFFFF (-1) for plain white.
        uint32_t colour = 0xFFFFFFFFu;
        // The seat's lightmap coordinates.
        float u = 0.5f, v = 0.5f;
    };

    // One cell of the atlas: its rectangle, its seat and, from record 4 on,
    // its spectator with the animation that poses him. A copy duplicates the
    // objects; the record deletes what it holds.
    struct Seat
    {
        Seat() = default;
        Seat(const Seat& other);
        Seat& operator=(const Seat& other);
        ~Seat();

        // umin, vmin, umax, vmax.
        float m_afCell[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        CQvE3DPhysiqueObject* m_pSpectator = nullptr;
        CQvEAnimQueue m_tQueue;
        CQvEAnimPose m_tPose;
        CQvE3DObject* m_pSeat = nullptr;
    };

    // The two billboard meshes.
    enum EMesh
    {
        MESH_FULL,
        MESH_REDUCED,
    };

    static constexpr uint32_t kAtlasSize = 1024;
    static constexpr uint32_t kEmptySeats = 4;
    // Bits of the render flags switched off while the atlas is drawn.
    static constexpr uint32_t kAtlasRenderFlagMask = 0xFF9FE7FFu;

    CQvCrowd();
    ~CQvCrowd() override;

    // Sixteen records (n + 4) on the 4 x 4 atlas, the spectators facing the
    // stand's direction.
    void BuildSeats(int32_t n, const CQvEVector3& facing);
    // Appends the seats of the node's model parts drawn with that material,
    // and of its children and following siblings, to the four lists: side
    // stands x < 0 and x > 0, end stands z <= 0 and z > 0.
    static void AddCrowdPositions(TQvEDArray<Position>* lists, CQvE3DObject* node, const char* material);
    // One billboard per position, in both meshes or only the full one.
    void Fill(const TQvEDArray<Position>& positions, float density);
    // The stand material with its atlas, and both meshes ready to draw.
    void CreateMaterial();
    // Advances and poses the spectators when the atlas is due.
    bool FrameMove(float dt) override;
    // Renders the atlas when due and queues the billboards.
    void Render() override;
    // The stand's bounds are its billboards' (drawn in world space): the scene finds the stand, and renders its
    // atlas, only while the stand is in view.
    void ComputeWorldBounds() override;
    // Draws the billboards: the reduced mesh at the lowest quality.
    void DrawBillboards();
    // Waits for this stand's posing jobs.
    void WaitForPosing();

    // The atlas refresh factor F of a quality setting.
    static float RefreshFactor(int32_t quality);
    // The model of a spectator record on a day (month 1-12).
    static bool IsCostumeDay(int32_t month, int32_t day) { return month == 10 && day == 31; }
    // The calendar of the costume day (UTC today when null).
    static void (*s_pfnToday)(int32_t& month, int32_t& day);
    // Whether billboards alternate into the reduced mesh: one switch for the whole stadium.
    static bool s_bAlternate;

    TQvEDArray<Seat> m_arrSeats;
    CQvEModel m_atMeshes[2];
    CQvEQuaternion m_qOrientation;
    CQvEQuaternion m_qSeatOrientation;
    CQvEAnimPose m_tPoses;
    // The animation set the spectators' queues play.
    CQvEResourcePtr m_tAnimSet;
    CQvEShader m_hCrowdShader;
    bool m_bSpectators = false;
    CQvE3DPhysiqueObject* m_pLastSpectator = nullptr;
    // The stand material "Crowd_<n>" and its atlas render target.
    CQvEShader m_hMaterial;
    CQvETexture m_tAtlas;
    float m_fRefreshFactor = 1.0f;
    float m_fLastAtlasRender = -3.4028235e38f;

    static int32_t s_iType;

private:
    // The rendereable the blended list draws: the stand's billboards.
    class CDraw : public CQvERendereable
    {
    public:
        explicit CDraw(CQvCrowd* owner) : m_pOwner(owner) {}
        void Render() override { m_pOwner->DrawBillboards(); }
        CQvCrowd* m_pOwner;
    };

    void AddBillboard(EMesh mesh, const Position& position, float density);
    void ReleaseSeats();
    static void ScanSeats(TQvEDArray<Position>* lists, CQvE3DObject* node, const char* material, bool top);
    void EnsureMeshes();
    bool IsStandVisible();
    void RenderAtlas();
    static void PoseJob(CQvEThreadPool::Thread* worker, uintptr_t user, uintptr_t argument);

    CDraw m_tDraw{this};
    // The stand's number for the names of its material and atlas.
    uint32_t m_uId = 0;
    // Posing jobs submitted and not yet waited for.
    bool m_bPosing = false;
    bool m_bMeshes = false;
};

// Every stand's spectators with probability p reset their animation and
// queue up to three animations (empty names skipped).
void CrowdReact(float p, const char* name1, const char* name2, const char* name3);
