#include "scene/anim/QvEAnimQueue.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/QvECrc32.h"
#include "core/QvEHelpers.h"
#include "scene/QvEAnimListResource.h"

void CQvEAnimQueue::QueueStep()
{
    CQvEAnimCommand command;
    command.m_uKind = QVANIMCMD_STEP;
    const CQvEVector4& unset = CQvEVector4::InvalidXYZ;
    command.m_vTarget = CQvEVector3(unset.x, unset.y, unset.z);
    m_arrCommands.Append(command);
}

void CQvEAnimQueue::QueueAnimAt(const CQvEVector3& target, const char* name)
{
    CQvEAnimCommand command;
    command.m_uKind = QVANIMCMD_ANIM_AT;
    command.m_vTarget = target;
    command.m_uAnim = Crc32String(CQvEString(name ? name : ""));
    m_arrCommands.Append(command);
}

void CQvEAnimQueue::QueueAnim(uint32_t crc, uint8_t flagA, uint8_t flagB, float timeA, float timeB)
{
    CQvEAnimCommand command;
    command.m_uKind = QVANIMCMD_ANIM;
    command.m_uAnim = crc;
    command.m_uFlagA = flagA;
    command.m_uFlagB = flagB;
    command.m_fTimeA = timeA;
    command.m_fTimeB = timeB;
    m_arrCommands.Append(command);
}

void CQvEAnimQueue::QueueAnimByName(const CQvEString& name, uint8_t flagA, uint8_t flagB, float timeA, float timeB)
{
    QueueAnim(Crc32String(name), flagA, flagB, timeA, timeB);
}

void CQvEAnimQueue::QueueAnimByIndex(uint32_t index, uint8_t flagA, uint8_t flagB, float timeA, float timeB)
{
    QueueAnim(index, flagA, flagB, timeA, timeB);
    m_arrCommands[m_arrCommands.count - 1].m_uKind = QVANIMCMD_ANIM_INDEX;
}

void CQvEAnimQueue::QueuePath(const CQvEVector3Array& points, uint8_t flag)
{
    CQvEAnimCommand command;
    command.m_uKind = QVANIMCMD_PATH;
    command.m_arrPath = points;
    command.m_uFlagA = flag;
    m_arrCommands.Append(command);
}

void CQvEAnimQueue::AddStep(const CQvEAnimPlay& play) { m_arrPlays.Append(play); }

CQvEAnimPlay* CQvEAnimQueue::FindFreePlay()
{
    for (uint32_t i = 0; i < m_arrPlays.count; ++i)
        if (!m_arrPlays[i].m_bUsed)
            return &m_arrPlays[i];
    return m_arrPlays.count ? &m_arrPlays[m_arrPlays.count - 1] : nullptr;
}

