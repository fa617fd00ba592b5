// The tactic cards: the kinds' texts, the card base, the card set's reads and
// the team's hand (creation per period, plays, early ends and timing).
#include "match/view/QvTacticCards.h"
#include "match/view/QvScoreBoard.h"

#include <cctype>
#include <cstring>

#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPressCard.h"
#include "match/view/QvSidePlayCard.h"
#include "scene/QvEAnimListResource.h"

namespace {

struct SCardKindText
{
    const char* key;
    const char* text;
};

const SCardKindText kKinds[CARD_KIND_COUNT + 1] = {
    {"SIM_CARD_AGRESSIVENESS", "Entradas\nagresivas"},
    {"SIM_CARD_PRESS", "Presion"},
    {"SIM_CARD_DIRECT_ASSAULT", "Ataque\ndirecto"},
    {"SIM_CARD_SIDE_PLAY", "Juego por\nlas bandas"},
    {"SIM_CARD_POSSESSION", "Mantener\nel balon"},
    {"SIM_CARD_PLAY_BETWEEN_THE_LINES", "Balon\nal hueco"},
    {"SIM_CARD_OFFSIDES", "Fuera\nde juego"},
    {"SIM_CARD_BULLET_TIME_TACTICS", "Jugadas\nensayadas"},
    {"SIM_CARD_CLEAR", "Despejes"},
    {"SIM_CARD_TRIANGULATIONS", "Triangu-\nlaciones"},
    {"", "No carta"},
};

bool IsKnownKind(int32_t kind) { return kind >= 0 && kind <= CARD_NONE; }

const TQvEDArray<CQvSimulatorCard*>* CardsOf(const SCardSet* set, int32_t kind)
{
    return set ? set->CardsOf(kind) : nullptr;
}

// The rehearsed-plays card is charged 40 times the match step.
constexpr float kBulletTimeStepDivisor = 0.025f;

} // namespace

// --- Kinds

CQvEString GetSimulatorCardText(int32_t kind)
{
    return CQvEString(IsKnownKind(kind) ? kKinds[kind].text : "Carta desconocida");
}

CQvEString GetSimulatorCardKey(int32_t kind) { return CQvEString(IsKnownKind(kind) ? kKinds[kind].key : ""); }

// --- The card

CQvSimulatorCard::CQvSimulatorCard(int32_t kind, float time, bool active, CQvSoccerTeam* team)
    : m_strName(GetSimulatorCardText(kind)), m_iKind(kind), m_fTimeLeft(time), m_bActive(active), m_pTeam(team)
{
}

void CQvSimulatorCard::ConsumeTime(float step)
{
    m_fTimeLeft -= step;
    if (m_fTimeLeft <= 0.0f)
        m_bActive = false;
}

// --- The card set

bool IsSimulatorCardActive(const SCardSet* set, int32_t kind) { return GetActiveSimulatorCard(set, kind) != nullptr; }

CQvSimulatorCard* GetActiveSimulatorCard(const SCardSet* set, int32_t kind)
{
    const TQvEDArray<CQvSimulatorCard*>* cards = CardsOf(set, kind);
    if (!cards)
        return nullptr;
    for (uint32_t i = 0; i < cards->count; ++i)
        if ((*cards)[i] && (*cards)[i]->IsActive())
            return (*cards)[i];
    return nullptr;
}

bool IsAnySimulatorCardActive(const SCardSet* set)
{
    if (!set)
        return false;
    for (const auto& entry : *set)
        if (GetActiveSimulatorCard(set, entry.first))
            return true;
    return false;
}

int32_t CountSimulatorCardsOfKind(const TQvEDArray<CQvSimulatorCard*>& cards, int32_t kind)
{
    int32_t n = 0;
    for (uint32_t i = 0; i < cards.count; ++i)
        if (cards[i] && cards[i]->GetKind() == kind)
            ++n;
    return n;
}

// --- The team's hand

