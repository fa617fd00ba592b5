#pragma once
// The new-game screen: the human managers each take a club and a manager
// profile before the first day. Challenge mode offers a few clubs of the
// lowest divisions by season objective, manager mode every league club by
// country, division and group, ten a page; the clubs stand in two columns
// of cards and are dragged into up to ten player slots. Continue makes one
// manager per filled slot; back returns to the title.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvnEquipo;
class CQvnScrNuevaPartida;
class CQvnTablaManager;
class CQvnUIBoxButton;
class CQvnUIBoxFilter;
class CQvnUITabla;

// A column of club cards: the manager-mode or the challenge list of one side, five to a page.
class CQvnUISelEquipoDescriptor : public CQvnUITablaDescriptor
{
public:
    CQvnUISelEquipoDescriptor(const TQvEDArray<CQvnEquipo*>& managerList, const TQvEDArray<CQvnEquipo*>& challengeList,
                              CQvnScrNuevaPartida* screen, bool left);
    ~CQvnUISelEquipoDescriptor() override;

    const char* GetClassName() const override { return "CQvnUISelEquipoDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 568.0f,
                                              .m_fHeight = 812.0f,
                                              .m_fFilaHeight = 136.0f,
                                              .m_fFilaSpacing = 32.0f,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Hidden,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    CQvEVector2 GetPadding() override { return CQvEVector2(0.0f, 0.0f); }
    uint32_t GetNumFilas() override;
    // Binds the row to its club under "Equipo" when the fill made its "selector_equipo" (both layers).
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    bool CanDragRow(uint32_t row) override;
    // A slot's club dropped on the row: the row's club takes its slot.
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    const TQvEDArray<CQvnEquipo*>& CurrentList() const;
    // The club a row of the current page stands for; null past the list.
    CQvnEquipo* RowClub(uint32_t row) const;

    TQvEDArray<CQvnEquipo*> m_arrManager;
    TQvEDArray<CQvnEquipo*> m_arrChallenge;
    CQvnScrNuevaPartida* m_pScreen;
    bool m_bLeft;
};

// One player slot: the club chosen for it, dragged out to free the slot.
class CQvnUISlotEquipoDescriptor : public CQvnUITablaDescriptor
{
public:
    CQvnUISlotEquipoDescriptor(CQvnScrNuevaPartida* screen, uint32_t slot);

    const char* GetClassName() const override { return "CQvnUISlotEquipoDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 410.0f,
                                              .m_fHeight = 74.0f,
                                              .m_fFilaHeight = 91.0f,
                                              .m_eHover = EQvnTablaHover::Hidden,
                                              .m_bReturnOnFailedDrop = false};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    CQvEVector2 GetContentSize() override { return CQvEVector2(410.0f, 74.0f); }
    uint32_t GetNumFilas() override { return 1; }
    // The slot takes what the screen changed (a cancel, a swap, a mode change) before its fill shows it.
    void FillRow(uint32_t row, CQvEUIElement* element, bool isBackground) override;
    // Binding a slot row: its club under "EquipoElegido", the profile's name, the screen's slot team.
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    bool CanDrag() override;
    bool IsRowDropTarget(uint32_t row) override;
    // Dragged out of every table: the slot is freed.
    void OnRowRemoved(uint32_t row) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool DropOnTable(const SRowObject* entry) override { return DropOnRow(0, entry); }
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnTable(const SRowObject* entry) override { return CanDropOnRow(0, entry); }
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // The screen's changes for this slot: a cancelled choice, a swap, a reload of every slot.
    void TakeScreenState();

    bool m_bEmpty = true;
    CQvnScrNuevaPartida* m_pScreen;
    CQvnEquipo* m_pEquipo = nullptr;
    uint32_t m_uSlot;
};

class CQvnScrNuevaPartida : public CQvnUIScreen
{
public:
    static constexpr uint32_t kSlotTables = 10;
    static constexpr uint32_t kPageRows = 5;
    // Objective lists: promotion, quiet season, avoiding relegation, each left and right.
    static constexpr uint32_t kChallengeLists = 6;

    CQvnScrNuevaPartida();
    ~CQvnScrNuevaPartida() override;

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    void OnScreenContinue() override;
    bool OnBackKey() override;

