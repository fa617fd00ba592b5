// Playback of the animation queue: commands and planned plays started and
// ended, locomotion chosen by the frame's tags, blends, events passed, the
// root's travel and turn, and the poses sampled into the character's bones.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "scene/QvE3DObject.h"
#include "scene/anim/QvEAnimQueue.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A step blends into the next locomotion over this long.
constexpr float kStepBlend = 0.2f;
// The body moves, for the choice of locomotion, above this speed (m/s).
constexpr float kMovingSpeed = 0.3f;
// An entry whose animation did not load lasts this long past its last event.
constexpr float kMissingTail = 0.1f;
// How far short of the contact point the planned body stops: the event
// bone (a foot, the head, the hands) reaches on from there.
constexpr float kContactStandOff = 0.25f;

float WrapPi(float a)
{
    if (a > kPi || a < -kPi)
        a = std::remainder(a, 2.0f * kPi);
    return a;
}

bool IsStepKind(uint32_t kind) { return kind == QVANIMCMD_STEP || kind == QVANIMCMD_PATH; }

bool HasEvent(const CQvEAnimListResource::Anim& anim, const char* name)
{
    for (uint32_t i = 0; i < anim.m_arrEvents.count; ++i)
        if (anim.m_arrEvents.data[i].m_Name == name)
            return true;
    return false;
}

bool HasLabel(const CQvEAnimListResource::Anim& anim, const char* label)
{
    for (uint32_t i = 0; i < anim.m_arrLabels.count; ++i)
        if (anim.m_arrLabels.data[i] == label)
            return true;
    return false;
}

bool HasHasteLabel(const CQvEAnimListResource::Anim& anim)
{
    for (uint32_t i = 0; i < anim.m_arrLabels.count; ++i)
        if (anim.m_arrLabels.data[i].StartsWith(CQvEString("HASTE_")))
            return true;
    return false;
}

// Entries that touch the ball or hold the body are played on request, never as locomotion.
bool IsPlayedOnRequest(const CQvEAnimListResource::Anim& anim)
{
    for (const char* e : {"KICK", "CATCH", "ROBO", "DRIVE", "BUSY"})
        if (HasEvent(anim, e))
            return true;
    return false;
}

uint32_t TitleCrc(const CQvEAnimListResource::Anim& anim)
{
    CQvEString title(anim.m_Filename);
    title.StripPath();
    title.RemoveExtension();
    return Crc32String(title);
}

bool IsUsable(const CQvEAnim& anim)
{
    const CQvEAnimResource* res = anim.GetResource();
    return res && !(res->m_uFlags & QVANIM_FLAG_NOT_LOADED) && res->m_fDuration > 0.0f;
}

} // namespace

const CQvEAnimQueue::SEntryInfo* CQvEAnimQueue::GetInfo(uint32_t index, SEntryInfo& scratch) const
{
    if (!m_pList || index >= m_pList->m_arrAnims.count)
        return nullptr;
    if (m_arrInfo.size() == m_pList->m_arrAnims.count)
        return &m_arrInfo[index];
    // A list given without SetList is read as it stands.
    const CQvEAnimListResource::Anim& anim = m_pList->m_arrAnims.data[index];
    scratch.m_uTitleCrc = TitleCrc(anim);
    scratch.m_arrLabelCrcs.clear();
    for (uint32_t l = 0; l < anim.m_arrLabels.count; ++l)
        scratch.m_arrLabelCrcs.push_back(Crc32String(anim.m_arrLabels.data[l]));
    scratch.m_bOnRequest = IsPlayedOnRequest(anim);
    scratch.m_bPace = HasHasteLabel(anim);
    scratch.m_bStand = HasLabel(anim, "STOP");
    return &scratch;
}

int32_t CQvEAnimQueue::CountTags(const SEntryInfo& info) const
{
    int32_t n = 0;
    for (uint32_t tag : m_arrTags)
        for (uint32_t crc : info.m_arrLabelCrcs)
            n += crc == tag;
    return n;
}

void CQvEAnimQueue::SetList(CQvEAnimListResource* list)
{
    // What the poses left unmade comes from the animations that go now.
    m_tPoses.Settle();
    m_pList = list;
    m_arrAnims.clear();
    m_arrInfo.clear();
    m_arrPaces.clear();
    m_arrStands.clear();
    m_tLastStep = SStepChoice();
    if (!list)
        return;
    m_arrAnims.resize(list->m_arrAnims.count);
    std::vector<SEntryInfo> info(list->m_arrAnims.count);
    for (uint32_t i = 0; i < list->m_arrAnims.count; ++i)
    {
        GetInfo(i, info[i]);
        if (info[i].m_bOnRequest)
            continue;
        if (info[i].m_bPace)
            m_arrPaces.push_back(i);
        if (info[i].m_bStand)
            m_arrStands.push_back(i);
    }
    m_arrInfo = std::move(info);
    for (uint32_t i = 0; i < list->m_arrAnims.count; ++i)
    {
        m_arrAnims[i].Set(list->m_arrAnims.data[i].m_Filename.c_str());
        if (!IsUsable(m_arrAnims[i]))
            LogPrintf("#![CQvEAnimQueue] La animacion '%s' no se ha cargado: dura hasta su ultimo evento\n",
                      list->m_arrAnims.data[i].m_Filename.c_str());
    }
}