void CQvSoccerTeam::DeleteCards()
{
    m_mapCardsByKind.clear();
    for (uint32_t i = m_arrCards.count; i-- > 0;)
        delete m_arrCards[i];
    m_arrCards.SetCount(0);
}

void CQvSoccerTeam::CreateCards()
{
    DeleteCards();
    for (int32_t slot = 0; slot < kCardSlots; ++slot)
    {
        m_afCardValue[slot] = 10.0f;
        m_aiCardCount[slot] = 1;
    }
    // Only a human manager's training plan lengthens the cards: by 30 s in the
    // halves of normal time, 10 s in extra time.
    const CQvCamp* camp = g_pCamp;
    const bool human = camp && (camp->GetHumanTeam(0) == this || camp->GetHumanTeam(1) == this);
    if (human && m_pEquipo)
    {
        const int32_t period = g_pQvnSimMain ? g_pQvnSimMain->m_iPeriod : 0;
        const float bonus = period == 0 || period == 1 ? 30.0f : 10.0f;
        for (int32_t kind = 0; kind < CARD_KIND_COUNT; ++kind)
            if (m_pEquipo->m_tEntrenamientoColectivo.GetNumCartas(kind) != 0)
                m_afCardValue[CardSlotOfKind(kind)] += bonus;
    }

    auto create = [this](int32_t kind, auto make) {
        const int32_t slot = CardSlotOfKind(kind);
        for (int32_t n = 0; n < m_aiCardCount[slot]; ++n)
            m_arrCards.Append(make(kind, m_afCardValue[slot]));
    };
    auto plain = [this](int32_t kind, float time) -> CQvSimulatorCard* {
        return new CQvSimulatorCard(kind, time, false, this);
    };
    for (int32_t kind : {0, 2, 4, 5, 6, 8, 9})
        create(kind, plain);
    create(CARD_PRESS,
           [this](int32_t kind, float time) -> CQvSimulatorCard* { return new CQvPressCard(kind, time, false, this); });
    create(CARD_BULLET_TIME, [this](int32_t kind, float time) -> CQvSimulatorCard* {
        return new CQvBulletTimeCard(kind, time, false, this);
    });
    create(CARD_SIDE_PLAY, [this](int32_t kind, float time) -> CQvSimulatorCard* {
        return new CQvSidePlayCard(kind, time, false, this);
    });

    for (int32_t kind = 0; kind < CARD_KIND_COUNT; ++kind)
    {
        if (CountSimulatorCardsOfKind(m_arrCards, kind) <= 0)
            continue;
        TQvEDArray<CQvSimulatorCard*>& cards = m_mapCardsByKind[kind];
        for (uint32_t i = 0; i < m_arrCards.count; ++i)
            if (m_arrCards[i]->GetKind() == kind)
                cards.Append(m_arrCards[i]);
    }
}

void CQvSoccerTeam::ActivateCard(int32_t kind)
{
    // A kind not held, or with every card in play or spent, changes nothing.
    const auto it = m_mapCardsByKind.find(kind);
    if (it == m_mapCardsByKind.end())
        return;
    CQvSimulatorCard* card = nullptr;
    for (uint32_t i = 0; i < it->second.count && !card; ++i)
        if (it->second[i] && !it->second[i]->IsActive())
            card = it->second[i];
    if (!card)
        return;
    {
        // Only the orders waiting for a kick are cancelled.
        Lock lock(*this);
        if (HasPendingKickMessage())
        {
            auto cancel = [](std::list<SQueuedMessage>& messages) {
                for (SQueuedMessage& m : messages)
                    if (m.IsKickMessage())
                        m.m_iKind = SQueuedMessage::kCancelled;
            };
            for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
                if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i])
                    cancel(p->m_lstQueuedMessages);
            cancel(m_lstQueuedMessages);
        }
    }
    card->SetActive(true);
}

void CQvSoccerTeam::DeactivateCard(int32_t kind)
{
    if (CQvSimulatorCard* card = GetActiveSimulatorCard(&m_mapCardsByKind, kind))
    {
        card->SetActive(false);
        card->Deactivate();
    }
}

