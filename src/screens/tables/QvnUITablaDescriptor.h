// What a table shows and how its rows behave: the table widget and the table
// manager ask its descriptor for sizes, rows and every drag-and-drop answer;
// the rows' contents come from the Lua scripts, keyed by the class name.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "ui/QvEUIElement.h"

class CQvEUIElement;
class CQvnJugador;
class CQvnUITabla;
class CQvnUITablaDescriptor;
struct CLuaParams;

// One row's binding: the object handed to scripts under its Lua class, and
// where it comes from (a drop target learns the source table through it).
struct SRowObject
{
    CQvEString m_sTypeName;
    void* m_pObject = nullptr;
    CQvnUITablaDescriptor* m_pDescriptor = nullptr;
    uint32_t m_uRow = 0;
};

// Whether a table's rows light up under the pointer.
enum class EQvnTablaHover : uint8_t
{
    AsDrag, // when its rows can be dragged
    Shown,
    Hidden,
};

// What a kind of table fixes once: its size, its rows' height and spacing,
// and whether it selects, scrolls, drags and takes drops. A descriptor whose
// answer changes with its state overrides that question instead.
struct SQvnTablaShape
{
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fFilaHeight = 25.0f;
    float m_fFilaSpacing = 0.0f;
    bool m_bSelection = false;
    bool m_bScrollable = false;
    bool m_bDrag = false;
    EQvnTablaHover m_eHover = EQvnTablaHover::AsDrag;
    bool m_bRowDropTarget = false;
    bool m_bDropOnTable = false;
    bool m_bReturnOnFailedDrop = true;
};

class CQvnUITablaDescriptor
{
public:
    // The columns of a row as they stood when it was filled, for the drag gradients.
    struct SGradientFields
    {
        struct SGradientInfo
        {
            CQvEUIElement* m_pElement = nullptr;
            float m_fBaseX = 0.0f;
            bool m_bFades = true;
        };
        CQvEUIElement* m_pRow = nullptr;
        float m_fPivotX = 0.0f;
        TQvEDArray<SGradientInfo> m_arrInfos;
    };

    CQvnUITablaDescriptor() = default;
    virtual ~CQvnUITablaDescriptor() = default;
    CQvnUITablaDescriptor(const CQvnUITablaDescriptor&) = delete;
    CQvnUITablaDescriptor& operator=(const CQvnUITablaDescriptor&) = delete;

    // The name the scripts keep this table's fill functions under.
    virtual const char* GetClassName() const { return "CQvnUITablaDescriptor"; }

    // The kind's shape, read by the questions below unless they are overridden.
    virtual const SQvnTablaShape& GetShape() const
    {
        static constexpr SQvnTablaShape kDefault;
        return kDefault;
    }
    virtual float GetWidth() { return GetShape().m_fWidth; }
    virtual float GetHeight() { return GetShape().m_fHeight; }
    virtual CQvEVector2 GetContentOffset() { return CQvEVector2(0.0f, 0.0f); }
    virtual CQvEVector2 GetContentSize() { return CQvEVector2(GetWidth(), GetHeight()); }
    virtual CQvEVector2 GetPadding() { return CQvEVector2(0.0f, 0.0f); }
    virtual void OnTablaInit(CQvnUITabla* /*tabla*/) {}
    virtual void OnTablaBuilt(CQvnUITabla* /*tabla*/) {}
    virtual uint32_t GetNumFilas() { return 0; }
    virtual float GetFilaHeight() { return GetShape().m_fFilaHeight; }
    virtual float GetFilaSpacing() { return GetShape().m_fFilaSpacing; }
    virtual void OnRowFilled(uint32_t /*row*/, CQvEUIElement* /*element*/, bool /*isRowFrame*/) {}
    virtual void OnBackgroundFilled(uint32_t row, CQvEUIElement* element) { OnRowFilled(row, element, false); }
    virtual void OnRowFrameFilled(uint32_t row, CQvEUIElement* element) { OnRowFilled(row, element, true); }
    virtual CQvEVector2 GetFilaPosition(uint32_t row);
    virtual void OnRowActivate(uint32_t /*row*/) {}
    virtual void OnRowEnter(uint32_t /*row*/) {}
    virtual void OnRowExit(uint32_t /*row*/) {}
    virtual bool HasSelection() { return GetShape().m_bSelection; }
    virtual CQvEVector2 GetHoverInsetTopLeft() { return CQvEVector2(0.0f, 0.0f); }
    virtual CQvEVector2 GetHoverInsetBottomRight() { return CQvEVector2(0.0f, 0.0f); }
    virtual bool HasHover()
    {
        const EQvnTablaHover hover = GetShape().m_eHover;
        return hover == EQvnTablaHover::AsDrag ? CanDrag() : hover == EQvnTablaHover::Shown;
    }
    virtual CQvEVector2 GetHoverAreaOffset() { return CQvEVector2(0.0f, 0.0f); }
    virtual bool CanDrag() { return GetShape().m_bDrag; }
    virtual bool IsRowDropTarget(uint32_t /*row*/) { return GetShape().m_bRowDropTarget; }
    virtual bool AcceptsDropOnTable() { return GetShape().m_bDropOnTable; }
    virtual void UpdateGradients(uint32_t row, const std::vector<float>& values, const CQvEVector2& point);
    virtual CQvEVector2 GetDragPivot(uint32_t row);
    virtual void Sort(const CQvEString& /*field*/, int32_t /*direction*/) {}
    virtual bool IsScrollable() { return GetShape().m_bScrollable; }
    virtual float GetContentHeight();
    virtual void OnRowRemoved(uint32_t /*row*/) {}
    virtual bool CanDragRow(uint32_t /*row*/) { return true; }
    virtual bool IsSwap(uint32_t /*row*/, const SRowObject* /*entry*/) { return true; }
    virtual void OnDragEnterRow(uint32_t /*row*/, const SRowObject* /*entry*/) {}
    virtual void OnDragEnterTable(const SRowObject* /*entry*/) {}
    virtual void OnDragLeaveRow(uint32_t /*row*/, const SRowObject* /*entry*/) {}
    virtual void OnDragLeaveTable(const SRowObject* /*entry*/) {}
    virtual bool DropOnRow(uint32_t /*row*/, const SRowObject* /*entry*/) { return false; }
    virtual bool DropOnTable(const SRowObject* /*entry*/) { return false; }
    virtual bool CanDropOnRow(uint32_t /*row*/, const SRowObject* /*entry*/) { return false; }
    virtual bool CanDropOnTable(const SRowObject* /*entry*/) { return false; }
    virtual bool ReturnOnFailedDrop() { return GetShape().m_bReturnOnFailedDrop; }
    // Pushes the row's further fill arguments through the call cursor.
    virtual void PushRowArgs(CLuaParams& /*call*/, uint32_t /*row*/) {}
    // The scripts' fill of a row frame (or its background), the headers and the table.
    virtual void FillRow(uint32_t row, CQvEUIElement* element, bool isBackground);
    virtual void FillHeader(CQvnUITabla* tabla);
    virtual void FillTabla(CQvnUITabla* tabla);