void CQvEAnimQueue::BindObject(CQvE3DObject* root)
{
    m_tPoses.Settle();
    m_tPoses.m_pRoot = root;
    m_tPoses.m_tFrom.Build(root);
    m_tPoses.m_tTo.Build(root);
    m_tPoses.m_tOut.Build(root);
    m_tPoses.CheckBodyLayout();
}

const CQvEAnim* CQvEAnimQueue::GetEntryAnim(int32_t index) const
{
    if (!m_pList || index < 0 || static_cast<size_t>(index) >= m_arrAnims.size() ||
        static_cast<uint32_t>(index) >= m_pList->m_arrAnims.count || !IsUsable(m_arrAnims[index]))
        return nullptr;
    return &m_arrAnims[index];
}

float CQvEAnimQueue::GetEntryDuration(int32_t index) const
{
    if (const CQvEAnim* anim = GetEntryAnim(index))
        return anim->GetDuration();
    float last = 0.0f;
    if (m_pList && index >= 0 && static_cast<uint32_t>(index) < m_pList->m_arrAnims.count)
    {
        const CQvEAnimListResource::Anim& entry = m_pList->m_arrAnims.data[index];
        for (uint32_t i = 0; i < entry.m_arrEvents.count; ++i)
            last = std::max(last, entry.m_arrEvents.data[i].m_fTime);
    }
    return last + kMissingTail;
}

bool CQvEAnimQueue::EntryHasBallTrack(int32_t index) const
{
    const CQvEAnim* anim = GetEntryAnim(index);
    const CQvEAnimResource* res = anim ? anim->GetResource() : nullptr;
    for (uint32_t i = 0; res && i < res->m_arrObjects.count; ++i)
        if (res->m_arrObjects.data[i] && res->m_arrObjects.data[i]->m_sName == "D_BALON")
            return true;
    return false;
}

float CQvEAnimQueue::GetEntryTravelSpeed(int32_t index) const
{
    const CQvEAnim* anim = GetEntryAnim(index);
    if (!anim)
        return 0.0f;
    const float d = anim->GetDuration();
    CQvEVector3 travel = anim->GetBonePosition(0, -1, d) - anim->GetBonePosition(0, -1, 0.0f);
    travel.y = 0.0f;
    const float factor = m_pList ? m_pList->m_arrAnims.data[index].m_fMoveFactor : 1.0f;
    return travel.Length() * factor / d;
}

float CQvEAnimQueue::GetEntryRootTurn(int32_t index, float t0, float t1) const
{
    const CQvEAnim* anim = GetEntryAnim(index);
    if (!anim)
        return 0.0f;
    const CQvEQuaternion q0 = anim->GetBoneRotation(0, -1, t0);
    const CQvEQuaternion q1 = anim->GetBoneRotation(0, -1, t1);
    const CQvEQuaternion d = CQvEQuaternion(-q0.x, -q0.y, -q0.z, q0.w) * q1;
    return WrapPi(QuaternionYaw(d));
}

CQvEQuaternion CQvEAnimQueue::GetRootRotation() const
{
    return CQvEQuaternion(0.0f, std::sin(0.5f * m_fYaw), 0.0f, std::cos(0.5f * m_fYaw));
}

int32_t CQvEAnimQueue::ResolveAnim(uint32_t crc) const
{
    // Of the entries filed under the checksum (title or label), the one that carries most of the frame's tags;
    // the first on a tie.
    if (!m_pList)
        return -1;
    int32_t best = -1, bestScore = -1;
    SEntryInfo scratch;
    const auto consider = [&](uint32_t e, const SEntryInfo& info) {
        const int32_t score = CountTags(info);
        if (score > bestScore)
        {
            best = static_cast<int32_t>(e);
            bestScore = score;
        }
    };
    const CQvEAnimListResource::SFiled *first, *last;
    if (m_pList->GetFiled(crc, first, last))
    {
        for (const CQvEAnimListResource::SFiled* f = first; f != last; ++f)
            consider(f->m_uEntry, *GetInfo(f->m_uEntry, scratch));
        return best;
    }
    for (uint32_t e = 0; e < m_pList->m_arrAnims.count; ++e)
    {
        const SEntryInfo* info = GetInfo(e, scratch);
        bool filed = info->m_uTitleCrc == crc;
        for (size_t l = 0; l < info->m_arrLabelCrcs.size() && !filed; ++l)
            filed = info->m_arrLabelCrcs[l] == crc;
        if (filed)
            consider(e, *info);
    }
    return best;
}

