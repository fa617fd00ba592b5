// The replays of a 3-D match: the last ten seconds of the ball and of every
// player's model (every bone included) recorded 30 times a second, and played
// back interpolated from a camera placed at a free point around the action.
// The scene keeps one of these objects and updates it once per rendered frame.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "match/pitch/QvGoalModel.h"
#include "scene/QvE3DObject.h"

class CQvnMatchReplay : public CQvE3DObject
{
public:
    // 300 snapshots at 30 a second.
    static constexpr uint32_t kRingSize = 300;
    static constexpr float kStep = 0.016666668f;
    // Camera placement attempts before a replay is given up.
    static constexpr int32_t kCameraAttempts = 25;

    struct PosRot
    {
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
        CQvEQuaternion m_qRotation;
    };

    // One scene object at one moment. The object may be gone by the time the
    // snapshot is played: its type is kept so that the scene can be asked
    // without touching the object.
    struct ObjSnapshot
    {
        CQvE3DObject* m_pObject = nullptr;
        int32_t m_iType = -1;
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
        CQvEQuaternion m_qRotation;
        // The skeleton's pose; empty for an object without bones.
        TQvEDArray<PosRot> m_arrBones;
    };

    // One moment: the ball first, then every player's model of the first
    // team, then of the second, in slot order.
    struct MatchSnapshot
    {
        TQvEDArray<ObjSnapshot> m_arrObjects;
        TQvEDArray<CQvnGoalNetPush> m_arrNetPushes;
        bool m_bTouched = false;
    };

    CQvnMatchReplay();
    ~CQvnMatchReplay() override;

    // Empty ring, recording from the next step, the camera's replay eye unset.
    void Reset();
    // Recording, or the playback of a running replay.
    bool FrameMove(float dt) override;
    // Plays the recording back from s seconds before its end for at most d
    // seconds; false (and no replay) when no free camera point was found.
    bool StartReplay(float secondsBack, float duration);
    // Ends a playback: every object back in its live state.
    void Stop();
    bool IsPlaying() const { return m_bPlaying; }

    // The scene's replay object (made on first use when asked), or null.
    static CQvnMatchReplay* Get(bool create);
    // Whether the match's replay object plays a replay back now.
    static bool IsPlayingBack();
    // The blend of two snapshots at fraction t: each object of a with its
    // match in b (searched from the same index on); bones blended as far as
    // both have them, the rest kept from the nearer snapshot.
    static void Blend(const MatchSnapshot& a, const MatchSnapshot& b, float t, MatchSnapshot& out);

    static int32_t s_iType;

    uint32_t m_uFramesPerSnapshot = 2;
    bool m_bPlaying = false;
    TQvEDArray<MatchSnapshot> m_arrRing;
    uint32_t m_uStored = 0;
    uint32_t m_uStart = 0;
    uint32_t m_uFrameCounter = 2;
    float m_fPlayTime = 0.0f;
    float m_fEndTime = 0.0f;
    float m_fStartTime = 0.0f;
    float m_fStepAccumulator = 0.0f;
    float m_fLastAngle = 3.4028235e38f;
    MatchSnapshot m_tBlend;

private:
    void Record(MatchSnapshot& slot);
    void Apply(const MatchSnapshot& snapshot);
    // Whether none of the six sight lines from the candidate is blocked.
    bool IsCameraPointFree(const CQvEVector3& candidate, const CQvEVector3& aim) const;
};
