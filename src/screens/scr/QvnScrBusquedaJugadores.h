#pragma once
// The player-search screen: the manager tells his sporting director what
// kind of player to look for in one of the director's search slots, follows
// the search while it runs, reads its results and keeps a tracking list by
// dragging result rows into the tracking table (and out of it to drop a
// player). The search itself is the club model's: the screen writes the
// criteria into the slot, starts or cancels it and shows what it holds.
// Every element is built anew by each Init; the lasting state is the
// director's (his current slot, each slot's criteria and state, the
// tracked list).
#include <cstdint>
#include <utility>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/scr/QvnScrMercado.h"

class CQvEUICheckBox;
class CQvEUIFrame;
class CQvEUIIcon;
class CQvEUILabel;
class CQvnBusquedaJugadores;
class CQvnEmpleadoDirectorDeportivo;
class CQvnUIBoxButton;
class CQvnUICampoDemarcaciones;
class CQvnUIDropdown;
class CQvnUIPlayerCard;
class CQvnUIShield;
class CQvnUITabla;

// The search's results: rows bound to their players under "JugadorBusqueda";
// they can be dragged into the tracking table, and a click opens nothing.
class CQvnUITablaDescBusquedaJugadores : public CQvnUITablaDescriptorMercado
{
public:
    explicit CQvnUITablaDescBusquedaJugadores(const std::vector<CQvnJugador*>& jugadores);

    const char* GetClassName() const override { return "CQvnUITablaDescBusquedaJugadores"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 1175.0f,
                                              .m_fHeight = 330.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    void OnRowActivate(uint32_t) override {}
    // The leftmost 160 of a row are no row's hover.
    CQvEVector2 GetHoverInsetTopLeft() override { return CQvEVector2(160.0f, 0.0f); }
    CQvEVector2 GetHoverAreaOffset() override { return CQvEVector2(160.0f, 0.0f); }
    // The column's order, then every row bound again to its player.
    void Sort(const CQvEString& field, int32_t mode) override;
};

// The manager's tracking list: rows bound under "JugadorTracking"; a result
// row dropped on it is appended while the list is below the director's
// limit, a tracked row released outside every table leaves the list.
// Every change is copied into the director's own list at once.
class CQvnUITablaDescTracking : public CQvnUITablaDescriptorMercado
{
public:
    CQvnUITablaDescTracking(CQvnEmpleadoDirectorDeportivo* director, CQvEUILabel* title);

    const char* GetClassName() const override { return "CQvnUITablaDescTracking"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 1175.0f,
                                              .m_fHeight = 220.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Shown,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true,
                                              .m_bReturnOnFailedDrop = false};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    void OnRowActivate(uint32_t) override {}
    CQvEVector2 GetHoverInsetTopLeft() override { return CQvEVector2(160.0f, 0.0f); }
    CQvEVector2 GetHoverAreaOffset() override { return CQvEVector2(160.0f, 0.0f); }
    void Sort(const CQvEString& field, int32_t mode) override;
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;

    // A drop on a row inserts as a drop on the table does: the player goes to the end.
    bool IsSwap(uint32_t, const SRowObject*) override { return false; }
    bool CanDropOnRow(uint32_t, const SRowObject* entry) override { return CanDropOnTable(entry); }
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    // A result row while the list is below its limit.
    bool CanDropOnTable(const SRowObject* entry) override;
    // Appends the result row's player unless he is tracked already.
    bool DropOnTable(const SRowObject* entry) override;
    // The row was released outside every table: its player leaves the list.
    void OnRowRemoved(uint32_t row) override;

    // "<count> / <limit>" in the tracking header.
    void UpdateTitle();
    uint32_t GetLimit() const;

private:
    // The director's list becomes the table's.
    void StoreList();

    CQvnEmpleadoDirectorDeportivo* m_pDirector;
    CQvEUIElementRef m_tTitle;
};

class CQvnScrBusquedaJugadores : public CQvnUIScreen
{
public:
    // A criterion option: its text and its (low, high) pair; option 0 of every list stands for any value.
    using SOption = std::pair<CQvEString, std::pair<int32_t, int32_t>>;
    using TOptions = TQvEDArray<SOption>;