int32_t CQvEAnimQueue::ChooseStep() const
{
    // A moving body plays a pace ("HASTE_" labels), a still one a stand ("STOP"); the frame's tags pick the variant.
    if (!m_pList)
        return -1;
    const CQvEVector3 v(m_vRootVelocity.x, 0.0f, m_vRootVelocity.z);
    const bool moving = v.LengthSq() > kMovingSpeed * kMovingSpeed;
    int32_t best = -1, bestScore = INT32_MIN;
    const auto consider = [&](uint32_t e, const SEntryInfo& info) {
        // A label the frame did not ask for counts a little against it.
        const int32_t score = 2 * CountTags(info) - static_cast<int32_t>(info.m_arrLabelCrcs.size());
        if (score > bestScore)
        {
            best = static_cast<int32_t>(e);
            bestScore = score;
        }
    };
    if (m_arrInfo.size() == m_pList->m_arrAnims.count)
    {
        // The same tags and gait choose the same entry: most frames ask again for what they had.
        SStepChoice& last = m_tLastStep;
        if (last.m_iEntry != kNoStepChoice && last.m_pList == m_pList && last.m_bMoving == moving &&
            last.m_arrTags == m_arrTags)
            return last.m_iEntry;
        for (uint32_t e : moving ? m_arrPaces : m_arrStands)
            consider(e, m_arrInfo[e]);
        last.m_pList = m_pList;
        last.m_bMoving = moving;
        last.m_arrTags = m_arrTags;
        last.m_iEntry = best;
        return best;
    }
    SEntryInfo scratch;
    for (uint32_t e = 0; e < m_pList->m_arrAnims.count; ++e)
    {
        const SEntryInfo* info = GetInfo(e, scratch);
        if (!info->m_bOnRequest && (moving ? info->m_bPace : info->m_bStand))
            consider(e, *info);
    }
    return best;
}

void CQvEAnimQueue::Switch(int32_t index, float time, float blend)
{
    if (index == m_iActive && blend > 0.0f)
        return;
    if (m_iActive >= 0 && blend > 0.0f)
    {
        m_iFrom = m_iActive;
        m_fFromTime = m_fActiveTime;
        m_fBlend = blend;
        m_fBlendElapsed = 0.0f;
    }
    else
        m_iFrom = -1;
    m_iActive = index;
    m_fActiveTime = time;
}

void CQvEAnimQueue::StartFront()
{
    // Commands that cannot play are dropped; a step gives way at once to what follows it.
    while (m_arrCommands.count)
    {
        CQvEAnimCommand& front = m_arrCommands[0];
        if (IsStepKind(front.m_uKind))
        {
            if (m_arrCommands.count > 1)
            {
                m_arrCommands.RemoveAt(0, true);
                continue;
            }
            if (!front.m_bStarted)
            {
                front.m_bStarted = 1;
                front.m_fStartTime = front.m_fCurrentTime = 0.0f;
                front.m_fEndTime = FLT_MAX;
            }
            return;
        }
        if (!front.m_bStarted)
        {
            front.m_iAnimIndex = front.m_uKind == QVANIMCMD_ANIM_INDEX ? static_cast<int32_t>(front.m_uAnim)
                                                                       : ResolveAnim(front.m_uAnim);
            if (!m_pList || front.m_iAnimIndex < 0 ||
                static_cast<uint32_t>(front.m_iAnimIndex) >= m_pList->m_arrAnims.count)
            {
                m_arrCommands.RemoveAt(0, true);
                continue;
            }
            front.m_bStarted = 1;
            front.m_fStartTime = 0.0f;
            front.m_fCurrentTime = front.m_fStartOffset;
            const float length = GetEntryDuration(front.m_iAnimIndex);
            front.m_fEndTime = front.m_fTimeB > 0.0f && front.m_fTimeB < FLT_MAX ? front.m_fTimeB : length;
            Switch(front.m_iAnimIndex, front.m_fCurrentTime, front.m_fTimeA);
        }
        return;
    }
    // An empty queue idles.
    QueueStep();
    m_arrCommands[0].m_bStarted = 1;
    m_arrCommands[0].m_fEndTime = FLT_MAX;
}

void CQvEAnimQueue::PassEvents(int32_t index, float t0, float t1, std::vector<CQvEAnimFrameEvent>* events) const
{
    if (!events || !m_pList || index < 0 || static_cast<uint32_t>(index) >= m_pList->m_arrAnims.count)
        return;
    const CQvEAnimListResource::Anim& anim = m_pList->m_arrAnims.data[index];
    const float length = GetEntryDuration(index);
    // A looping span passes the end and starts over.
    auto pass = [&](float a, float b) {
        for (uint32_t i = 0; i < anim.m_arrEvents.count; ++i)
        {
            const CQvEAnimListResource::AnimEvent& e = anim.m_arrEvents.data[i];
            if (e.m_fTime > a && e.m_fTime <= b)
                events->push_back({e.m_Name, e.m_uPosition, e.m_iBone, e.m_fFactor, index});
        }
    };
    if (t1 >= t0)
        pass(t0, t1);
    else
    {
        pass(t0, length);
        pass(-1.0f, t1);
    }
}

