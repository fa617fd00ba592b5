// The tactic cards a team holds during a 3-D match: the card base, the card
// set by kind that the trees, the pass plans and the scoreboard ask, and the
// kinds' texts. The team creates its hand at the start of every period and
// runs the active cards from its update (main thread); the tree jobs only read.
#pragma once

#include <cstdint>
#include <map>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvSoccerTeam;

// Card kinds; 10 stands for no card.
enum ECardKind : int32_t
{
    CARD_AGGRESSIVENESS = 0,
    CARD_PRESS = 1,
    CARD_DIRECT_ASSAULT = 2,
    CARD_SIDE_PLAY = 3,
    CARD_POSSESSION = 4,
    CARD_BETWEEN_THE_LINES = 5,
    CARD_OFFSIDES = 6,
    CARD_BULLET_TIME = 7,
    CARD_CLEAR = 8,
    CARD_TRIANGULATIONS = 9,
    CARD_NONE = 10,
    CARD_KIND_COUNT = 10,
};

class CQvSimulatorCard
{
public:
    // The name is the kind's display text.
    CQvSimulatorCard(int32_t kind, float time, bool active, CQvSoccerTeam* team);
    virtual ~CQvSimulatorCard() = default;
    CQvSimulatorCard(const CQvSimulatorCard&) = delete;
    CQvSimulatorCard& operator=(const CQvSimulatorCard&) = delete;

    // Once per match frame while active (main thread).
    virtual void Update() {}
    // When the card ends, run out or ended early.
    virtual void Deactivate() {}

    float GetTimeLeft() const { return m_fTimeLeft; }
    bool IsActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }
    // Takes the step off the time left; at 0 or below the card is no longer active.
    void ConsumeTime(float step);
    int32_t GetKind() const { return m_iKind; }
    CQvSoccerTeam* GetTeam() const { return m_pTeam; }
    const CQvEString& GetName() const { return m_strName; }

    CQvEString m_strName;
    int32_t m_iKind = CARD_NONE;
    // Seconds; counted down while active.
    float m_fTimeLeft = 0.0f;
    bool m_bActive = false;
    // Not owned.
    CQvSoccerTeam* m_pTeam = nullptr;
};

// The rehearsed-plays card (kind 7).
class CQvBulletTimeCard : public CQvSimulatorCard
{
public:
    using CQvSimulatorCard::CQvSimulatorCard;
    // The first update after a play sets the play up: the pointer centred,
    // the team's orders cancelled, the view on the ball, the play graph
    // rebuilt. Later updates leave the play to the graph's input.
    void Update() override;
    // Hands the planned orders to the players and lets the view go.
    void Deactivate() override;
};

// Kind -> the team's cards of that kind not used up, in the team's order (not owned). A map in kind order whose
// known kinds are also found by their place in a table: the trees ask the set millions of times a match. Every
// change goes through the set, which keeps the table.
class SCardSet
{
public:
    using Cards = TQvEDArray<CQvSimulatorCard*>;
    using Map = std::map<int32_t, Cards>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    SCardSet() = default;
    SCardSet(const SCardSet& other) : m_mapCards(other.m_mapCards) { Reindex(); }
    SCardSet& operator=(const SCardSet& other)
    {
        if (this != &other)
        {
            m_mapCards = other.m_mapCards;
            Reindex();
        }
        return *this;
    }

    Cards& operator[](int32_t kind)
    {
        Cards& cards = m_mapCards[kind];
        if (IsIndexed(kind))
            m_apByKind[kind] = &cards;
        return cards;
    }
    size_t erase(int32_t kind)
    {
        if (IsIndexed(kind))
            m_apByKind[kind] = nullptr;
        return m_mapCards.erase(kind);
    }
    void clear()
    {
        m_mapCards.clear();
        Reindex();
    }
    iterator find(int32_t kind) { return m_mapCards.find(kind); }
    const_iterator find(int32_t kind) const { return m_mapCards.find(kind); }
    iterator begin() { return m_mapCards.begin(); }
    iterator end() { return m_mapCards.end(); }
    const_iterator begin() const { return m_mapCards.begin(); }
    const_iterator end() const { return m_mapCards.end(); }
    bool empty() const { return m_mapCards.empty(); }
    size_t size() const { return m_mapCards.size(); }
    size_t count(int32_t kind) const { return CardsOf(kind) ? 1 : 0; }

    // The kind's cards, or null when the set has no entry for it.
    const Cards* CardsOf(int32_t kind) const
    {
        if (IsIndexed(kind))
            return m_apByKind[kind];
        const auto it = m_mapCards.find(kind);
        return it == m_mapCards.end() ? nullptr : &it->second;
    }

private:
    static constexpr int32_t kIndexed = CARD_NONE + 1;
    static bool IsIndexed(int32_t kind) { return kind >= 0 && kind < kIndexed; }
    void Reindex()
    {
        for (int32_t kind = 0; kind < kIndexed; ++kind)
        {
            const auto it = m_mapCards.find(kind);
            m_apByKind[kind] = it == m_mapCards.end() ? nullptr : &it->second;
        }
    }

    Map m_mapCards;
    // The map's entries of kinds 0 to CARD_NONE (the map's nodes stay where they are).
    Cards* m_apByKind[kIndexed] = {};
};

// The kind's display text ("Carta desconocida" for an unknown kind) and its
// text key (empty for kind 10 and unknown kinds).
CQvEString GetSimulatorCardText(int32_t kind);
CQvEString GetSimulatorCardKey(int32_t kind);

// Reads of a team's card set; a null set holds nothing.
bool IsSimulatorCardActive(const SCardSet* set, int32_t kind);
// The first active card of the kind, or null.
CQvSimulatorCard* GetActiveSimulatorCard(const SCardSet* set, int32_t kind);
bool IsAnySimulatorCardActive(const SCardSet* set);
inline bool HasAnyActiveSimulatorCard(const SCardSet* set) { return IsAnySimulatorCardActive(set); }
int32_t CountSimulatorCardsOfKind(const TQvEDArray<CQvSimulatorCard*>& cards, int32_t kind);

// The slot of m_afCardValue and m_aiCardCount that a kind uses (slot 5 is unused).
inline int32_t CardSlotOfKind(int32_t kind) { return kind < 5 ? kind : kind + 1; }