namespace {

uint32_t NameCrc(const char* name) { return Crc32(name, static_cast<uint32_t>(std::strlen(name))); }

// crc: the name's checksum, which rules out most events without reading their names.
bool EntryHasEvent(const CQvEAnimListResource* list, uint32_t index, const char* name, uint32_t crc)
{
    if (!list || index >= list->m_arrAnims.count)
        return false;
    const CQvEAnimListResource::Anim& anim = list->m_arrAnims.data[index];
    if (anim.m_arrEventCrcs.count == anim.m_arrEvents.count)
    {
        for (uint32_t i = 0; i < anim.m_arrEvents.count; ++i)
            if (anim.m_arrEventCrcs.data[i] == crc && anim.m_arrEvents.data[i].m_Name == name)
                return true;
        return false;
    }
    for (uint32_t i = 0; i < anim.m_arrEvents.count; ++i)
        if (anim.m_arrEvents.data[i].m_Name == name)
            return true;
    return false;
}

// Whether the entry is filed under the checksum: that of its file's title or of one of its labels.
bool EntryHasCrc(const CQvEAnimListResource::Anim& anim, uint32_t crc)
{
    if (anim.m_arrNameCrcs.count == anim.m_arrLabels.count + 1)
    {
        for (uint32_t i = 0; i < anim.m_arrNameCrcs.count; ++i)
            if (anim.m_arrNameCrcs.data[i] == crc)
                return true;
        return false;
    }
    CQvEString title(anim.m_Filename);
    title.StripPath();
    title.RemoveExtension();
    if (Crc32String(title) == crc)
        return true;
    for (uint32_t i = 0; i < anim.m_arrLabels.count; ++i)
        if (Crc32String(anim.m_arrLabels.data[i]) == crc)
            return true;
    return false;
}

// Calls fn with each entry filed under the checksum, in list order, while it returns true.
template <typename F> void ForEachFiled(const CQvEAnimListResource& list, uint32_t crc, F&& fn)
{
    const CQvEAnimListResource::SFiled *first, *last;
    if (list.GetFiled(crc, first, last))
    {
        for (const CQvEAnimListResource::SFiled* f = first; f != last; ++f)
            if (!fn(f->m_uEntry))
                return;
        return;
    }
    for (uint32_t e = 0; e < list.m_arrAnims.count; ++e)
        if (EntryHasCrc(list.m_arrAnims.data[e], crc) && !fn(e))
            return;
}

// Whether the group has entries and every one passes the entry's test.
template <typename F> bool GroupHasEvent(const CQvEAnimListResource& list, uint32_t crc, F&& entryHas)
{
    bool any = false, all = true;
    ForEachFiled(list, crc, [&](uint32_t e) {
        any = true;
        all = entryHas(&list, e);
        return all;
    });
    return any && all;
}

// Whether a play or command of the queue passes the entry's test (crc: the event's checksum).
template <typename F> bool QueueHasEvent(const CQvEAnimQueue& queue, uint32_t crc, F&& entryHas)
{
    const CQvEAnimListResource* list = queue.m_pList;
    for (uint32_t i = 0; i < queue.m_arrPlays.count; ++i)
        if (entryHas(list, queue.m_arrPlays.data[i].m_auWords[0]))
            return true;
    for (uint32_t c = 0; c < queue.m_arrCommands.count; ++c)
    {
        const CQvEAnimCommand& command = queue.m_arrCommands.data[c];
        // A step answers for the locomotion it plays now.
        if (command.m_iStepAnim >= 0 && entryHas(list, static_cast<uint32_t>(command.m_iStepAnim)))
            return true;
        if (command.m_uKind == QVANIMCMD_ANIM_INDEX)
        {
            if (entryHas(list, command.m_uAnim))
                return true;
            continue;
        }
        if (command.m_uAnim == crc)
            return true;
        if (list && GroupHasEvent(*list, command.m_uAnim, entryHas))
            return true;
    }
    return false;
}

bool EntryIsBusy(const CQvEAnimListResource* list, uint32_t index)
{
    if (!list || index >= list->m_arrAnims.count)
        return false;
    const CQvEAnimListResource::Anim& anim = list->m_arrAnims.data[index];
    // The flag stands while the events' checksums do.
    if (anim.m_arrEventCrcs.count == anim.m_arrEvents.count)
        return anim.m_bBusy;
    return EntryHasEvent(list, index, "BUSY", AnimBusyCrc());
}

} // namespace

int32_t FindAnimIndex(const CQvEAnimListResource* list, uint32_t crc)
{
    int32_t found = -1;
    if (list)
        ForEachFiled(*list, crc, [&](uint32_t e) {
            found = static_cast<int32_t>(e);
            return false;
        });
    return found;
}

bool AnimHasEvent(const CQvEAnimQueue& queue, const char* name)
{
    return name && AnimHasEvent(queue, name, NameCrc(name));
}

uint32_t AnimBusyCrc()
{
    static const uint32_t crc = NameCrc("BUSY");
    return crc;
}