    // Binds a row (growing the list with unbound rows to reach it).
    void SetRowObject(uint32_t row, const char* typeName, void* object);
    // The row's binding; null for a row never bound.
    SRowObject* GetRowObject(uint32_t row);
    uint32_t GetNumRowObjects() const { return static_cast<uint32_t>(m_vRowObjects.size()); }
    void ClearRowObjects() { m_vRowObjects.clear(); }
    // Calls the four layout globals the fill scripts read.
    void PushLayoutGlobals();
    // The record of a row's columns, taken after its fill when gradients are on.
    void SetGradientFields(uint32_t row, CQvEUIElement* rowFrame);
    uint32_t GetNumGradientFields() const { return static_cast<uint32_t>(m_vGradients.size()); }

private:
    // UI.TableCall(key, class name), called with the table (and the first row's arguments).
    void CallTableFill(const char* key, CQvnUITabla* tabla, bool withRowArgs);

public:
    std::vector<SGradientFields> m_vGradients;
    std::vector<SRowObject> m_vRowObjects;
    // The table element that shows the descriptor, set by its Init.
    CQvnUITabla* m_pTabla = nullptr;
    bool m_bGradientsEnabled = false;
};

// How the fills hand elements to the scripts (as references that read null
// once the element is gone); installed by the interface bindings.
using QvnElementPusher = void (*)(CLuaParams& call, const CQvEUIElement* element, const char* className);
void QvnSetTablaElementPusher(QvnElementPusher pusher);
// Pushes the element through the installed pusher (nil without one).
void QvnPushTablaElement(CLuaParams& call, const CQvEUIElement* element, const char* className);

// A "modular" table: a header band of 35 above rows 37 high; the mouse
// entering or leaving a row becomes an event on each of the row's cells.
class CQvnUITablaDescriptorModular : public CQvnUITablaDescriptor
{
public:
    const char* GetClassName() const override { return "CQvnUITablaDescriptorModular"; }
    CQvEVector2 GetContentOffset() override { return CQvEVector2(0.0f, 35.0f); }
    CQvEVector2 GetContentSize() override { return CQvEVector2(GetWidth(), GetHeight() - 35.0f); }
    static constexpr SQvnTablaShape kShape = {.m_fFilaHeight = 37.0f};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    void OnRowEnter(uint32_t row) override { RowCellsEvent(row, "OnRowEnter"); }
    void OnRowExit(uint32_t row) override { RowCellsEvent(row, "OnRowExit"); }

private:
    void RowCellsEvent(uint32_t row, const char* event);
};

class CQvnEquipo;
class CQvnUIPropBar;

