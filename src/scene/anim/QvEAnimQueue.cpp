#include "scene/anim/QvEAnimQueue.h"

#include <cstring>

#include "core/QvECrc32.h"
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

bool EntryHasEvent(const CQvEAnimListResource* list, uint32_t index, const char* name)
{
    if (!list || index >= list->m_arrAnims.count)
        return false;
    const CQvEAnimListResource::Anim& anim = list->m_arrAnims.data[index];
    for (uint32_t i = 0; i < anim.m_arrEvents.count; ++i)
        if (anim.m_arrEvents.data[i].m_Name == name)
            return true;
    return false;
}

// Whether the entry is filed under the checksum: that of its file's title or of one of its labels.
bool EntryHasCrc(const CQvEAnimListResource::Anim& anim, uint32_t crc)
{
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

} // namespace

int32_t FindAnimIndex(const CQvEAnimListResource* list, uint32_t crc)
{
    for (uint32_t i = 0; list && i < list->m_arrAnims.count; ++i)
        if (EntryHasCrc(list->m_arrAnims.data[i], crc))
            return static_cast<int32_t>(i);
    return -1;
}

bool AnimHasEvent(const CQvEAnimQueue& queue, const char* name)
{
    if (!name)
        return false;
    const CQvEAnimListResource* list = queue.m_pList;
    for (uint32_t i = 0; i < queue.m_arrPlays.count; ++i)
        if (EntryHasEvent(list, queue.m_arrPlays.data[i].m_auWords[0], name))
            return true;
    const uint32_t crc = Crc32(name, static_cast<uint32_t>(std::strlen(name)));
    for (uint32_t c = 0; c < queue.m_arrCommands.count; ++c)
    {
        const CQvEAnimCommand& command = queue.m_arrCommands.data[c];
        if (command.m_uKind == QVANIMCMD_ANIM_INDEX)
        {
            if (EntryHasEvent(list, command.m_uAnim, name))
                return true;
            continue;
        }
        if (command.m_uAnim == crc)
            return true;
        if (!list)
            continue;
        bool any = false, all = true;
        for (uint32_t e = 0; e < list->m_arrAnims.count && all; ++e)
        {
            if (!EntryHasCrc(list->m_arrAnims.data[e], command.m_uAnim))
                continue;
            any = true;
            all = EntryHasEvent(list, e, name);
        }
        if (any && all)
            return true;
    }
    return false;
}
