#pragma once
// The manager-offers screen: at the turn of the season (and every day a
// manager has no club) computer clubs whose strength matches his level offer
// him their job, and his own club may want to keep him. The offers and his
// club stand in two lists; he drags the club he wants into the slot and
// continues to take it (or to stay). With no offer and no wish to keep him he
// continues with the slot empty and is left without a club.
#include <cstdint>
#include <functional>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvnEquipo;
class CQvnScrOfertasManager;
class CQvnTablaManager;
class CQvnUITabla;
class CQvnUser;

// A list of clubs: the offers (mode 0) or the manager's current club (mode 1). A club is dragged into
// the slot; the slot's club dropped on a row takes that row's club instead.
class CQvnUISelOfertaDescriptor : public CQvnUITablaDescriptor
{
public:
    CQvnUISelOfertaDescriptor(int32_t mode, const TQvEDArray<CQvnEquipo*>& list, CQvnScrOfertasManager* screen);
    ~CQvnUISelOfertaDescriptor() override;

    const char* GetClassName() const override { return "CQvnUISelOfertaDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 568.0f,
                                              .m_fFilaHeight = 136.0f,
                                              .m_fFilaSpacing = 10.0f,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Hidden,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    float GetHeight() override { return m_iMode == 1 ? 136.0f : 429.0f; }
    CQvEVector2 GetContentSize() override { return CQvEVector2(568.0f, GetHeight()); }
    uint32_t GetNumFilas() override { return m_arrEquipos.count; }
    // A row of the list whose club is not the one in the slot.
    bool CanDragRow(uint32_t row) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    // The club's shield in the row's "escudo".
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    // The club (nil past the list), then whether the row can be dragged.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    CQvnEquipo* RowClub(uint32_t row) const { return row < m_arrEquipos.count ? m_arrEquipos[row] : nullptr; }

    TQvEDArray<CQvnEquipo*> m_arrEquipos;
    CQvnScrOfertasManager* m_pScreen;
    int32_t m_iMode;
};

// The one-row slot of the club chosen.
class CQvnUISlotOfertaDescriptor : public CQvnUITablaDescriptor
{
public:
    explicit CQvnUISlotOfertaDescriptor(CQvnScrOfertasManager* screen);

    const char* GetClassName() const override { return "CQvnUISlotOfertaDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 410.0f,
                                              .m_fHeight = 74.0f,
                                              .m_fFilaHeight = 91.0f,
                                              .m_eHover = EQvnTablaHover::Hidden,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true,
                                              .m_bReturnOnFailedDrop = false};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    CQvEVector2 GetContentSize() override { return CQvEVector2(342.0f, 91.0f); }
    uint32_t GetNumFilas() override { return 1; }
    // The slot takes the screen's chosen club before the fill shows it.
    void FillRow(uint32_t row, CQvEUIElement* element, bool isBackground) override;
    // The row (not its drag copy) bound to the chosen club under "EquipoElegido"; its shield in "escudo".
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    bool CanDrag() override { return !m_bEmpty; }
    // Dragged out of every table: the slot is emptied.
    void OnRowRemoved(uint32_t row) override;
    // A club of the lists dropped on the slot (its row or its table) takes it.
    bool DropOnTable(const SRowObject* entry) override;
    bool CanDropOnTable(const SRowObject* entry) override;
    bool DropOnRow(uint32_t, const SRowObject* entry) override { return DropOnTable(entry); }
    bool CanDropOnRow(uint32_t, const SRowObject* entry) override { return CanDropOnTable(entry); }
    // Empty, false, 1, the club (nil), the manager's profile name, no club or the surprise, no club.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    CQvnScrOfertasManager* m_pScreen;
    CQvnEquipo* m_pEquipo = nullptr;
    bool m_bEmpty = true;
};

class CQvnScrOfertasManager : public CQvnUIScreen
{
public:
    // The tier lists of the draw: home and foreign, each by how the club's tier stands to the target.
    enum ECategory : uint32_t
    {
        CAT_SAME = 0,
        CAT_WEAKER = 1,
        CAT_STRONGER = 2,
        CAT_STRONGER_2 = 3,
        NUM_CATEGORIES = 4
    };
    struct SCandidates
    {
        TQvEDArray<CQvnEquipo*> home[NUM_CATEGORIES];
        TQvEDArray<CQvnEquipo*> foreign[NUM_CATEGORIES];
        ~SCandidates();
    };
    using tDraw = std::function<uint32_t()>;

    CQvnScrOfertasManager();
    ~CQvnScrOfertasManager() override;

    // A new offers event (the "User" of the screen bag) runs the draw; without one the drawn state is
    // built again as it stands.
    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    // Takes the club in the slot (or stays, or is left without a club).
    void OnScreenContinue() override;

    // The candidates of every computer club but the reference one, by its tier against the target tier
    // (the level plus 0.5, cut), for a manager of that level.
    static void BuildCandidates(CQvnEquipo* reference, float level, SCandidates& out);
    // The offer draw over the lists (the clubs drawn leave them): the clubs in draw order; true when the
    // current club keeps the manager.
    static bool DrawOffers(SCandidates& lists, bool withClub, int32_t verdict, float valuation, const tDraw& draw,
                           TQvEDArray<CQvnEquipo*>& offered);
    // The manager may continue: a club in the slot, or nothing at all on offer.
    bool CanContinue() const;

    // The handlers' bodies: the three tables filled again; the continue button follows the slot.
    void SyncTables();
    void OnSlotFilled();
    void OnSlotEmptied();

    CQvEString m_sManager;
    CQvnEquipo* m_pEquipoElegido = nullptr;
    CQvnUser* m_pUser = nullptr;
    CQvnUITabla* m_pTablaOfertas = nullptr;
    CQvnUITabla* m_pTablaActual = nullptr;
    CQvnUITabla* m_pTablaSlot = nullptr;
    CQvnTablaManager* m_pTablaManager = nullptr;
    bool m_bSinEquipo = false;
    TQvEDArray<CQvnEquipo*> m_arrOfertas;
    TQvEDArray<CQvnEquipo*> m_arrSpare;
    CQvEUIElement* m_pPanelActual = nullptr;
    CQvEUIElement* m_pPanelClubes = nullptr;
    // Drawn for the user last read: his club wants to keep him; the club the lists count from.
    bool m_bKeep = false;
    CQvnEquipo* m_pReferencia = nullptr;

private:
    // The user of the bag, his level brought up to date, and the draw.
    void ReadUserAndDraw();
    void Build();
    void EnableContinue(bool enabled);
    static void OnSwapEvent(CQvEUIElement* sender, void* screen);
    static void OnSlotFilledEvent(CQvEUIElement* sender, void* screen);
    static void OnSlotEmptiedEvent(CQvEUIElement* sender, void* screen);
};
