// Small services of the footballer: the queued message a pass follows, his
// message list, a contrasting kit colour, goalkeeper kit layouts, his side
// record's slots and 3-D debug texts.
#include <cfloat>

#include "core/math/QvEColorDifference.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "render/QvEDebugQueue.h"

SQueuedMessage* CQvSoccerPlayer::GetMessageAfter(const SQueuedMessage* message)
{
    if (!message)
        return nullptr;
    for (auto it = m_lstQueuedMessages.begin(); it != m_lstQueuedMessages.end(); ++it)
        if (&*it == message)
            return ++it == m_lstQueuedMessages.end() ? nullptr : &*it;
    return nullptr;
}

bool CQvSoccerPlayer::FindPassMessage(SQueuedMessage*& out, bool& f1, bool& f2, bool& f3, bool& f4)
{
    out = nullptr;
    f1 = f2 = f3 = f4 = false;
    SQueuedMessage* s = m_pSetPieceAction;
    SQueuedMessage* n = GetMessageAfter(s);
    SQueuedMessage* t = m_pTeam ? m_pTeam->GetActiveTeamMessage() : nullptr;
    SQueuedMessage* k = FindKickMessage();
    const bool running = s && s->m_iStep == 5 && s->m_iKind == 2;
    f1 = s && s->m_iStep == 0 && s->m_iKind == 2;
    f2 = running && n && n->m_iStep == 0 && n->m_iKind == 4;
    f3 = running && t && t->m_iStep == 0 && t->m_iKind == 2 && !m_pTeam->HasSetPieceAction(t);
    f4 = k && k->m_iStep == 0 && k->m_iKind == 2 && k != s;
    out = f1 ? s : (f2 ? n : (f3 ? t : (f4 ? k : nullptr)));
    return f1 || f2 || f3 || f4;
}

void ChooseContrastColour(CQvEColor& out, const TQvEDArray<CQvEColor>& candidates,
                          const TQvEDArray<CQvEColor>& reference, const TQvEDArray<CQvEColor>& excluded)
{
    out = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (candidates.count == 0 || reference.count == 0)
        return;
    auto same = [](const CQvEColor& a, const CQvEColor& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    float best = -FLT_MAX;
    bool found = false;
    for (uint32_t i = 0; i < candidates.count; ++i)
    {
        const CQvEColor& c = candidates[i];
        bool skip = false;
        for (uint32_t e = 0; e < excluded.count && !skip; ++e)
            skip = same(c, excluded[e]);
        if (skip)
            continue;
        float score = -FLT_MAX;
        for (uint32_t r = 0; r < reference.count; ++r)
        {
            const float d = ColorDistanceSq(c, reference[r]);
            if (d > score)
                score = d;
        }
        if (!found || score > best)
        {
            best = score;
            out = c;
            found = true;
        }
    }
}

void FillKitLayout(CQvnEquipo::SLayout* layout, uint32_t shirtA, uint32_t shirtB, uint32_t shirtC,
                   const char* shirtTemplate, uint32_t shortsA, uint32_t shortsB, uint32_t shortsC,
                   const char* shortsTemplate, uint32_t socksA, uint32_t socksB, uint32_t socksC,
                   const char* socksTemplate)
{
    if (!layout)
        return;
    auto fill = [](CQvnEquipo::SLayout::SPrenda& group, uint32_t a, uint32_t b, uint32_t c, const char* name) {
        group.colA = CQvEColor(a);
        group.colB = CQvEColor(b);
        group.colC = CQvEColor(c);
        group.sTemplate = name ? name : "";
    };
    fill(layout->keeperShirt, shirtA, shirtB, shirtC, shirtTemplate);
    fill(layout->keeperShorts, shortsA, shortsB, shortsC, shortsTemplate);
    fill(layout->keeperSocks, socksA, socksB, socksC, socksTemplate);
}

void CQvSoccerPlayer::ClearFromSideSlots()
{
    CQvCampSide* side = m_pTeam ? m_pTeam->m_pCampSide : nullptr;
    if (!side)
        return;
    CQvSoccerTeam::Lock lock(*m_pTeam);
    for (int32_t t = 0; t < CQvCampSide::kTableCount; ++t)
    {
        TQvEDArray<CQvDeadBallPosition>& table = side->GetTable(t);
        for (uint32_t i = 0; i < table.count; ++i)
            if (table[i].m_pPlayer == this)
                table[i].m_pPlayer = nullptr;
    }
}

void DrawDebugString3D(const CQvEVector3& position, const char* text, const CQvEColor& colour, float size)
{
    // The debug queue is drawn by the render pass; any thread may add to it.
    AddDebugString3D(position, text ? text : "", 0.0f, colour, size);
}
