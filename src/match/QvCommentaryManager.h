// The spoken commentary of the 3-D match: comments asked for by code become
// messages with the timing and priority of the scene's comment bank, queued
// by priority and started one at a time by application time.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "effects/QvEEffect.h"

class CCommentsParams;
class CQvSoccerPlayer;
struct CQvKickDesc;

class CQvCommentaryMessage
{
public:
    CQvCommentaryMessage() = default;
    // Timing and priority from the comment bank's record for the code.
    explicit CQvCommentaryMessage(const char* code);
    // The same, starting the extra seconds later.
    CQvCommentaryMessage(const char* code, float extraDelay);

    // Built: the delay before it may sound; queued: application seconds.
    float m_fStart = 0.0f;
    // Built: how long it may wait after its start; queued: when it is dropped.
    float m_fExpiry = 3.0f;
    float m_fMinPeriod = 0.0f;
    CQvEString m_sCode;
    int32_t m_iPriority = 1;
};

// What a kick comment needs of the pitch: its corner points (0 and 1 across
// the pitch, 0 and 2 along it), the rival goal, and where the kicker and the
// target lie.
struct SQvKickGeometry
{
    CQvEVector3 corners[3];
    CQvEVector3 posts[2];
    CQvEVector3 goalCentre;
    bool kickerInArea = false;
    bool targetInArea = false;
    bool targetInField = true;
    // The kicker's team defends the pitch's first goal.
    bool defendsFirstGoal = true;
};

class CQvCommentaryManager
{
public:
    CQvCommentaryManager();
    virtual ~CQvCommentaryManager();
    CQvCommentaryManager(const CQvCommentaryManager&) = delete;
    CQvCommentaryManager& operator=(const CQvCommentaryManager&) = delete;

    // The single manager, made unless it exists; Destroy lets it go.
    static CQvCommentaryManager* Create();
    static void Destroy();

    // A new match: no priority, no pass comment yet; the queue stays.
    virtual void ResetForMatch();
    // Queues a copy. In a worker job the request waits for the main thread's
    // ApplyJobRequests.
    virtual void AddComment(const CQvCommentaryMessage& message);
    // Whether a filler comment may be asked for now.
    virtual bool IsQuietMoment() const;
    // Starts the comments that are due (main thread, every frame).
    void Update(float dt);
    // The requests made in the frame's jobs, in a fixed order (main thread,
    // once per match frame after the jobs).
    void ApplyJobRequests();

    // Keeps the code from being queued for the seconds plus its minimum
    // period; false when the comment bank has no such code.
    bool HoldComment(const char* code, float seconds);
    void AddIntroComments();
    void AddKickComment(const CQvSoccerPlayer* kicker, const CQvKickDesc& kick, bool quiet);

    // The effect named by the code, its files indexed first when it is missing.
    static bool LoadCommentCode(CQvEEffect& effect, const char* code);
    // Registers the comment files matching the pattern (under sfx\comments).
    static void IndexCommentFiles(const char* pattern);
    // The effect name of a comment file: the name less its extension and a
    // variant suffix of two digits and a letter.
    static CQvEString GetCodeOfFile(const char* path);
    // The introduction's first code; empty when no row applies.
    static CQvEString GetIntroCode(const char* competition, int32_t jornada, uint32_t flags, int32_t division);
    // Steps after the kicker checks: the code to queue (empty for none),
    // updating the pass-comment times.
    CQvEString ChooseKickComment(const SQvKickGeometry& pitch, const CQvEVector3& kicker, const CQvEVector3& target,
                                 int32_t purpose, int32_t kickType, float now);
    // The comment bank of the current scene; made with defaults when missing
    // unless asked not to (null then, or without a scene).
    static CCommentsParams* GetCommentsParams(bool create);

    const TQvEDArray<CQvCommentaryMessage>& GetQueue() const { return m_arrQueue; }
    int32_t GetCurrentPriority() const { return m_iCurrentPriority; }
    bool IsCommentSounding() const { return !m_hCurrent.IsEmpty(); }
    size_t GetPendingJobRequests();
    // Empties the queue and stops the comment being played (a goal speaks over everything).
    void ClearQueue();

    float m_fLastShortPass = -3.4028235e38f;
    float m_fLastLongPass = -3.4028235e38f;

private:
    struct SJobRequest
    {
        uint32_t key;
        uint32_t sequence;
        CQvCommentaryMessage message;
    };

    void Queue(CQvCommentaryMessage message);
    // The pitch's side of the kick; false while the pitch cannot say.
    bool GetKickGeometry(const CQvSoccerPlayer* kicker, const CQvEVector3& target, SQvKickGeometry& out) const;

    TQvEDArray<CQvCommentaryMessage> m_arrQueue;
    CQvEEffectHandle m_hCurrent;
    int32_t m_iCurrentPriority = 0;
    CQvECriticalSection m_tJobLock;
    std::vector<SJobRequest> m_lstJobRequests;
};

// Marks the calling thread as running a worker job of the match frame: its
// comment requests are handed to the main thread, ordered by the key.
class CQvCommentaryJobScope
{
public:
    explicit CQvCommentaryJobScope(uint32_t key);
    ~CQvCommentaryJobScope();
    CQvCommentaryJobScope(const CQvCommentaryJobScope&) = delete;
    CQvCommentaryJobScope& operator=(const CQvCommentaryJobScope&) = delete;
};

// The match's commentary; null while there is none.
extern CQvCommentaryManager* g_pCommentaryManager;
