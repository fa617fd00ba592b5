#pragma once
// The collective-training screen: the club's plan as ten session places and
// the cards the manager can still play: one normal card for each of the days
// before today the plan may use, and the extra cards, without a date. A card
// dropped on a place assigns a session there; a session dropped on another
// place moves (the two places exchange dates); dropped back on a card of its
// kind, or outside every table, the place is free again. The plan is the
// club's; on entry its sessions are moved onto the days the cards stand for.
#include "core/QvEDArray.h"
#include "core/QvnScreenName.h"
#include "gamedata/QvnDate.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvnEntrenamientoColectivo;
class CQvnEquipo;
class CQvnScrEntrenamientoColectivo;
class CQvnTablaManager;
class CQvnUITabla;

// A card: a normal one tied to a date, or an extra one (no date) that is used or not.
class CQvnUIEntrenamientoSesionDescriptor : public CQvnUITablaDescriptor
{
public:
    // A normal card of the date.
    CQvnUIEntrenamientoSesionDescriptor(const CQvnDate& fecha, CQvnEquipo* equipo,
                                        CQvnScrEntrenamientoColectivo* screen);
    // An extra card: its used flag is the screen's entry at that index.
    CQvnUIEntrenamientoSesionDescriptor(uint32_t extra, CQvnEquipo* equipo, CQvnScrEntrenamientoColectivo* screen);
    const char* GetClassName() const override { return "CQvnUIEntrenamientoSesionDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 106.0f,
                                              .m_fHeight = 89.0f,
                                              .m_fFilaHeight = 89.0f,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override { return 1; }
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    // An extra card while unused; a normal card while no place holds its date.
    bool CanDrag() override;
    // A session of the card's kind brought back: its place is free again.
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    // Extra or not, used or not, then the date's day, weekday and place from the oldest (0 for an extra card).
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    bool IsUsed() const;
    void SetUsed(bool used);
    void BindRow();

    CQvnEquipo* m_pEquipo;
    CQvnScrEntrenamientoColectivo* m_pScreen;
    CQvnDate m_tFecha;
    bool m_bExtra;
    uint32_t m_uExtra = 0;
};

// A place of the plan.
class CQvnUIEntrenamientoColectivoDescriptor : public CQvnUITablaDescriptor
{
public:
    CQvnUIEntrenamientoColectivoDescriptor(int32_t plaza, CQvnEquipo* equipo, CQvnScrEntrenamientoColectivo* screen);
    const char* GetClassName() const override { return "CQvnUIEntrenamientoColectivoDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 142.0f,
                                              .m_fHeight = 120.0f,
                                              .m_fFilaHeight = 120.0f,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true,
                                              .m_bReturnOnFailedDrop = false};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override { return 1; }
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    // While a session is assigned here.
    bool CanDrag() override;
    // Released outside every table: the place is free again.
    void OnRowRemoved(uint32_t row) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t, const SRowObject*) override { return true; }
    // Extra or not, assigned or not, then the date's day, weekday and place among the cards' dates.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    void BindRow();

    CQvnEquipo* m_pEquipo;
    int32_t m_iPlaza;
    CQvnScrEntrenamientoColectivo* m_pScreen;
};

class CQvnScrEntrenamientoColectivo : public CQvnUIScreen
{
public:
    static constexpr int32_t kNumPlazas = 10;

    CQvnScrEntrenamientoColectivo() : CQvnUIScreen(QvnScreenName::kEntrenamientoColectivo) {}

    void Init() override;
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 1; }
    // The fitness coach chooses the plan for the coming match by himself.
    void RunAutomatedTask(CQvnUser* user) override;

    // The cards show the plan again (user data: the screen).
    static void OnCartasCambiadas(CQvEUIElement* table, void* screen);
    // An extra session left the plan: the first used extra card is free again (user data: the screen).
    static void OnSesionExtraLiberada(CQvEUIElement* table, void* screen);

    // The number of normal cards: the sessions available less the extra ones.
    uint32_t GetNumNormales() const { return m_arrFechas.count; }
    // The 1-based place of the date among the cards' dates (yesterday first); 0 when it is none of them.
    uint32_t GetPosicionFecha(const CQvnDate& fecha) const;
    // Whether a place of the plan holds the date.
    bool PlanHoldsDate(const CQvnDate& fecha) const;
    // The club's plan, its lists of dates and extra flags long enough for every place.
    CQvnEntrenamientoColectivo* GetPlan() const;

    TQvEDArray<CQvnUITabla*> m_arrTablasCartas;
    TQvEDArray<CQvnUITabla*> m_arrTablasSesiones;
    CQvnTablaManager* m_pManager = nullptr;
    TQvEDArray<CQvnDate> m_arrFechas;
    TQvEDArray<bool> m_arrExtrasUsados;

private:
    // The plan's sessions moved onto the cards' dates, the extra cards marked.
    void RedatePlan(CQvnEntrenamientoColectivo& plan);
    void SyncCartas();
};
