// A goal of a 3-D match: its frame and a net that bulges when something is
// pushed into it and swings back.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "scene/QvE3DObject.h"

// One push of a goal net, kept so the replay can push the net again.
struct CQvnGoalNetPush
{
    // World centre in x, y, z and the radius in w.
    CQvEVector4 sphere;
    CQvEVector3 push;
};

// The pushes of the match frame being played; the replay recorder moves
// them into its frame and empties the list.
extern TQvEDArray<CQvnGoalNetPush> g_arrGoalNetPushes;

class CQvGoalModel : public CQvE3DObject
{
public:
    // One simulated net vertex: it moves the mesh's own position.
    struct Vertex
    {
        uint32_t index = 0;
        // Mesh vertex numbers; -1: no link. Slots 0/1 along the face's first
        // axis (positive, negative), 2/3 along its second.
        int32_t links[4] = {-1, -1, -1, -1};
        float rest[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        CQvEVector3 velocity{0.0f, 0.0f, 0.0f};

        bool HasLink() const { return links[0] >= 0 || links[1] >= 0 || links[2] >= 0 || links[3] >= 0; }
    };

    static constexpr float kStiffness = 0.008f;
    static constexpr float kDamping = 0.975f;
    static constexpr int kIterations = 2;
    static constexpr float kSettleTime = 5.0f;
    static constexpr float kMinHeight = 0.05f;
    static constexpr float kBackLimit = -2.9f;
    static constexpr float kSideLimit = 4.5f;
    static constexpr float kNeverPushed = 3.4028235e38f;

    // Builds the private net from "Porteria.qom".
    CQvGoalModel();
    ~CQvGoalModel() override;

    // One net step per engine step; dt is not used. Always false: the goal
    // stays in the scene.
    bool FrameMove(float dt) override;
    // Rewrites the position stream once the net has moved.
    void Render() override;
    // Kicks every linked vertex inside the world sphere (centre, radius in w).
    void Push(const CQvEVector4& sphere, const CQvEVector3& push);

    // Makes the object's model a private, welded copy of the source and
    // builds the spring network on its "RED" groups.
    void BuildNet(const CQvEModel& source);

    const std::vector<Vertex>& GetNetVertices() const { return m_arrVertices; }
    float GetLastPushTime() const { return m_fLastPushTime; }
    bool IsNetChanged() const { return m_bNetChanged; }

    // The time base of the net: the scene's time.
    static float Now();

    static int32_t s_iType;

private:
    // Whether a mesh vertex may move.
    bool IsFree(uint32_t vertex) const;
    void LinkEdge(float c, uint32_t a, uint32_t b, int slotPlus, int slotMinus);
    // Links a triangle's edges in the face's plane (the axis `dropped` left
    // out) along the axes `first` (slots 0/1) and `second` (slots 2/3), and
    // gives its corners texture coordinates from those two axes.
    void LinkFace(uint32_t i0, uint32_t i1, uint32_t i2, int dropped, int first, int second);
    CQvEVector3* Positions() const;

    std::vector<Vertex> m_arrVertices;
    float m_fLastPushTime = kNeverPushed;
    bool m_bNetChanged = false;
};

// Pushes the goal model the world sphere touches (centre, radius in w) and,
// with record, keeps the push for the replay. Nothing when no goal is hit.
void ApplyGoalNetPush(const CQvEVector4& sphere, const CQvEVector3& push, bool record);