void CQvEAnimQueue::Travel(int32_t index, float t0, float t1, float dt)
{
    const CQvEAnim* anim = GetEntryAnim(index);
    if (!anim || dt <= 0.0f)
        return;
    CQvEVector3 d;
    if (t1 >= t0)
        d = anim->GetBonePosition(0, -1, t1) - anim->GetBonePosition(0, -1, t0);
    else
        d = anim->GetBonePosition(0, -1, anim->GetDuration()) - anim->GetBonePosition(0, -1, t0) +
            anim->GetBonePosition(0, -1, t1) - anim->GetBonePosition(0, -1, 0.0f);
    d.y = 0.0f;
    d *= m_pList->m_arrAnims.data[index].m_fMoveFactor;
    d.Rotate(GetRootRotation());
    m_vRootPosition += d;
    m_vRootVelocity = d / dt;
}

void CQvEAnimQueue::CarryToContact(CQvEAnimPlay& play, float elapsed, float dt)
{
    // The planner takes contacts within the animation's own move of the body
    // (and, when adjusting, its run): the body is carried there by the
    // contact time, else the event fires metres from the ball. The pace is
    // set when the carry starts, the run's or the plan's own if faster; what
    // moves the body the other way meanwhile (his steering, the avoidance) is
    // not made up faster than that: chasing it as the time ran out slid the
    // body tens of metres a second in the last frames, away from where the
    // pitch grid had him filed, so the ball went through him.
    const float remaining = play.m_afValues[1] - elapsed;
    if (!(remaining > 0.0f) || !(dt > 0.0f))
        return;
    CQvEVector3 to(play.m_vFirst.x - m_vRootPosition.x, 0.0f, play.m_vFirst.z - m_vRootPosition.z);
    const float distance = to.Length();
    const float move = distance - kContactStandOff;
    float& pace = play.m_afMore[1];
    if (!(pace > 0.0f))
        pace = std::max(m_fRunSpeed, std::max(0.0f, move) / remaining);
    if (!(move > 0.0f))
        return;
    const float step = std::min(move * std::min(1.0f, dt / remaining), pace * dt);
    const CQvEVector3 d = to * (step / distance);
    m_vRootPosition += d;
    m_vRootVelocity = d / dt;
}

void CQvEAnimQueue::TurnTowards(float yaw, float dt, float remaining)
{
    // Reaches the yaw when the time left runs out, never faster than the turn limit allows.
    const float diff = WrapPi(yaw - m_fYaw);
    float step = remaining > dt ? diff * dt / remaining : diff;
    if (m_fTurnLimit < FLT_MAX && m_fTurnLimit > 0.0f)
    {
        const float most = m_fTurnLimit * 60.0f * dt;
        step = std::clamp(step, -most, most);
    }
    m_fYaw = WrapPi(m_fYaw + step);
    m_vFacing = CQvEVector3(-std::sin(m_fYaw), 0.0f, -std::cos(m_fYaw));
}