    // The six criteria, in the order of the dropdowns and their option lists.
    enum ECriterio : uint32_t
    {
        E_EDAD,
        E_CALIDAD,
        E_POSICION,
        E_DEMARCACION,
        E_VALOR,
        E_TRAIT,
        kNumCriterios
    };
    // The eight check boxes: the scope group (where to search), then the kind group, at most one of them ticked.
    enum ECheck : uint32_t
    {
        E_MY_DIV,
        E_OTHER_DIVS,
        E_OTRAS,
        E_LIBRES,
        E_COMUN,
        E_NO_COMUN,
        E_ULTIMO,
        E_MARKET,
        kNumChecks
    };

    CQvnScrBusquedaJugadores();

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }

    // --- the criteria panel
    // The six option lists and the trait names, as the current texts and the scripts' traits give them.
    void FillOptionLists();
    CQvnUIDropdown* CreateCriterionDropdown(CQvEUIElement* parent, float x, float y, const TOptions& options);
    // Selects, without notifying, the last option of that pair; option 0 when none has it.
    static void SelectOption(CQvnUIDropdown* dropdown, const TOptions& options, int32_t low, int32_t high);
    // The controls' consistency and the search button's state after a change of the element.
    void ValidateCriteria(CQvEUIElement* changed);
    void FillCriteria(const CQvnBusquedaJugadores& slot);
    // The criteria of the panel written into the slot.
    void WriteCriteria(CQvnBusquedaJugadores& slot) const;
    // Whether the criterion (0..5) or the box (0..7) is locked for that director's quality, idle state and
    // the manager's club's division.
    static bool IsCriterionLocked(uint32_t criterio, float calidad, bool idle);
    static bool IsCheckLocked(uint32_t check, float calidad, bool idle, int32_t division);

    // --- the search
    void StartSearch();
    void ConfirmCancelSearch();
    void CancelSearch();
    void SelectSearchTab(CQvEUIElement* tab);
    // The details follow the table's pointed row.
    void ShowSelectedPlayer(CQvnUITabla* tabla);

    // The slot this Init shows (slot 0 when the stored one is past the usable slots); start and cancel act on it.
    uint32_t GetShownSlot() const { return m_uSlot; }
    CQvnBusquedaJugadores* GetShownSearch() const;

    CQvEUIFrame* m_pCriterios = nullptr;
    CQvnUITabla* m_pResultados = nullptr;
    CQvnUITabla* m_pTracking = nullptr;
    CQvnUIBoxButton* m_pBuscar = nullptr;
    CQvnUIPlayerCard* m_pCard = nullptr;
    CQvEUILabel* m_pClubLabel = nullptr;
    CQvnUIShield* m_pClubShield = nullptr;
    CQvnUIDropdown* m_apDropdowns[kNumCriterios] = {};
    TOptions m_aOptions[kNumCriterios];
    TQvEDArray<CQvEString> m_arrTraits;
    CQvEUICheckBox* m_apChecks[kNumChecks] = {};
    CQvEUILabel* m_apCriterioLabels[kNumCriterios] = {};
    CQvEUILabel* m_apCheckLabels[kNumChecks] = {};
    CQvEUIFrame* m_pEstado = nullptr;
    CQvnUICampoDemarcaciones* m_pCampo = nullptr;
    CQvEUIFrame* m_pCampoFrame = nullptr;
    CQvnUIBoxButton* m_apTabs[5] = {};

private:
    CQvnEmpleadoDirectorDeportivo* Director() const;
    void BuildTables(CQvnBusquedaJugadores& search);
    void BuildCriteriaPanel(bool idle, float calidad, int32_t division);
    void BuildStatusLine(const CQvnBusquedaJugadores& search);
    void BuildDetails();
    void BuildSearchPanel(const CQvnBusquedaJugadores& search);

    static void OnCriterionChanged(CQvEUIElement* sender, void* screen);
    static void OnSearchClick(CQvEUIElement* sender, void* screen);
    static void OnCancelClick(CQvEUIElement* sender, void* screen);
    static void OnCancelConfirmed(CQvEUIElement* sender, void* screen);
    static void OnTabClick(CQvEUIElement* sender, void* screen);
    static void OnChangeOver(CQvEUIElement* sender, void* screen);

    uint32_t m_uSlot = 0;
};