// A player list's descriptor: the players in display order, each row bound
// to its player for the fills, sorted by a column key, each row's
// demarcation cell kept, and two proportion bars showing how the listed
// players divide over the club's lines.
class CQvnUITablaDescriptorModularJugs : public CQvnUITablaDescriptorModular
{
public:
    // Copies of the list (a club's: its squad, in line-up order).
    CQvnUITablaDescriptorModularJugs(const std::vector<CQvnJugador*>& jugadores, const char* nombre,
                                     bool barraIzquierda, bool barraDerecha);
    CQvnUITablaDescriptorModularJugs(CQvnEquipo* equipo, const char* nombre, bool barraIzquierda, bool barraDerecha);
    CQvnUITablaDescriptorModularJugs(const TQvEDArray<CQvnJugador*>& jugadores, const char* nombre, bool barraIzquierda,
                                     bool barraDerecha);
    // Shows (and sorts) a list its owner keeps filling.
    CQvnUITablaDescriptorModularJugs(TQvEDArray<CQvnJugador*>* mostrados, const char* nombre, bool barraIzquierda,
                                     bool barraDerecha);
    const char* GetClassName() const override { return "CQvnUITablaDescriptorModularJugs"; }
    uint32_t GetNumFilas() override { return m_pRows->count; }
    // The row's player, then further arguments of a subclass; past the rows
    // (the header, an empty table) the current manager's first starter.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;
    virtual CQvnJugador* GetRowItem(uint32_t row) { return row < m_pRows->count ? (*m_pRows)[row] : nullptr; }
    // Orders the players by a column key; then the bars show for "demarcacion" in any mode but 0.
    void Sort(const CQvEString& field, int32_t mode) override;
    // Counts the listed players' lines and adds the proportion bars asked for.
    void OnTablaBuilt(CQvnUITabla* tabla) override;
    // Keeps each row's "demarcacion" cell (null when it has none); the last fill wins.
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    CQvEUIElement* GetDemarcacionCell(uint32_t row) const
    {
        return row < m_arrDemarcaciones.count ? m_arrDemarcaciones[row] : nullptr;
    }

    // The comparators of the player lists: true when a ranks before b.
    // The base order: long name byte by byte, then id.
    static bool SortByName(CQvnJugador* a, CQvnJugador* b);
    // Line ascending, ties by name (the market's and the search's lists).
    static bool SortByPosition(CQvnJugador* a, CQvnJugador* b);
    // Quality descending, ties by reverse name ("calidad" in mode 1).
    static bool SortByQuality(CQvnJugador* a, CQvnJugador* b);
    // The same over the quality his team file gave (the club model's grouping).
    static bool SortByDataQuality(CQvnJugador* a, CQvnJugador* b);
    // The order of a demarcation under "demarcacion" (0 for none or an unknown one).
    static int32_t GetDemarcacionOrder(int32_t demarcacion);
    // Fills the cells of the row that carry the names of the player cells ("label_name", "dorsal", "ve", "ficha",
    // ...) with his data; attributes with their training bonus when asked, coloured by their trend when asked.
    void FillPlayerCells(CQvEUIElement* row, CQvnJugador* player, uint32_t index, bool withModifiers,
                         bool trendColours);
    // The same for a table of any descriptor: without row items (null) an "edit_name" cell is left as it is.
    static void FillPlayerCellsOf(CQvnUITablaDescriptorModularJugs* rowItems, CQvEUIElement* row, CQvnJugador* player,
                                  uint32_t index, bool withModifiers, bool trendColours);

    TQvEDArray<CQvnJugador*> m_arrRows;
    // The rows shown: the own copy, or the owner's list.
    TQvEDArray<CQvnJugador*>* m_pRows = &m_arrRows;
    TQvEDArray<CQvEUIElement*> m_arrDemarcaciones;
    CQvEString m_sNombre;
    // Goalkeepers, defenders, midfielders and forwards listed, as OnTablaBuilt counted them.
    uint32_t m_aPosiciones[4] = {0, 0, 0, 0};
    bool m_bBarraIzquierda = false;
    bool m_bBarraDerecha = false;
    CQvEUIElementRef m_tBarraIzquierda;
    CQvEUIElementRef m_tBarraDerecha;

private:
    void ShowBars(bool show);
};

// Orders players, first what ranks before: the comparator is made strict (a before b only when b is not also before
// a) and the sort is stable, so a comparator that answers true both ways (a script's) never runs off the list and
// players it cannot tell apart keep their order.
void QvnSortPlayersStrict(std::vector<CQvnJugador*>& players,
                          const std::function<bool(CQvnJugador*, CQvnJugador*)>& before);
// A script's verdict that a ranks before b: the global function called with both players as "Jugador"; an error, a
// missing function or an answer other than a true value says no.
bool QvnLuaRanksBefore(const char* function, CQvnJugador* a, CQvnJugador* b);
