// The two goals of the 3-D match as physical objects: each owns its scene
// model, three collision bars (posts and crossbar), four net boxes and the
// goal-mouth box. While the ball is near the goal line the goal tests it
// against its bars and nets: a bar bounces it with a ringing sound and a
// comment, a net slows it and, behind the line, makes the net bulge.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEHitInfo.h"
#include "core/math/QvEMath.h"
#include "effects/QvEEffect.h"

class CQvE3DObject;
class CQvGoal;

// What the goal reads of the ball in one match frame.
struct SQvGoalBall
{
    CQvEVector3 position{0.0f, 0.0f, 0.0f};
    CQvEVector3 previous{0.0f, 0.0f, 0.0f};
    CQvEVector3 velocity{0.0f, 0.0f, 0.0f};
    float radius = 0.11f;
    float speed = 0.0f;
    // Along the pitch, 0 at side 0's goal line (z > 0), 1 at side 1's.
    float v = 0.5f;
    // The last kick was a shot.
    bool shot = false;
    CQvEVector3 kickOrigin{0.0f, 0.0f, 0.0f};
    // The ball's owner is about to kick it.
    bool ownerKicking = false;
};

class CQvGoalBar;

// A contact of the ball with the goal frame or a net.
struct SQvGoalContact
{
    CQvEVector3 normal{0.0f, 1.0f, 0.0f};
    float strength = 0.0f;
    CQvEEffect sound;
    // Which of the bar's sounds (0 weak, 1 medium, 2 strong); -1 the net's.
    int32_t soundIndex = -1;
    CQvGoalBar* bar = nullptr;
};

// A post or the crossbar: a capsule of radius 0.12.
class CQvGoalBar
{
public:
    enum EKind
    {
        CROSSBAR = 0,
        LEFT_POST = 1,
        RIGHT_POST = 2
    };
    static constexpr float kRadius = 0.12f;
    static const char* const s_aSoundNames[3];

    CQvGoalBar(CQvGoal* goal, int32_t kind);
    void SetAxis(const CQvEVector3& start, const CQvEVector3& end);
    void Update(float dt, const SQvGoalBall& ball);

    // Sound by the ball's speed: below 10 weak, below 20 medium, else strong.
    static int32_t SoundForSpeed(float speed);
    // Contact of the ball's sphere with the capsule: depth, point and normal.
    bool IntersectSphere(const CQvEVector3& centre, float radius, CQvEHitInfo& hit) const;
    // The comment codes a hit queues.
    static void CommentCodes(int32_t kind, bool shot, bool far, bool randomBit, const char* codes[2]);

    SSegment3D m_tSegment;
    float m_fRadius = kRadius;
    CQvGoal* m_pGoal;
    int32_t m_iKind;
    CQvEVector3 m_vDirection{0.0f, 1.0f, 0.0f};
    float m_fLength = 0.0f;
    float m_fLastHitTime = -3.4028235e38f;
    CQvEEffect m_aSounds[3];
};

// A panel of the net: a thin box.
class CQvGoalNet
{
public:
    enum EKind
    {
        ROOF = 0,
        BACK = 1,
        SIDE_A = 2,
        SIDE_B = 3
    };
    static constexpr float kHalfThickness = 0.075f;

    CQvGoalNet(CQvGoal* goal, int32_t kind);
    virtual ~CQvGoalNet() = default;
    void Update(float dt, const SQvGoalBall& ball);

    // Contact of the sphere with the box; a centre inside leaves through the
    // nearest face.
    static bool IntersectSphere(const CQvEBox& box, const CQvEVector3& centre, float radius, CQvEHitInfo& hit);
    // The push a ball behind the line gives the net: a sphere (radius in w)
    // and a push growing with the speed.
    static void NetPush(const SQvGoalBall& ball, CQvEVector4& sphere, CQvEVector3& push);

    CQvGoal* m_pGoal;
    CQvEVector3 m_vMin;
    CQvEVector3 m_vMax;
    int32_t m_iKind;
    CQvEEffect m_tSound;
};

class CQvGoal
{
public:
    static constexpr float kHalfWidth = 3.66f;
    static constexpr float kHeight = 2.44f;
    static constexpr float kDepth = 2.5f;

    // Side 0 stands at the positive-z end, side 1 at the negative-z end.
    explicit CQvGoal(int32_t side);
    virtual ~CQvGoal();
    CQvGoal(const CQvGoal&) = delete;
    CQvGoal& operator=(const CQvGoal&) = delete;

    // At every match load: bars unhit, the mouth box, the model in the scene.
    void Start();
    // At every match unload: the model leaves the scene.
    void Stop();
    // Every match frame: the ball against the bars and nets while it is
    // near this goal's line.
    void Update(float dt);
    void Update(float dt, const SQvGoalBall& ball);

    CQvEVector3 GetNearestGoalPoint(const CQvEVector3& point) const;
    CQvEVector3 GetFarthestGoalPoint(const CQvEVector3& point) const;
    void GetMouthBox(CQvEVector3& min, CQvEVector3& max) const;
    // Squared distance in x and y from the point to the mouth (0 inside).
    float MouthDistanceSq(const CQvEVector3& point) const;

    // Hands a contact to the ball (and keeps it as this frame's).
    void AddContact(const SQvGoalContact& contact);
    const TQvEDArray<SQvGoalContact>& GetFrameContacts() const { return m_arrFrameContacts; }

    int32_t GetSide() const { return m_iSide; }
    const CQvEVector3& GetPosition() const { return m_vPosition; }
    CQvE3DObject* GetModel() const { return m_pModel; }
    CQvGoalBar* GetBar(int32_t kind) const;
    CQvGoalNet* GetNet(int32_t kind) const;

    CQvGoalBar* m_pLeftPost = nullptr;
    CQvGoalBar* m_pRightPost = nullptr;
    CQvGoalBar* m_pCrossbar = nullptr;
    // Kinds 1 (back), 0 (roof), 3 and 2 (sides), in that order.
    CQvGoalNet* m_apNets[4] = {nullptr, nullptr, nullptr, nullptr};

private:
    int32_t m_iSide;
    CQvEVector3 m_vPosition;
    CQvE3DObject* m_pModel = nullptr;
    // Set between Stop and Start: the model is out of the scene and the goal's own.
    bool m_bModelDetached = false;
    CQvEBox m_tMouthBox;
    TQvEDArray<SQvGoalContact> m_arrFrameContacts;
};