void CQvEAnimQueue::FrameMove(float dt, std::vector<CQvEAnimFrameEvent>* events)
{
    // Without a list nothing plays: the commands stay for whoever reads them.
    if (!m_pList)
    {
        m_tSample = SQvEAnimSample();
        return;
    }
    dt *= m_fTimeScale > 0.0f ? m_fTimeScale : 1.0f;
    if (dt < 0.0f)
        dt = 0.0f;
    m_bOwnsFacing = false;
    if (m_iFrom >= 0)
    {
        m_fBlendElapsed += dt;
        m_fFromTime += dt;
        if (m_fBlendElapsed >= m_fBlend)
            m_iFrom = -1;
    }

    // A free entry never plays and so would never leave: its animation's
    // events ("BUSY" above all) would answer for the body for ever.
    for (uint32_t i = m_arrPlays.count; i-- > 0;)
        if (!m_arrPlays[i].m_bUsed)
            m_arrPlays.RemoveAt(i, false);

    // A planned play runs once its start time is reached; until then the commands play.
    CQvEAnimPlay* play = nullptr;
    for (uint32_t i = 0; i < m_arrPlays.count; ++i)
        if (m_arrPlays[i].m_bUsed)
        {
            play = &m_arrPlays[i];
            break;
        }
    if (play)
    {
        const float before = play->m_afMore[0];
        play->m_afMore[0] += dt;
        const float start = play->m_afValues[0];
        const int32_t index = static_cast<int32_t>(play->m_auWords[0]);
        // Turned to his orientation at contact by the time of the contact.
        if (!IsUndefinedFloat(play->m_vTarget.x))
        {
            const float yaw = 2.0f * std::atan2(play->m_vTarget.y, play->m_vTarget.w);
            TurnTowards(yaw, dt, play->m_afValues[1] - before);
            m_bOwnsFacing = true;
        }
        CarryToContact(*play, before, dt);
        if (play->m_afMore[0] >= start)
        {
            const float t1 = play->m_afMore[0] - start;
            const float t0 = before - start;
            if (t0 < 0.0f)
                Switch(index, t1, play->m_fTimeA);
            m_fActiveTime = t1;
            PassEvents(index, t0 < 0.0f ? -1.0f : t0, t1, events);
            if (t1 >= GetEntryDuration(index))
            {
                // Done: the play goes and the commands take over, blending from it.
                const uint32_t at = static_cast<uint32_t>(play - m_arrPlays.data);
                m_arrPlays.RemoveAt(at, false);
            }
            else
            {
                m_tSample = {m_iFrom, m_fFromTime, m_iActive, m_fActiveTime,
                             m_iFrom >= 0 && m_fBlend > 0.0f ? std::min(1.0f, m_fBlendElapsed / m_fBlend) : 1.0f};
                return;
            }
        }
    }

    StartFront();
    CQvEAnimCommand& front = m_arrCommands[0];
    if (IsStepKind(front.m_uKind))
    {
        // Locomotion: the variant of the frame, looping; the body's own steering carries it.
        const int32_t step = ChooseStep();
        float t0 = m_fActiveTime;
        if (step != m_iActive || front.m_iStepAnim != step)
        {
            Switch(step, 0.0f, kStepBlend);
            t0 = -1.0f;
        }
        front.m_iStepAnim = step;
        const float length = step >= 0 ? GetEntryDuration(step) : 0.0f;
        float t1 = (t0 < 0.0f ? 0.0f : t0) + dt;
        if (length > 0.0f && t1 >= length)
            t1 = std::fmod(t1, length);
        front.m_fCurrentTime += dt;
        m_fActiveTime = t1;
        PassEvents(step, t0, t1, events);
    }
    else
    {
        const int32_t index = front.m_iAnimIndex;
        const bool fresh = !front.m_bStarted || front.m_fCurrentTime <= front.m_fStartOffset;
        const float t0 = front.m_fCurrentTime;
        const float t1 = std::min(t0 + dt, front.m_fEndTime);
        front.m_fCurrentTime = t0 + dt;
        const float length = GetEntryDuration(index);
        float a0 = t0, a1 = t1;
        if (front.m_fEndTime > length && length > 0.0f)
        {
            // A command longer than its animation loops it.
            a0 = std::fmod(t0, length);
            a1 = std::fmod(t1, length);
            if (t1 - t0 >= length)
                a0 = a1;
        }
        else
        {
            a0 = std::min(a0, length);
            a1 = std::min(a1, length);
        }
        PassEvents(index, fresh ? front.m_fStartOffset - 1e-6f : a0, a1, events);
        Travel(index, a0, a1, dt);
        if (front.m_uKind == QVANIMCMD_ANIM_AT && !IsUndefinedFloat(front.m_vTarget.x))
        {
            const CQvEVector3 to(front.m_vTarget.x - m_vRootPosition.x, 0.0f, front.m_vTarget.z - m_vRootPosition.z);
            if (to.LengthSq() > 1e-6f)
                TurnTowards(std::atan2(-to.x, -to.z), dt, front.m_fEndTime - t0);
        }
        m_bOwnsFacing = true;
        m_fActiveTime = a1;
        if (front.m_fCurrentTime >= front.m_fEndTime)
        {
            m_arrCommands.RemoveAt(0, true);
            StartFront();
        }
    }
    m_tSample = {m_iFrom, m_fFromTime, m_iActive, m_fActiveTime,
                 m_iFrom >= 0 && m_fBlend > 0.0f ? std::min(1.0f, m_fBlendElapsed / m_fBlend) : 1.0f};
}

void CQvEAnimQueue::CancelCurrent(float blend)
{
    // A running play is dropped, else the command playing now.
    for (uint32_t i = 0; i < m_arrPlays.count; ++i)
        if (m_arrPlays[i].m_bUsed && m_arrPlays[i].m_afMore[0] >= m_arrPlays[i].m_afValues[0])
        {
            m_arrPlays.RemoveAt(i, false);
            return;
        }
    if (!m_arrCommands.count)
        return;
    m_arrCommands.RemoveAt(0, true);
    if (m_arrCommands.count && m_arrCommands[0].m_fTimeA < blend)
        m_arrCommands[0].m_fTimeA = blend;
    StartFront();
    if (m_iFrom >= 0 && m_fBlend < blend)
        m_fBlend = blend;
}

const CQvEAnimCommand* CQvEAnimQueue::GetPendingCommand() const
{
    for (uint32_t i = 0; i < m_arrCommands.count; ++i)
        if (!m_arrCommands.data[i].m_bStarted)
            return &m_arrCommands.data[i];
    return m_arrCommands.count ? &m_arrCommands.data[m_arrCommands.count - 1] : nullptr;
}

int32_t CQvEAnimQueue::GetPendingAnimIndex() const
{
    for (uint32_t i = 0; i < m_arrPlays.count; ++i)
        if (m_arrPlays.data[i].m_bUsed)
            return static_cast<int32_t>(m_arrPlays.data[i].m_auWords[0]);
    const CQvEAnimCommand* command = GetPendingCommand();
    if (!command)
        return -1;
    if (command->m_bStarted || IsStepKind(command->m_uKind))
        return command->m_iAnimIndex;
    return command->m_uKind == QVANIMCMD_ANIM_INDEX ? static_cast<int32_t>(command->m_uAnim)
                                                    : ResolveAnim(command->m_uAnim);
}

