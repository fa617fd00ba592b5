#pragma once
// The set-piece takers screen: the squad in two tables (the starters and the
// rest) and, for each of the six kinds of set piece, a row of five one-player
// slots. A player dragged from the squad onto a kind becomes its next taker
// (or the taker of the slot he lands on); takers of one kind swap places by
// dragging between their slots; one dragged out and released outside every
// table stops taking them, the takers after him moving up.
#include "core/QvEDArray.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptorAlineacionModular.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnTablaManager;
class CQvnUITabla;

// A squad table: the starters, or the players from line-up index 11 on. Its
// rows are only dragged out of it.
class CQvnUITiradoresDescriptor : public CQvnUITablaDescriptorAlineacionModular
{
public:
    CQvnUITiradoresDescriptor(CQvnEquipo* equipo, bool titulares);
    const char* GetClassName() const override { return "CQvnUITiradoresDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 765.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    float GetHeight() override { return m_bTitulares ? 444.0f : 380.0f; }
    bool IsRowDropTarget(uint32_t) override { return false; }
    // The column sort of the player tables, then every row bound again as "Tirador".
    void Sort(const CQvEString& field, int32_t mode) override;
    bool DropOnRow(uint32_t, const SRowObject*) override { return true; }
    bool DropOnTable(const SRowObject*) override { return true; }
    bool CanDropOnRow(uint32_t, const SRowObject*) override { return false; }

    // Every row bound to its player as "Tirador".
    void BindAllRows();

    bool m_bTitulares;
};

// One slot: place `plaza` (0 to 4) of a kind's takers.
class CQvnUILanzamientosDescriptor : public CQvnUITablaDescriptor
{
public:
    // The row's object: the slot's taker and his kind.
    struct SLanzador
    {
        CQvnJugador* jugador = nullptr;
        int32_t tipo = 0;
    };

    CQvnUILanzamientosDescriptor(int32_t tipo, CQvnEquipo* equipo, int32_t plaza);
    const char* GetClassName() const override { return "CQvnUILanzamientosDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 127.0f,
                                              .m_fHeight = 106.0f,
                                              .m_fFilaHeight = 106.0f,
                                              .m_eHover = EQvnTablaHover::Hidden,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true,
                                              .m_bReturnOnFailedDrop = false};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override { return 1; }
    // The binding follows the club's takers before the row is filled.
    void FillRow(uint32_t row, CQvEUIElement* element, bool isBackground) override;
    // While the slot holds a taker.
    bool CanDrag() override;
    // Dragged out of every table: the taker stops taking this kind.
    void OnRowRemoved(uint32_t row) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool DropOnTable(const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnTable(const SRowObject* entry) override;
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // The row record's taker from the club, the row bound to it as "Lanzador" (to none for an empty slot).
    void BindRow(uint32_t row);
    // The player an item carries: a squad row's, or a slot's taker.
    static CQvnJugador* ItemPlayer(const SRowObject* entry);
    uint32_t NumLanzadores() const;
    CQvnJugador* Lanzador() const;

    CQvnEquipo* m_pEquipo;
    int32_t m_iTipo;
    int32_t m_iPlaza;
    SLanzador m_tFila;

private:
    // A slot's item of this very kind.
    bool IsSameKindSlot(const SRowObject* entry) const;
    // The table element tells the screen: its attribute "titularidad" and the event.
    void Raise(const char* event, CQvnJugador* jugador, bool withTitularidad);
};

class CQvnScrTiradores : public CQvnUIScreen
{
public:
    static constexpr int32_t kKinds = 6;
    static constexpr int32_t kPlaces = 5;

    CQvnScrTiradores();
    ~CQvnScrTiradores() override = default;

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    int32_t GetCategory() const override { return 0; }
    // The staff choose the takers.
    void RunAutomatedTask(CQvnUser* user) override;

    // A slot table's "fila_insertada" and "fila_borrada" (sender: the slot table; user data: the screen).
    static void OnTakersChanged(CQvEUIElement* sender, void* screen);

    CQvnTablaManager* GetTablaManager() const { return m_pTablaManager; }
    CQvnUITabla* GetTablaPlantilla() const { return m_pTablaPlantilla; }
    CQvnUITabla* GetTablaTitulares() const { return m_pTablaTitulares; }
    CQvnUITabla* GetSlot(int32_t kind, int32_t place) const;

private:
    CQvnUITabla* m_pTablaPlantilla = nullptr;
    CQvnUITabla* m_pTablaTitulares = nullptr;
    TQvEDArray<TQvEDArray<CQvnUITabla*>> m_arrSlots;
    CQvnTablaManager* m_pTablaManager = nullptr;
    CQvEUIElement* m_apSecciones[kKinds] = {};
};
