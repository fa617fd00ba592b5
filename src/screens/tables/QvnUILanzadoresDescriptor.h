// The shoot-out window's tables: one side's takers in kick order, and the
// side's eligible starters to drag into them.
#pragma once

#include "screens/tables/QvnUITablaDescriptor.h"

class CQvnUIPenaltyWin;

class CQvnUILanzadoresDescriptor : public CQvnUITablaDescriptor
{
public:
    CQvnUILanzadoresDescriptor(bool local, CQvnUIPenaltyWin* window);

    const char* GetClassName() const override { return "CQvnUILanzadoresDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 285.0f,
                                              .m_fFilaHeight = 38.0f,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true,
                                              .m_bReturnOnFailedDrop = false};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    float GetHeight() override;
    CQvEVector2 GetContentOffset() override { return CQvEVector2(12.0f, 32.0f); }
    CQvEVector2 GetContentSize() override { return CQvEVector2(264.0f, 336.0f); }
    CQvEVector2 GetPadding() override;
    void OnTablaInit(CQvnUITabla* tabla) override;
    uint32_t GetNumFilas() override;
    void OnRowFrameFilled(uint32_t row, CQvEUIElement* element) override;
    bool HasHover() override;
    bool CanDrag() override;
    void OnRowRemoved(uint32_t row) override;
    bool CanDragRow(uint32_t row) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool DropOnTable(const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnTable(const SRowObject* entry) override;
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // The kick that a row stands for.
    uint32_t KickOfRow(uint32_t row) const;
    const char* TipoLanzador() const { return m_bLocal ? "LanzadorLocal" : "LanzadorVisitante"; }
    const char* TipoTitular() const { return m_bLocal ? "TitularLocal" : "TitularVisitante"; }

    CQvnUIPenaltyWin* m_pWindow;
    bool m_bLocal;

private:
    TQvEDArray<CQvnJugador*>& Lista();
    void RaiseRefillFila(int32_t sourceRow);
};

class CQvnUITitularesLanzadoresDescriptor : public CQvnUITablaDescriptorModularJugs
{
public:
    CQvnUITitularesLanzadoresDescriptor(bool local, CQvnUIPenaltyWin* window);

    const char* GetClassName() const override { return "CQvnUITitularesLanzadoresDescriptor"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 450.0f,
                                              .m_fHeight = 440.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bDrag = true,
                                              .m_eHover = EQvnTablaHover::Shown,
                                              .m_bRowDropTarget = true,
                                              .m_bDropOnTable = true};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    void OnRowFrameFilled(uint32_t row, CQvEUIElement* element) override;
    void OnRowEnter(uint32_t) override {}
    void OnRowExit(uint32_t) override {}
    // A taker dropped on a starter hands him his kick.
    bool CanDragRow(uint32_t row) override;
    bool DropOnRow(uint32_t row, const SRowObject* entry) override;
    bool CanDropOnRow(uint32_t row, const SRowObject* entry) override;
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    CQvnUIPenaltyWin* m_pWindow;
    bool m_bLocal;
};