float CQvEAnimQueue::GetRemainingTime() const
{
    float left = 0.0f;
    for (uint32_t i = 0; i < m_arrPlays.count; ++i)
    {
        const CQvEAnimPlay& play = m_arrPlays.data[i];
        if (play.m_bUsed)
            left += std::max(0.0f, play.m_afValues[0] + GetEntryDuration(static_cast<int32_t>(play.m_auWords[0])) -
                                       play.m_afMore[0]);
    }
    for (uint32_t i = 0; i < m_arrCommands.count; ++i)
    {
        const CQvEAnimCommand& command = m_arrCommands.data[i];
        if (IsStepKind(command.m_uKind))
            continue;
        if (command.m_bStarted)
            left += std::max(0.0f, command.m_fEndTime - command.m_fCurrentTime);
        else
        {
            const int32_t index = command.m_uKind == QVANIMCMD_ANIM_INDEX ? static_cast<int32_t>(command.m_uAnim)
                                                                          : ResolveAnim(command.m_uAnim);
            if (index >= 0)
                left +=
                    command.m_fTimeB > 0.0f && command.m_fTimeB < FLT_MAX ? command.m_fTimeB : GetEntryDuration(index);
        }
    }
    return left;
}

namespace {

constexpr uint16_t kBonePosition = QVANIM_CHANNEL | QVANIM_POSITION;
constexpr uint16_t kBoneRotation = QVANIM_CHANNEL | QVANIM_ROTATION;

// The animation's object a body's pose samples (its first).
const CQvEAnimObject* BodyObject(const CQvEAnim* anim)
{
    const CQvEAnimResource* res = anim ? anim->GetResource() : nullptr;
    return res && res->m_arrObjects.count ? res->m_arrObjects.data[0] : nullptr;
}

bool IsBodyLayout(const CQvEAnimPose& pose, const CQvE3DObject* root, uint32_t bones)
{
    if (pose.count == 0 || pose.data[0].m_pTarget != root)
        return false;
    const CQvEAnimPoseObject& body = pose.data[0];
    if (body.m_arrValues.count != 5 + 2 * bones)
        return false;
    for (uint32_t s = 2; s < 5; ++s)
        if (body.m_arrValues.data[s] >= 0)
            return false;
    for (uint32_t c = 0; c < bones; ++c)
    {
        const int32_t p = body.m_arrValues.data[5 + 2 * c];
        const int32_t r = body.m_arrValues.data[6 + 2 * c];
        if (p < 0 || r < 0)
            return false;
        const CQvEAnimPoseValue& position = body.m_arrRecords.data[p];
        const CQvEAnimPoseValue& rotation = body.m_arrRecords.data[r];
        if (position.m_uType != kBonePosition || position.m_uId != c || rotation.m_uType != kBoneRotation ||
            rotation.m_uId != c)
            return false;
    }
    // The other objects are found by name and write their own targets: none may be taken for the body.
    for (uint32_t i = 1; i < pose.count; ++i)
        if (pose.data[i].m_pTarget == root || pose.data[i].m_iNameId == body.m_iNameId)
            return false;
    return true;
}

} // namespace

void SQvEAnimBoneValue::Make(uint16_t type, CQvEAnimValue& out) const { Make(type, out, nullptr); }

void SQvEAnimBoneValue::Make(uint16_t type, CQvEAnimValue& out, uint32_t* hints) const
{
    const auto sample = [hints](const CQvEAnimKeyList& list, float t, CQvEAnimValue& value, int which) {
        if (hints)
            SampleKeyList(list, t, value, hints[which]);
        else
            SampleKeyList(list, t, value);
    };
    if (m_pFrom && m_pTo)
    {
        CQvEAnimValue a, b;
        sample(*m_pFrom, m_fFromTime, a, 0);
        sample(*m_pTo, m_fToTime, b, 1);
        BlendAnimValues(type, a, b, m_fWeight, out);
    }
    else if (m_pFrom)
        sample(*m_pFrom, m_fFromTime, out, 0);
    else if (m_pTo)
        sample(*m_pTo, m_fToTime, out, 1);
}

void CQvEAnimLeftBones::Begin(CQvE3DPhysiqueObject& body, uint32_t slots)
{
    if (m_pBody != &body)
    {
        WriteAll();
        m_pBody = &body;
    }
    if (m_arrLeft.size() < slots)
    {
        m_arrLeft.resize(slots);
        m_arrHints.resize(2 * static_cast<size_t>(slots), 0);
    }
}

void CQvEAnimLeftBones::WriteAll()
{
    CQvE3DPhysiqueObject* body = m_pBody;
    if (body && body->GetBoneSource() == this)
        body->WriteLeftBones(true);
    m_pBody = nullptr;
}

