#pragma once
// The preseason screen: each manager plans his club's friendlies of August,
// five slots on the planner's dates. Four are optional, each with a proposed
// opponent he may keep, change on the club map or remove; the fifth is always
// played, at home. Continuing turns the plan into the calendar's "amistosa"
// fixtures, adding the wanted ones and removing those no longer wanted.
#include <cstdint>

#include "competitions/friendlies/QvnAmistosos.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnEquipo;
class CQvnScrMapaEquipos;

class CQvnScrPretemporada : public CQvnUIScreen
{
public:
    static constexpr uint32_t kSlots = CQvnAmistosos::kNumAmistosos;
    static constexpr uint32_t kHomeSlot = kSlots - 1;

    CQvnScrPretemporada();
    ~CQvnScrPretemporada() override;

    void Init() override { Build(true, true); }
    // The screen's animations are left running when it is left.
    void Reset() override {}
    void OnScreenExit(const tDoneFunction& done) override;
    // Commits the plan.
    void OnScreenContinue() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_map_1200"); }
    bool OnBackKey() override { return false; }

    // The screen from nothing: the first build plans the slots anew, later ones keep them.
    void Build(bool first, bool animate);
    // The plan into the calendar: the wanted friendlies added, the others and the replaced ones removed.
    void Commit();

    void OnSwitchToMap();
    void OnMapTeamChosen();
    void OnMapClosed();
    void OnRemoveFriendly();

    // The slot the Lua half names in the screen's "index"; -1 for none.
    int32_t GetSlotIndex() const;
    CQvnEquipo* GetRival(uint32_t slot) const { return slot < kSlots ? m_tPlanner.m_apRivales[slot] : nullptr; }

    CQvnAmistosos m_tPlanner;
    CQvnScrMapaEquipos* m_pMapa = nullptr;

private:
    // The planner's fixtures: the user's friendly on each slot's date, as the calendar holds it now.
    void FindFriendlies(CQvnEquipo* club);
    static void OnSwitchEvent(CQvEUIElement* sender, void* screen);
    static void OnRemoveEvent(CQvEUIElement* sender, void* screen);
    static void OnMapChosenEvent(CQvEUIElement* sender, void* screen);
    static void OnMapClosedEvent(CQvEUIElement* sender, void* screen);
};