    // --- the lists ---
    // Mode 0 the league filter's clubs, strongest first; 1 to 3 the objectives promotion, quiet season and
    // avoiding relegation (at most two clubs a country, drawn). Dealt alternately to the left and the right.
    void BuildList(int32_t mode, const TQvEDArray<CQvnEquipo*>& source, TQvEDArray<CQvnEquipo*>& left,
                   TQvEDArray<CQvnEquipo*>& right);
    // The clubs of a country, division and group (the third division, split in groups), strongest by
    // `quality` first.
    static void FilterClubs(const TQvEDArray<CQvnEquipo*>& source, int32_t country, int32_t division, int32_t group,
                            const std::function<float(CQvnEquipo*)>& quality, TQvEDArray<CQvnEquipo*>& out);
    // Per country in order, up to two clubs of the objective drawn from its lowest division (the third where
    // `hasThirdDivision` says the country's league has one, else the second), `draw` giving the generator's
    // values.
    static void DrawChallengeClubs(const TQvEDArray<CQvnEquipo*>& source, int32_t objective,
                                   const std::vector<int32_t>& countries,
                                   const std::function<bool(int32_t)>& hasThirdDivision,
                                   const std::function<int32_t(CQvnEquipo*)>& objectiveOf,
                                   const std::function<uint32_t()>& draw, TQvEDArray<CQvnEquipo*>& out);
    static void Deal(const TQvEDArray<CQvnEquipo*>& clubs, TQvEDArray<CQvnEquipo*>& left,
                     TQvEDArray<CQvnEquipo*>& right);

    // --- slots ---
    uint32_t GetMaxUsers() const { return m_arrSlotTeams.count; }
    uint32_t CountFilledSlots() const;
    bool AnySlotFilled() const;
    // The slot's team, null for a free slot or one out of range.
    CQvnEquipo* GetSlotTeam(uint32_t slot) const
    {
        return slot < m_arrSlotTeams.count ? m_arrSlotTeams[slot] : nullptr;
    }
    void SetSlotTeam(uint32_t slot, CQvnEquipo* club);
    const CQvEString& GetSlotProfile(uint32_t slot) const;
    void SetSlotProfile(uint32_t slot, const CQvEString& uuid);
    // The club is in one of the slots.
    bool IsInSlot(const CQvnEquipo* club) const;
    bool IsSurprise(const CQvnEquipo* club) const { return club && club == m_pSurpriseTeam; }

    // --- the handlers' bodies ---
    void Refresh();
    void SyncSlotTables();
    void UpdatePageButtons();
    void PageDown();
    void PageUp();
    void OnLeagueFilterChanged();
    void OnObjectiveFilterChanged();
    void SetMode(bool challenge);
    void OnClubInSlot(CQvEUIElement* table);
    void OnClubRemoved();
    void LaunchProfileManager();
    void OnProfileSelected(CQvEUIElement* sender);
    void OnProfileClosed();

    static void OnLeagueFilterEvent(CQvEUIElement* sender, void* screen);
    static void OnObjectiveFilterEvent(CQvEUIElement* sender, void* screen);
    static void OnDesafioClick(CQvEUIElement* sender, void* screen);
    static void OnManagerClick(CQvEUIElement* sender, void* screen);
    static void OnPrevPageClick(CQvEUIElement* sender, void* screen);
    static void OnNextPageClick(CQvEUIElement* sender, void* screen);
    static void OnBackClick(CQvEUIElement* sender, void* screen);
    static void OnSwapEvent(CQvEUIElement* sender, void* screen);
    static void OnClubInSlotEvent(CQvEUIElement* sender, void* screen);
    static void OnClubRemovedEvent(CQvEUIElement* sender, void* screen);
    static void OnProfileSelectedEvent(CQvEUIElement* sender, void* screen);
    static void OnProfileCloseEvent(CQvEUIElement* sender, void* screen);

    TQvEDArray<CQvEString> m_arrSlotProfiles;
    TQvEDArray<CQvnEquipo*> m_arrSlotTeams;
    int32_t m_iCancelledSlot = -1;
    bool m_bProfileWait = false;
    bool m_bSwapPending = false;
    bool m_bDesafio = true;
    bool m_bReloadSlots = false;
    uint32_t m_uPage = 0;
    TQvEDArray<CQvnEquipo*> m_arrLeagueTeams;
    TQvEDArray<CQvnEquipo*> m_aChallengeLists[kChallengeLists];
    CQvnUITabla* m_apTeamTables[2] = {nullptr, nullptr};
    CQvnUITabla* m_apSlotTables[kSlotTables] = {};
    CQvnTablaManager* m_pTablaManager = nullptr;
    TQvEDArray<CQvnUITabla*> m_arrSlotTableList;
    CQvEUIElementRef m_tProfileManager;
    CQvnUIBoxButton* m_pBtnPrev = nullptr;
    CQvnUIBoxButton* m_pBtnNext = nullptr;
    CQvnUIBoxButton* m_pBtnDesafio = nullptr;
    CQvnUIBoxButton* m_pBtnManager = nullptr;
    uint32_t m_uFilteredCount = 0;
    CQvEUIElement* m_pLeagueFilter = nullptr;
    CQvnUIBoxFilter* m_pObjectiveFilter = nullptr;
    // Stands for a club drawn at random (id -1); made by Init, owned by the screen.
    CQvnEquipo* m_pSurpriseTeam = nullptr;

private:
    void DeleteSurpriseTeam();
    void CloseProfileManager();
    // An element the Lua half must have built; its absence is reported once a run.
    CQvEUIElement* FindBuilt(const char* name);
    CQvnUISelEquipoDescriptor* TeamDescriptor(uint32_t side) const;
};
