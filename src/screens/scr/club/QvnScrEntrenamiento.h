#pragma once
// The training screen: the six individual training groups of the manager's
// club, each a panel of places as many as the fitness coach's quality gives
// it, with a counter of players over places, and the squad in two tables
// (the starting eleven and the rest). Players are dragged from the squad onto
// a place, from group to group, back onto a squad row (swapping with that
// player) or out of every table (out of his group). Group 0 is the
// goalkeepers': a swap never moves a field player into it. The groups are the
// club's; the screen keeps none of them.
#include "core/QvEDArray.h"
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/tables/QvnUITablaDescriptorAlineacionModular.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnTablaManager;
class CQvnUITabla;

// A group's counter: "players/places" in white-grey.
class CQvnUITrainingSlots : public CQvEUIElement
{
public:
    void Init(int32_t capacity);
    void SetCount(int32_t count);

    int32_t m_iCapacidad = 0;
};

// One place of one group: a table of one row while the place is within the
// group's capacity, showing the group's player at that place or nobody.
class CQvnUIEntrenamientoEspecificoDescriptor : public CQvnUITablaDescriptor
{
public:
    CQvnUIEntrenamientoEspecificoDescriptor(int32_t grupo, CQvnEquipo* equipo, uint32_t plaza);
    const char* GetClassName() const override { return "CQvnUIEntrenamientoEspecificoDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 106.0f,
                                              .m_fHeight = 89.0f,
                                              .m_fFilaHeight = 89.0f,
                                              .m_eHover = EQvnTablaHover::Hidden,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true,
                                              .m_bReturnOnFailedDrop = false};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override;
    // The row is bound to the place's player: a goalkeeper or a field player in training.
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    bool CanDrag() override { return GetJugador() != nullptr; }
    // Released outside every table: the place's player leaves the group.
    void OnRowRemoved(uint32_t row) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool DropOnTable(const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnTable(const SRowObject* entry) override;
    // The place's player (nil for none), the place and the group.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // The group's player at this place, or none.
    CQvnJugador* GetJugador() const;
    void BindRow();

    CQvnEquipo* m_pEquipo;
    int32_t m_iGrupo;
    uint32_t m_uPlaza;
};

// A squad table of the training screen: the starters (line-up indexes 0 to 10)
// or the others, each row a goalkeeper or a field player to train.
class CQvnUIPlantillaDescriptor : public CQvnUITablaDescriptorAlineacionModular
{
public:
    CQvnUIPlantillaDescriptor(CQvnEquipo* equipo, bool titulares);
    const char* GetClassName() const override { return "CQvnUIPlantillaDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 765.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Shown,
                                              .m_bDropOnTable = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    float GetHeight() override { return m_bTitulares ? 444.0f : 380.0f; }
    bool IsRowDropTarget(uint32_t) override { return true; }
    // The rows sorted by the column, then bound again.
    void Sort(const CQvEString& field, int32_t mode) override;
    // A place's player dropped on a squad row: out of his group, the row's player in his stead.
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    // Only players coming from a place.
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;

    void BindAllRows();

    bool m_bTitulares;
};

class CQvnScrEntrenamiento : public CQvnUIScreen
{
public:
    static constexpr int32_t kNumGrupos = 6;

    CQvnScrEntrenamiento() : CQvnUIScreen(QvnScreenName::kEntrenamiento) {}

    void Init() override;
    void OnScreenEnter() override { PlayScreenIn(); }
    // The screen leaves; a tooltip still shown goes at once.
    void OnScreenExit(const tDoneFunction& done) override;
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 1; }
    // The fitness coach assigns the club's individual training by himself.
    void RunAutomatedTask(CQvnUser* user) override;

    // A group changed (user data: the screen): every table shows the groups again, the counters count them.
    static void OnTablasCambiadas(CQvEUIElement* table, void* screen);

    CQvnUITabla* m_pTablaTitulares = nullptr;
    CQvnUITabla* m_pTablaOtros = nullptr;
    // Each group's place tables in place order.
    TQvEDArray<TQvEDArray<CQvnUITabla*>> m_arrTablasGrupos;
    CQvnTablaManager* m_pManager = nullptr;
    // By group index.
    CQvnUITrainingSlots* m_apContadores[kNumGrupos] = {};
    CQvEUIElement* m_apPaneles[kNumGrupos] = {};
};

// The group of the player, the last of 0 to 5 that holds him; -1 for none.
int32_t QvnGrupoEntrenamiento(const CQvnEquipo* equipo, const CQvnJugador* jugador);