namespace {

// The bone list of a body's slot in the animation's object, if it lists one.
const CQvEAnimKeyList* SlotList(const CQvEAnimObject* object, uint32_t slots, uint32_t slot)
{
    if (!object || object->m_arrKeys.count <= 5)
        return nullptr;
    return slot < std::min(slots, object->m_arrKeys.count - 5) ? object->m_arrKeys.data[5 + slot] : nullptr;
}

} // namespace

void CQvEAnimLeftBones::SetFrameLists(const CQvEAnimObject* from, const CQvEAnimObject* to, bool blend, uint32_t slots)
{
    slots = std::min<uint32_t>(slots, m_arrLeft.size());
    m_tFrame = SFrame{from, to, 0.0f, 0.0f, 1.0f, blend, slots};
    m_arrFrameLists.resize(slots);
    for (uint32_t s = 0; s < slots; ++s)
        m_arrFrameLists[s] = {blend ? SlotList(from, slots, s) : nullptr, SlotList(to, slots, s)};
    m_bFrame = true;
}

void CQvEAnimLeftBones::SetFrameTimes(float fromTime, float toTime, float weight)
{
    // The sampled pose's slots read B alone, as its own value records them.
    if (m_tFrame.m_bBlend)
    {
        m_tFrame.m_fFromTime = fromTime;
        m_tFrame.m_fWeight = weight;
    }
    m_tFrame.m_fToTime = toTime;
}

void CQvEAnimLeftBones::WriteLeftBone(CQvE3DPhysiqueObject& body, uint32_t bone) const
{
    const uint8_t left = body.GetLeftPlacements(bone);
    CQvEVector3 position(0.0f, 0.0f, 0.0f);
    CQvEQuaternion rotation;
    CQvEAnimValue v;
    if ((left & QVBONE_LEFT_POSITION) && 2 * bone < m_arrLeft.size())
    {
        SQvEAnimBoneValue value;
        (Listed(2 * bone, value) ? value : m_arrLeft[2 * bone])
            .Make(kBonePosition, v, &m_arrHints[4 * static_cast<size_t>(bone)]);
        // As the pose writes a bone: its position in bone lengths.
        position = v.Position() * body.GetBoneLength(bone);
    }
    if ((left & QVBONE_LEFT_ROTATION) && 2 * bone + 1 < m_arrLeft.size())
    {
        SQvEAnimBoneValue value;
        (Listed(2 * bone + 1, value) ? value : m_arrLeft[2 * bone + 1])
            .Make(kBoneRotation, v, &m_arrHints[4 * static_cast<size_t>(bone) + 2]);
        rotation = v.Rotation();
    }
    body.SetLeftBone(bone, position, rotation);
}

void CQvEAnimLeftBones::ForgetBody(const CQvE3DPhysiqueObject& body)
{
    if (m_pBody == &body)
        m_pBody = nullptr;
}

void SQvEAnimQueuePoses::CheckBodyLayout()
{
    FixFrame();
    m_uBodyBones = 0;
    CQvE3DPhysiqueObject* body = m_pRoot ? m_pRoot->GetPhysique() : nullptr;
    const uint32_t bones = body ? body->GetBoneCount() : 0;
    if (!bones || !IsBodyLayout(m_tFrom, m_pRoot, bones) || !IsBodyLayout(m_tTo, m_pRoot, bones) ||
        !IsBodyLayout(m_tOut, m_pRoot, bones))
        return;
    m_uBodyBones = bones;
    m_arrBlended.assign(2 * bones, SQvEAnimBoneValue());
    m_arrBlendMade.assign(2 * bones, 0);
    m_arrMadeSlots.clear();
}

CQvE3DPhysiqueObject* SQvEAnimQueuePoses::KeptBody() const
{
    if (!m_uBodyBones || !m_pRoot)
        return nullptr;
    CQvE3DPhysiqueObject* body = m_pRoot->GetPhysique();
    return body && body->GetBoneCount() == m_uBodyBones ? body : nullptr;
}

void SQvEAnimQueuePoses::FixFrame()
{
    if (!m_tLeft.HasFrame())
        return;
    const bool blend = m_tLeft.FrameBlends();
    SQvEAnimBoneValue value;
    for (uint32_t s = 0; s < 2 * m_uBodyBones; ++s)
        if (m_tLeft.Listed(s, value))
        {
            m_tLeft.Slot(s) = value;
            if (blend && s < m_arrBlended.size())
                m_arrBlended[s] = value;
        }
    m_tLeft.ClearFrame();
}

