#pragma once
// The injuries screen: the injured players of the manager's club, grouped by
// line in squad order, and the grid of treatment places, as many as the club
// can treat at once. A player goes under treatment when his row is dropped on
// a place (or his row's treat action says so) and leaves it when his place is
// dropped outside every table (or its untreat action says so); the places
// show the club's treatment list from the front. The list is the club's.
#include "core/QvEDArray.h"
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/tables/QvnUITablaDescriptorAlineacionModular.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnTablaManager;
class CQvnUITabla;

// The injured of the club: goalkeepers, defenders, midfielders, forwards, each in squad order.
class CQvnUILesionadosDescriptor : public CQvnUITablaDescriptorAlineacionModular
{
public:
    explicit CQvnUILesionadosDescriptor(CQvnEquipo* equipo);
    const char* GetClassName() const override { return "CQvnUILesionadosDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 945.0f,
                                              .m_fHeight = 276.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    bool IsRowDropTarget(uint32_t) override { return false; }
    bool DropOnRow(uint32_t, const SRowObject*) override { return false; }
    bool CanDropOnRow(uint32_t, const SRowObject*) override { return false; }
    // Sorted rows are bound again to their players.
    void Sort(const CQvEString& field, int32_t mode) override;
    CQvnJugador* GetJugador(uint32_t row) { return GetRowItem(row); }

private:
    void BindRows();
};

// One treatment place: the club's treated player at that place of its list, or nobody.
class CQvnUITratadosDescriptor : public CQvnUITablaDescriptor
{
public:
    CQvnUITratadosDescriptor(CQvnEquipo* equipo, uint32_t slot);
    const char* GetClassName() const override { return "CQvnUITratadosDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 144.0f,
                                              .m_fHeight = 124.0f,
                                              .m_fFilaHeight = 124.0f,
                                              .m_eHover = EQvnTablaHover::Hidden,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true,
                                              .m_bReturnOnFailedDrop = false};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override { return 1; }
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    bool CanDrag() override { return GetJugador() != nullptr; }
    // Released outside every table: the place's player leaves the treatment.
    void OnRowRemoved(uint32_t row) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool DropOnTable(const SRowObject* entry) override { return DropOnRow(0, entry); }
    // An injured row, while the list has room and does not hold him.
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    // The place's player (nil for none), then the place.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    CQvnJugador* GetJugador() const;
    void BindRow();

    CQvnEquipo* m_pEquipo;
    uint32_t m_uSlot;
};

class CQvnScrCuidadoLesiones : public CQvnUIScreen
{
public:
    CQvnScrCuidadoLesiones() : CQvnUIScreen(QvnScreenName::kCuidadoLesiones) {}

    void Init() override;
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 2; }
    // The medical team chooses the club's treatments.
    void RunAutomatedTask(CQvnUser* user) override;

    // The handlers of the tables' events (user data: the screen); each shows the list again.
    static void OnTratarLesionado(CQvEUIElement* table, void* screen);
    static void OnDestratarTratado(CQvEUIElement* table, void* screen);
    static void OnFilaInsertada(CQvEUIElement* table, void* screen);

    CQvnUITabla* m_pTablaLesionados = nullptr;
    TQvEDArray<CQvnUITabla*> m_arrTablasTratados;
    CQvnTablaManager* m_pManager = nullptr;
    CQvEUIElement* m_pPanelIzquierdo = nullptr;
    CQvEUIElement* m_pPanelDerecho = nullptr;

private:
    void SyncTablas();
};

// The squad player at the "Titularidad" index the element carries; none for an index outside the squad.
CQvnJugador* QvnJugadorDeTitularidad(const CQvEUIElement* element, CQvnEquipo* equipo);
