// What a table shows and how its rows behave: the table widget and the table
// manager ask its descriptor for sizes, rows and every drag-and-drop answer.
#pragma once

#include <cstdint>
#include <map>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"

class CQvEUIElement;
class CQvnJugador;
class CQvnUITabla;

// The row being dragged: its row type, its bound player and its row index.
struct SQvnDragInfo
{
    CQvEString m_sTipo;
    CQvnJugador* m_pJugador = nullptr;
    int32_t m_iFila = -1;
    CQvnUITabla* m_pTabla = nullptr;
};

class CQvnUITablaDescriptor
{
public:
    CQvnUITablaDescriptor() = default;
    virtual ~CQvnUITablaDescriptor() = default;
    CQvnUITablaDescriptor(const CQvnUITablaDescriptor&) = delete;
    CQvnUITablaDescriptor& operator=(const CQvnUITablaDescriptor&) = delete;

    virtual float GetWidth() { return 0.0f; }
    virtual float GetHeight() { return 0.0f; }
    virtual CQvEVector2 GetContentOffset() { return CQvEVector2(0.0f, 0.0f); }
    virtual CQvEVector2 GetContentSize() { return CQvEVector2(GetWidth(), GetHeight()); }
    virtual CQvEVector2 GetRowOffset() { return CQvEVector2(0.0f, 0.0f); }
    virtual void BuildRowBackgrounds() {}
    virtual uint32_t GetNumFilas() { return 0; }
    virtual float GetRowHeight() { return 30.0f; }
    virtual void UpdateRow(uint32_t /*row*/, CQvEUIElement* /*element*/) {}
    virtual void OnRowEnter(uint32_t /*row*/) {}
    virtual void OnRowExit(uint32_t /*row*/) {}
    virtual bool IsMouseActive() { return false; }
    virtual bool IsDragEnabled() { return false; }
    virtual bool RowsAcceptDrops() { return false; }
    virtual bool FreeSpaceAcceptsDrops() { return false; }
    virtual void OnRowRemoved(uint32_t /*row*/) {}
    virtual bool CanDragRow(uint32_t /*row*/) { return false; }
    virtual bool OnDropOnRow(uint32_t /*row*/, const SQvnDragInfo& /*drag*/) { return false; }
    virtual bool OnDropOnFreeSpace(const SQvnDragInfo& /*drag*/) { return false; }
    virtual bool AcceptsDragOnRow(uint32_t /*row*/, const SQvnDragInfo& /*drag*/) { return false; }
    virtual bool AcceptsDragOnFreeSpace(const SQvnDragInfo& /*drag*/) { return false; }
    virtual bool SnapsBack() { return true; }
    // Pushes the row's Lua fill arguments; answers how many.
    virtual int32_t FillRow(uint32_t /*row*/) { return 0; }

    // Binds a row to an object under a row type name (the drag-and-drop key).
    void SetRowObject(uint32_t row, const char* tipo, CQvnJugador* jugador);
    void ClearRowObject(uint32_t row) { m_mapFilas.erase(row); }
    void ClearRowObjects() { m_mapFilas.clear(); }
    // The row's binding; false when the row is unbound.
    bool GetRowObject(uint32_t row, CQvEString& tipo, CQvnJugador*& jugador) const;
    // Fills a row element with the player's columns.
    void FillPlayerRow(CQvEUIElement* row, CQvnJugador* jugador, uint32_t index, int32_t a, int32_t b);

    // The table element that shows the descriptor, set when the manager makes it.
    CQvnUITabla* m_pTabla = nullptr;

private:
    struct SFila
    {
        CQvEString m_sTipo;
        CQvnJugador* m_pJugador = nullptr;
    };
    std::map<uint32_t, SFila> m_mapFilas;
};

// A player list's descriptor over an array it does not own.
class CQvnUITablaDescriptorModularJugs : public CQvnUITablaDescriptor
{
public:
    CQvnUITablaDescriptorModularJugs(TQvEDArray<CQvnJugador*>& jugadores, const char* nombre, int32_t a, int32_t b);
    uint32_t GetNumFilas() override { return m_rJugadores.count; }
    // The row's player, bound as "Jugador".
    int32_t FillRow(uint32_t row) override;

    TQvEDArray<CQvnJugador*>& m_rJugadores;
    CQvEString m_sNombre;
};