bool AnimHasEvent(const CQvEAnimQueue& queue, const char* name, uint32_t crc)
{
    if (!name)
        return false;
    return QueueHasEvent(queue, crc, [name, crc](const CQvEAnimListResource* list, uint32_t e) {
        return EntryHasEvent(list, e, name, crc);
    });
}

bool AnimIsBusy(const CQvEAnimQueue& queue) { return QueueHasEvent(queue, AnimBusyCrc(), EntryIsBusy); }

// ---------------------------------------------------------------------------
// Ball contact planning

float g_fAnimEventDefaultTime = 0.0f;

namespace {

// How far from the body a foot, a head or the keeper's hands meet the ball,
// and the highest ball a contact reaches; a drive plays a ball below the knee.
constexpr float kContactReach = 1.0f;
constexpr float kContactHeight = 2.5f;
constexpr float kDriveHeight = 0.5f;
constexpr float kFrame = 1.0f / 60.0f;

const CQvEAnimListResource::AnimEvent* FindEvent(const CQvEAnimListResource::Anim& anim, const char* name)
{
    for (uint32_t i = 0; i < anim.m_arrEvents.count; ++i)
        if (anim.m_arrEvents.data[i].m_Name == name)
            return &anim.m_arrEvents.data[i];
    return nullptr;
}

} // namespace

CQvEAnimQueue& CQvEAnimQueue::Reset(bool keepTarget)
{
    const CQvEVector3 target = m_arrCommands.count ? m_arrCommands[0].m_vTarget : CQvEVector3(0.0f, 0.0f, 0.0f);
    m_arrCommands.SetCount(0);
    m_arrPlays.SetCount(0);
    QueueStep();
    if (keepTarget)
        m_arrCommands[0].m_vTarget = target;
    return *this;
}

bool CQvEAnimQueue::PlanBallContact(CQvEAnimPlay& plan, const char* group, const char* eventTag,
                                    const TQvEDArray<CQvEVector3>& path, float weight, const CQvEVector3&, float reach,
                                    bool adjust, bool notDrive, int32_t)
{
    if (!m_pList || !group || !eventTag || path.count == 0)
        return false;
    const uint32_t crc = NameCrc(group);
    // The samples that no entry of the group can meet, worked out once for them all: a ball too high, or farther
    // than a run (or the reach) gets in its time. Each entry's own limit caps what those two allow, so a sample
    // past either fails for every entry; each entry tests the rest as before.
    struct SSample
    {
        uint32_t m_uFrame;
        float m_fDistance;
    };
    thread_local std::vector<SSample> samples;
    samples.clear();
    for (uint32_t f = 0; f < path.count; ++f)
    {
        const CQvEVector3& ball = path[f];
        if (ball.y > (notDrive ? kContactHeight : kDriveHeight))
            continue;
        const float t = static_cast<float>(f) * kFrame;
        const float dx = ball.x - m_vRootPosition.x;
        const float dz = ball.z - m_vRootPosition.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance > kContactReach + m_fRunSpeed * t || (reach < FLT_MAX && distance > kContactReach + reach))
            continue;
        samples.push_back(SSample{f, distance});
    }
    bool found = false;
    float best = FLT_MAX;
    ForEachFiled(*m_pList, crc, [&](uint32_t e) {
        const CQvEAnimListResource::Anim& anim = m_pList->m_arrAnims.data[e];
        const CQvEAnimListResource::AnimEvent* event = FindEvent(anim, eventTag);
        if (!event)
            return true;
        const float eventTime = event->m_fTime < 0.0f ? 0.0f : event->m_fTime;
        const float own = anim.m_fMaxMoveOnPlayWithEvent > 0.0f ? anim.m_fMaxMoveOnPlayWithEvent : 0.0f;
        const uint32_t first = static_cast<uint32_t>(std::ceil(eventTime * 60.0f - 1e-4f));
        for (const SSample& sample : samples)
        {
            const uint32_t f = sample.m_uFrame;
            if (f < first)
                continue;
            const float t = static_cast<float>(f) * kFrame;
            const float distance = sample.m_fDistance;
            float allowed = kContactReach + own + (adjust ? m_fRunSpeed * (t - eventTime) : 0.0f);
            if (reach < FLT_MAX)
                allowed = MinOf(allowed, kContactReach + reach);
            // The body gets there no faster than a run, whatever the animation's own move allows.
            allowed = MinOf(allowed, kContactReach + m_fRunSpeed * t);
            if (distance > allowed)
                continue;
            const float cost = weight * t + distance;
            if (cost < best)
            {
                best = cost;
                found = true;
                plan.m_auWords[0] = e;
                plan.m_afValues[0] = t - eventTime;
                plan.m_afValues[1] = t;
                plan.m_vFirst = path[f];
            }
        }
        return true;
    });
    return found;
}

