// The line-up tables of the line-up screens: the starters (with the
// demarcation of each line-up index), the substitutes and the players left
// out of the match squad, and a rival's starters. The club's squad order is
// the line-up order; every drop swaps two players in it, under the match's
// rules on the match screens.
#pragma once

#include <cstdint>
#include <utility>

#include "core/QvEDArray.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvnEquipo;
class CQvnJugador;

class CQvnUITablaDescriptorAlineacionModular : public CQvnUITablaDescriptorModularJugs
{
public:
    // `partido`: a line-up screen of a match (in it or just before it).
    CQvnUITablaDescriptorAlineacionModular(CQvnEquipo* equipo, bool partido);
    const char* GetClassName() const override { return "CQvnUITablaDescriptorAlineacionModular"; }
    static constexpr SQvnTablaShape kShape = {
        .m_fWidth = 995.0f, .m_fHeight = 450.0f, .m_fFilaHeight = 37.0f, .m_bDrag = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    CQvEVector2 GetHoverInsetTopLeft() override { return CQvEVector2(93.0f, 0.0f); }
    CQvEVector2 GetHoverAreaOffset() override { return CQvEVector2(93.0f, 0.0f); }
    bool IsRowDropTarget(uint32_t row) override = 0;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override = 0;
    // Any line-up player but the row's own.
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    // The row's player, the club and the player's status for the line-up.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // The rows' types the line-up tables take.
    static bool IsLineupEntry(const SRowObject* entry);

    CQvnEquipo* m_pEquipo;
    bool m_bPartido;

protected:
    // The swap of a drop and the rebinding of both rows; the row's new type
    // is `tipo`. False when the entry is refused or either player is missing.
    bool SwapOnDrop(uint32_t row, const SRowObject* entry, const char* tipo, CQvnJugador*& dragged,
                    CQvnJugador*& replaced);
    // On the screen during a match: the line-up indices of both players and
    // whether one came from the other table, left on the table for the scripts.
    void SetMatchDropAttributes(CQvnJugador* dragged, CQvnJugador* replaced, bool fromOtherTable);
    // The table's value-changed handler learns of the drop.
    void NotifyDrop();
};

class CQvnUITablaDescriptorTitularesModular : public CQvnUITablaDescriptorAlineacionModular
{
public:
    CQvnUITablaDescriptorTitularesModular(CQvnEquipo* equipo, bool partido, bool previo);
    const char* GetClassName() const override { return "CQvnUITablaDescriptorTitularesModular"; }
    static constexpr SQvnTablaShape kShape = {
        .m_fWidth = 990.0f, .m_fHeight = 444.0f, .m_fFilaHeight = 37.0f, .m_bScrollable = true, .m_bDrag = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override;
    CQvnJugador* GetRowItem(uint32_t row) override;
    CQvEVector2 GetHoverInsetTopLeft() override { return CQvEVector2(318.0f, 0.0f); }
    CQvEVector2 GetHoverAreaOffset() override { return CQvEVector2(318.0f, 0.0f); }
    bool IsRowDropTarget(uint32_t) override { return true; }
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    // The demarcation markers of each row, then the proportion bars.
    void OnTablaBuilt(CQvnUITabla* tabla) override;
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // Marks the rows whose demarcation suits a player: his preferred one, his others.
    void HighlightDemarcaciones(int32_t preferida, const TQvEDArray<int32_t>& otras);
    // Refills every row whose player is neither of the two.
    void RefreshRowsExcept(const CQvnJugador* a, const CQvnJugador* b);
    virtual bool HasPositionControls() { return true; }

    // Each row's demarcation name and its marker icon.
    TQvEDArray<std::pair<CQvEUIElement*, CQvEUIElement*>> m_arrMarcadores;
    bool m_bPrevio;

private:
    static void OnMarkerClick(CQvEUIElement* sender, void* descriptor);
    static void OnDemarcacionChosen(CQvEUIElement* window, void* descriptor);
};

class CQvnUITablaDescriptorTitularesRival : public CQvnUITablaDescriptorTitularesModular
{
public:
    CQvnUITablaDescriptorTitularesRival(CQvnEquipo* rival, bool partido);
    const char* GetClassName() const override { return "CQvnUITablaDescriptorTitularesRival"; }
    bool IsRowDropTarget(uint32_t) override { return false; }
    bool HasPositionControls() override { return false; }
};

class CQvnUITablaDescriptorSuplentesModular : public CQvnUITablaDescriptorAlineacionModular
{
public:
    CQvnUITablaDescriptorSuplentesModular(CQvnEquipo* equipo, bool partido, bool previo);
    const char* GetClassName() const override { return "CQvnUITablaDescriptorSuplentesModular"; }
    static constexpr SQvnTablaShape kShape = {
        .m_fWidth = 765.0f, .m_fHeight = 300.0f, .m_fFilaHeight = 37.0f, .m_bScrollable = true, .m_bDrag = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override;
    CQvnJugador* GetRowItem(uint32_t row) override;
    bool IsRowDropTarget(uint32_t) override { return true; }
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    bool m_bPrevio;
};

class CQvnUITablaDescriptorNoConvocadosModular : public CQvnUITablaDescriptorAlineacionModular
{
public:
    CQvnUITablaDescriptorNoConvocadosModular(CQvnEquipo* equipo, bool partido);
    const char* GetClassName() const override { return "CQvnUITablaDescriptorNoConvocadosModular"; }
    static constexpr SQvnTablaShape kShape = {
        .m_fWidth = 765.0f, .m_fHeight = 125.0f, .m_fFilaHeight = 37.0f, .m_bScrollable = true, .m_bDrag = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override;
    CQvnJugador* GetRowItem(uint32_t row) override;
    bool IsRowDropTarget(uint32_t) override { return true; }
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
};