float CQvSoccerTeam::GetCardTime(int32_t kind) const
{
    const TQvEDArray<CQvSimulatorCard*>* cards = CardsOf(&m_mapCardsByKind, kind);
    return cards && cards->count && (*cards)[0] ? (*cards)[0]->GetTimeLeft() : 0.0f;
}

std::map<int32_t, float> CQvSoccerTeam::GetActiveCardTimes() const
{
    std::map<int32_t, float> out;
    for (const auto& entry : m_mapCardsByKind)
        if (const CQvSimulatorCard* card = GetActiveSimulatorCard(&m_mapCardsByKind, entry.first))
            out[entry.first] = card->GetTimeLeft();
    return out;
}

bool CQvSoccerTeam::IsCardActive(int32_t kind) const { return IsSimulatorCardActive(&m_mapCardsByKind, kind); }

void CQvSoccerTeam::UpdateCards(float dt)
{
    // Cards neither run nor lose time while play is stopped or the ball is out.
    if (m_mapCardsByKind.empty() || !QvBallIsPlaying())
        return;
    const CQvCamp* camp = g_pCamp;
    if (!g_pBall || !camp || !camp->m_pCorners)
        return;
    const CQvEVector3 ball = g_pBall->GetPosition();
    if (!camp->IsInsidePitch(ball.x, ball.y, ball.z))
        return;
    for (auto& entry : m_mapCardsByKind)
    {
        TQvEDArray<CQvSimulatorCard*>& cards = entry.second;
        for (uint32_t i = 0; i < cards.count;)
        {
            CQvSimulatorCard* card = cards[i];
            if (!card || !card->IsActive())
            {
                ++i;
                continue;
            }
            card->Update();
            card->ConsumeTime(entry.first == CARD_BULLET_TIME ? dt / kBulletTimeStepDivisor : dt);
            if (card->GetTimeLeft() > 0.0f)
            {
                ++i;
                continue;
            }
            // Used up: out of the set for good; the team keeps the object.
            cards.RemoveAt(i, false);
            if (CQvScoreBoard* board = g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr)
                board->RefreshCard(entry.first, this);
            card->Deactivate();
        }
    }
}

// --- Who controls the ball

CQvSoccerPlayer* CQvSoccerTeam::FindBallController() const
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i]; p && p->IsControllingBall())
            return p;
    return nullptr;
}

namespace {

// Whether the text holds "ontrol" in any case (the data writes "CONTROL").
bool MentionsControl(const char* text)
{
    static const char kWord[] = "ontrol";
    if (!text)
        return false;
    const size_t n = std::strlen(text), m = sizeof(kWord) - 1;
    for (size_t i = 0; i + m <= n; ++i)
    {
        size_t k = 0;
        while (k < m && std::tolower(static_cast<unsigned char>(text[i + k])) == kWord[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

} // namespace

bool CQvSoccerPlayer::IsControllingBall() const
{
    const CQvEAnimQueue& queue = m_tAnimQueue;
    const CQvEAnimListResource* list = queue.m_pList;
    if (!list || !queue.m_arrPlays.count)
        return false;
    const CQvEAnimPlay* step = &queue.m_arrPlays[queue.m_arrPlays.count - 1];
    for (uint32_t i = 0; i < queue.m_arrPlays.count; ++i)
        if (queue.m_arrPlays[i].m_bUsed)
        {
            step = &queue.m_arrPlays[i];
            break;
        }
    const uint32_t entry = step->m_auWords[0];
    if (entry >= list->m_arrAnims.count)
        return false;
    const CQvEAnimListResource::Anim& anim = list->m_arrAnims[entry];
    if (MentionsControl(anim.m_Filename.c_str()))
        return true;
    for (uint32_t i = 0; i < anim.m_arrLabels.count; ++i)
        if (MentionsControl(anim.m_arrLabels[i].c_str()))
            return true;
    return false;
}