bool CQvEAnimQueue::GetPendingEvent(const char* name, float& time, CQvEVector3& point) const
{
    return name && GetPendingEvent(name, NameCrc(name), time, point);
}

bool CQvEAnimQueue::GetPendingEvent(const char* name, uint32_t crc, float& time, CQvEVector3& point) const
{
    if (!name)
        return false;
    for (uint32_t i = 0; i < m_arrPlays.count; ++i)
    {
        const CQvEAnimPlay& play = m_arrPlays.data[i];
        if (!play.m_bUsed || !EntryHasEvent(m_pList, play.m_auWords[0], name, crc))
            continue;
        // The contact time counts from the plan; the play has run m_afMore[0]
        // of it. A contact already passed is no longer to come.
        const float left = play.m_afValues[1] - play.m_afMore[0];
        if (left < 0.0f)
            continue;
        time = left;
        point = play.m_vFirst;
        return true;
    }
    return false;
}

bool CQvEAnimQueue::HasStepNamed(const char* name) const { return name && HasStepFiledUnder(NameCrc(name)); }

bool CQvEAnimQueue::HasStepFiledUnder(uint32_t crc) const
{
    if (!m_pList)
        return false;
    for (uint32_t i = 0; i < m_arrPlays.count; ++i)
    {
        const uint32_t index = m_arrPlays.data[i].m_auWords[0];
        if (index < m_pList->m_arrAnims.count && EntryHasCrc(m_pList->m_arrAnims.data[index], crc))
            return true;
    }
    return false;
}

bool AnimEntryHasTag(const CQvEAnimListResource* list, int32_t index, const char* tag)
{
    if (!list || !tag || index < 0 || static_cast<uint32_t>(index) >= list->m_arrAnims.count)
        return false;
    const CQvEAnimListResource::Anim& anim = list->m_arrAnims.data[index];
    for (uint32_t i = 0; i < anim.m_arrLabels.count; ++i)
        if (anim.m_arrLabels.data[i] == tag)
            return true;
    return false;
}

bool AnimGroupHasTag(const CQvEAnimListResource* list, const char* group, const char* tag)
{
    return list && group && AnimGroupHasTag(list, NameCrc(group), tag);
}

bool AnimGroupHasTag(const CQvEAnimListResource* list, uint32_t groupCrc, const char* tag)
{
    if (!list || !tag)
        return false;
    bool any = false, all = true;
    ForEachFiled(*list, groupCrc, [&](uint32_t e) {
        any = true;
        all = AnimEntryHasTag(list, static_cast<int32_t>(e), tag);
        return all;
    });
    return any && all;
}

float GetNamedEventTime(const TQvEDArray<CQvEAnimListResource::AnimEvent>& events, const char* name)
{
    for (uint32_t i = 0; name && i < events.count; ++i)
        if (events.data[i].m_Name == name)
            return events.data[i].m_fTime;
    return g_fAnimEventDefaultTime;
}