void SQvEAnimQueuePoses::PoseBody(CQvE3DPhysiqueObject& body, const CQvEAnimObject* from, float fromTime,
                                  const CQvEAnimObject* to, float toTime, float weight, bool blend)
{
    const uint32_t slots = 2 * m_uBodyBones;
    m_tLeft.Begin(body, slots);
    if (!m_tLeft.FrameIs(from, to, blend, slots))
    {
        // Other animations: what the last ones listed is written as their poses would have
        // written it, and the slots these list are found once for as long as they play.
        FixFrame();
        m_tLeft.SetFrameLists(from, to, blend, slots);
        m_arrLeaving.assign(m_uBodyBones, 0);
        uint8_t* leaving = m_arrLeaving.data();
        if (!blend)
        {
            // The sampled pose writes what the animation lists.
            for (uint32_t s = 0; s < slots; ++s)
                if (m_tLeft.ToList(s))
                    leaving[s / 2] |= (s & 1) ? QVBONE_LEFT_ROTATION : QVBONE_LEFT_POSITION;
        }
        else
        {
            // The blend makes what either animation lists, and writes all it ever made: a slot
            // neither lists now is what the last blend that made it made.
            for (uint32_t s = 0; s < slots; ++s)
                if ((m_tLeft.FromList(s) || m_tLeft.ToList(s)) && !m_arrBlendMade[s])
                {
                    m_arrBlendMade[s] = 1;
                    m_arrMadeSlots.push_back(s);
                }
            for (const uint32_t s : m_arrMadeSlots)
            {
                if (!m_tLeft.FromList(s) && !m_tLeft.ToList(s))
                    m_tLeft.Slot(s) = m_arrBlended[s];
                leaving[s / 2] |= (s & 1) ? QVBONE_LEFT_ROTATION : QVBONE_LEFT_POSITION;
            }
        }
    }
    m_tLeft.SetFrameTimes(fromTime, toTime, weight);
    body.LeaveBones(&m_tLeft, m_arrLeaving.data());
}

void SQvEAnimQueuePoses::Settle()
{
    FixFrame();
    m_tLeft.WriteAll();
    if (!m_uBodyBones)
        return;
    CQvEAnimPoseObject& body = m_tOut.data[0];
    for (uint32_t s = 0; s < 2 * m_uBodyBones; ++s)
    {
        CQvEAnimPoseValue& value = body.m_arrRecords.data[body.m_arrValues.data[5 + s]];
        if (m_arrBlendMade[s])
        {
            m_arrBlended[s].Make(value.m_uType, value.m_tValue);
            value.m_uState &= ~QVPOSE_NO_DATA;
        }
        else
            value.m_uState |= QVPOSE_NO_DATA;
    }
    m_uBodyBones = 0;
    m_arrBlended.clear();
    m_arrBlendMade.clear();
    m_arrMadeSlots.clear();
}

void CQvEAnimQueue::EvaluatePose(const SQvEAnimSample& sample)
{
    CQvE3DObject* root = m_tPoses.m_pRoot;
    const CQvEAnim* to = GetEntryAnim(sample.m_iTo);
    if (!root || !to)
        return;
    const CQvEAnim* from = sample.m_fWeight < 1.0f ? GetEntryAnim(sample.m_iFrom) : nullptr;
    if (CQvE3DPhysiqueObject* body = m_tPoses.KeptBody())
    {
        // The frame reads a few of the body's bones: each is sampled when read. The other objects
        // are sampled, blended and written as the whole pose does it; most animations know the
        // body alone, and what would change nothing of the other objects is not done.
        CQvEAnimPose* out = &m_tPoses.m_tTo;
        if (!to->LeavesPoseAlone(m_tPoses.m_tTo, 1))
            to->GetPose(m_tPoses.m_tTo, sample.m_fToTime, 1);
        if (from)
        {
            if (!from->LeavesPoseAlone(m_tPoses.m_tFrom, 1))
                from->GetPose(m_tPoses.m_tFrom, sample.m_fFromTime, 1);
            // Of the inputs a blend reads only the active objects.
            if (m_tPoses.m_tFrom.HasActiveObject(1) || m_tPoses.m_tTo.HasActiveObject(1))
                CQvEAnim::Interpolate(m_tPoses.m_tOut, m_tPoses.m_tFrom, m_tPoses.m_tTo, sample.m_fWeight, false, 1);
            out = &m_tPoses.m_tOut;
        }
        if (out->HasActiveObject(1))
            out->Apply(1);
        m_tPoses.PoseBody(*body, BodyObject(from), sample.m_fFromTime, BodyObject(to), sample.m_fToTime,
                          sample.m_fWeight, from != nullptr);
        return;
    }
    // The body changed its skeleton since the build: the poses hold its slots again.
    m_tPoses.Settle();
    CQvEAnimPose* out = &m_tPoses.m_tTo;
    to->GetPose(m_tPoses.m_tTo, sample.m_fToTime);
    if (from)
    {
        from->GetPose(m_tPoses.m_tFrom, sample.m_fFromTime);
        CQvEAnim::Interpolate(m_tPoses.m_tOut, m_tPoses.m_tFrom, m_tPoses.m_tTo, sample.m_fWeight, false);
        out = &m_tPoses.m_tOut;
    }
    // The body's own place and turn are the queue's root, not the animation's.
    for (uint32_t i = 0; i < out->count; ++i)
    {
        CQvEAnimPoseObject& object = (*out)[i];
        if (object.m_pTarget != root)
            continue;
        for (uint32_t slot = 0; slot < 2; ++slot)
            if (CQvEAnimPoseValue* value = object.GetValue(slot))
                value->m_uState |= QVPOSE_NO_DATA;
    }
    out->Apply();
}
